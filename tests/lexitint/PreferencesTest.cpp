// The preferences store: its file, its setters, and the colour set a colorer reads from it.
#include "LanguageImage.h"
#include "Palette.h"
#include "TPreferences.h"

#include <storage/File.h>
#include <support/Flattenable.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A private settings folder with the host's "Quillet" folder in it.
class PreferencesFileTest : public ::testing::Test
{
protected:
	// Creates the folder before any store is built, because a store does not create it: with the
	// folder gone, as in NothingIsWrittenWhenTheHostsFolderIsMissing, nothing is saved.
	void SetUp() override
	{
		fImage.MakeSettingsFolder();
		// The path on disk that the tests' relative name "Quillet/Store" resolves to, so that they
		// can prepare and inspect the file without going through a store.
		fPath = fImage.SettingsFolder() + "/Store";
	}

	// Parses the file independently of TPreferences. A failure is reported with EXPECT because
	// ASSERT cannot be used in a function that returns a value, so the caller still gets a message
	// after one.
	BMessage ReadBack() const
	{
		BMessage message;
		BFile file(fPath.c_str(), B_READ_ONLY);
		EXPECT_EQ(message.Unflatten(&file), B_OK);
		return message;
	}

	// Reads raw bytes, in binary mode so that nothing is translated. A file that cannot be opened
	// gives an empty string, not an error.
	static std::string ReadAll(const std::string& path)
	{
		std::ifstream file(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(file), {});
	}

	LanguageImage fImage; // used here for its folders only
	std::string fPath;
};

TEST_F(PreferencesFileTest, AMissingFileIsCreatedHoldingWhatTheStoreHeld)
{
	{
		// The store lives in its own block so that it is destroyed before the file is read back.
		// The check then does not depend on when in its lifetime the store writes.
		// B_ENTRY_NOT_FOUND reports that there was nothing to load, yet the store is usable and
		// its setters work.
		TPreferences store("Quillet/Store");
		EXPECT_EQ(store.InitCheck(), B_ENTRY_NOT_FOUND);
		EXPECT_EQ(store.what, uint32('pref'));
		EXPECT_EQ(store.SetInt32("count", 3), B_OK);
	}
	BMessage stored = ReadBack();
	EXPECT_EQ(stored.what, uint32('pref'));
	int32 count = 0;
	EXPECT_EQ(stored.FindInt32("count", &count), B_OK);
	EXPECT_EQ(count, 3);
}

TEST_F(PreferencesFileTest, ALoadReplacesTheWholeMessage)
{
	// The type code differs from the store's own 'pref', which shows that a load takes over the
	// saved message's code as well as its fields.
	BMessage saved('XYZW');
	saved.AddString("name", "value");
	{
		BFile file(fPath.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(saved.Flatten(&file), B_OK);
	}
	TPreferences store("Quillet/Store");
	EXPECT_EQ(store.InitCheck(), B_OK);
	EXPECT_EQ(store.what, uint32('XYZW'));
	EXPECT_TRUE(store.HasString("name", 0));
}

TEST_F(PreferencesFileTest, AShorterSaveLeavesTheOldTailWhichNoLoadReads)
{
	{
		TPreferences store("Quillet/Store");
		store.SetString("long", std::string(500, 'x').c_str());
	}
	std::string longContents = read_file(fPath);
	// Built to equal what the second store will hold, namely code 'pref' and the one field
	// "short". Its flattened size therefore tells where the new message ends and the old bytes
	// begin.
	BMessage shorter('pref');
	shorter.AddInt8("short", 1);
	{
		TPreferences store("Quillet/Store");
		// The second store loaded "long" from the file, so it must be removed for the saved
		// message to become shorter than the one before.
		store.RemoveName("long");
		store.SetInt8("short", 1);
	}
	std::string contents = read_file(fPath);
	ASSERT_EQ(contents.size(), longContents.size()) << "the file is not truncated";
	size_t messageSize = size_t(shorter.FlattenedSize());
	// Compares from the first byte after the new message to the end of the file. The first save
	// held 500 characters, so a long stretch of it remains.
	EXPECT_EQ(contents.substr(messageSize), longContents.substr(messageSize))
	        << "the bytes behind the new message are the old file's";
	// The leftover bytes still contain parts of "long", but a load stops at the end of the first
	// message and so does not see them.
	TPreferences store("Quillet/Store");
	EXPECT_EQ(store.InitCheck(), B_OK);
	EXPECT_FALSE(store.HasString("long", 0));
	EXPECT_TRUE(store.HasInt8("short", 0));
}

TEST_F(PreferencesFileTest, UnreadableContentLeavesAnEmptyStoreThatRewritesTheFile)
{
	// The last entry passes its length of 8 explicitly, since a string built from the literal
	// alone would stop at the first zero byte and be empty, repeating the first case.
	const std::string contents[] = {
	        "",                     // empty
	        "not a message at all", // another format
	        std::string("\0\0\0\0\xff\xff\xff\xff", 8),
	};
	for (const std::string& content : contents) {
		SCOPED_TRACE(escaped(content));
		write_file(fPath, content);
		{
			TPreferences store("Quillet/Store");
			EXPECT_NE(store.InitCheck(), B_OK);
			EXPECT_TRUE(store.IsEmpty());
		}
		// Reading back must succeed and give the default code: after a failed load the store still
		// writes a valid, empty message over the bad content.
		EXPECT_EQ(ReadBack().what, uint32('pref'));
	}
}

TEST_F(PreferencesFileTest, ATruncatedMessageIsAnErrorNotACrash)
{
	BMessage saved('pref');
	saved.AddString("a", "some text");
	saved.AddInt64("b", 42);
	std::string whole;
	{
		BFile file(fPath.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(saved.Flatten(&file), B_OK);
	}
	// Kept in memory because the file does not survive the loop: each pass overwrites it with a
	// shorter prefix, and the store may rewrite it after the failed load.
	whole = read_file(fPath);
	// Tries each proper prefix, from the empty file up to one byte short of the whole. The
	// complete message is left out, since that one would load.
	for (size_t length = 0; length < whole.size(); length++) {
		write_file(fPath, whole.substr(0, length));
		TPreferences store("Quillet/Store");
		EXPECT_NE(store.InitCheck(), B_OK) << "cut at " << length;
		// A failed load must not leave fields from the part that could be parsed.
		EXPECT_FALSE(store.HasInt64("b", 0)) << "cut at " << length;
	}
}

TEST_F(PreferencesFileTest, NothingIsWrittenWhenTheHostsFolderIsMissing)
{
	// Undoes the folder made in SetUp. The store must neither fail badly nor bring the folder
	// back, even though it has a change to save.
	std::filesystem::remove_all(fImage.SettingsFolder());
	{
		TPreferences store("Quillet/Store");
		store.SetBool("x", true);
	}
	EXPECT_FALSE(std::filesystem::exists(fImage.SettingsFolder()));
}

TEST_F(PreferencesFileTest, NoSettingsFolderAtAllIsAnErrorAndWritesNothing)
{
	const char* home = getenv("HOME");
	// Copied before unsetenv, because the pointer from getenv refers to the environment and need
	// not stay valid once the variable is removed.
	std::string savedHome = home != nullptr ? home : "";
	// Both variables have to go, as either could supply a settings location. fPath was worked out
	// in SetUp and still names the place where a file would have appeared.
	unsetenv("XDG_CONFIG_HOME");
	unsetenv("HOME");
	{
		TPreferences store("Quillet/Store");
		EXPECT_NE(store.InitCheck(), B_OK);
		store.SetBool("x", true);
	}
	if (home != nullptr)
		setenv("HOME", savedHome.c_str(), 1);
	EXPECT_FALSE(std::filesystem::exists(fPath));
}

TEST_F(PreferencesFileTest, WritesOnlyWhatChangedAndNeverThroughADevice)
{
	BMessage saved('pref');
	saved.AddString("kept", "as it was");
	std::string flat(size_t(saved.FlattenedSize()), '\0');
	ASSERT_EQ(saved.Flatten(flat.data(), ssize_t(flat.size())), B_OK);
	// Stands for what a longer, earlier save left behind the message. It is 220 bytes: 200 of
	// filler, which a slightly longer new message may overwrite, and a 20-byte phrase at the end
	// that must survive.
	const std::string tail = std::string(200, 't') + "end of an older save";
	struct Case
	{
		const char* name;
		std::function<void(const std::string& path)> prepare;
		bool change;
		bool written; // whether the file is a new one or has new bytes afterwards
	};
	// An unchanged store leaves its file alone, with one exception: an empty file has no message
	// to load, so it is written even though no setter was called.
	const Case cases[] = {
	        {"read and left alone", [&](const std::string&) {}, false, false},
	        {"read and changed", [&](const std::string&) {}, true, true},
	        {"empty file", [&](const std::string& path) { truncate(path.c_str(), 0); }, false,
	         true},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// Each row starts from the same bytes, a valid message followed by the old tail, whatever
		// the row before it did to the file.
		std::ofstream(fPath, std::ios::binary | std::ios::trunc) << flat << tail;
		row.prepare(fPath);
		// Taken after prepare, so that the truncation in the "empty file" row does not count as a
		// write by the store.
		struct stat before;
		ASSERT_EQ(stat(fPath.c_str(), &before), 0);
		std::string contentBefore = ReadAll(fPath);
		{
			TPreferences store("Quillet/Store");
			if (row.change)
				store.SetInt32("count", 1);
		}
		struct stat after;
		ASSERT_EQ(stat(fPath.c_str(), &after), 0);
		// The file counts as untouched only if inode, modification time and bytes all agree. A
		// different inode reveals a replaced file and a different time a rewrite, even where the
		// content came out the same.
		bool same =
		        after.st_ino == before.st_ino && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
		        after.st_mtim.tv_sec == before.st_mtim.tv_sec && ReadAll(fPath) == contentBefore;
		EXPECT_EQ(!same, row.written);
		if (row.change) {
			std::string now = ReadAll(fPath);
			// Adding "count" makes the message longer, but it grows into the filler, so the total
			// size stays as it was. The last 20 bytes are exactly the phrase that ends the tail.
			EXPECT_EQ(now.size(), flat.size() + tail.size()) << "the old tail is gone";
			EXPECT_EQ(now.substr(now.size() - 20), tail.substr(tail.size() - 20));
		}
	}

	// A link to a device in the file's place: the device is never replaced. The device is a
	// null device of the test's own, so that a fault here cannot reach the system's.
	if (getuid() != 0)
		GTEST_SKIP() << "needs root to make a device";
	std::string devicePath = fImage.SettingsFolder() + "/null";
	ASSERT_EQ(mknod(devicePath.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
	// The name must be free first, since symlink fails on an existing one.
	ASSERT_EQ(unlink(fPath.c_str()), 0);
	ASSERT_EQ(symlink(devicePath.c_str(), fPath.c_str()), 0);
	{
		TPreferences store("Quillet/Store");
		// The link is followed and its target's kind checked, so the store reports B_NOT_A_FILE
		// instead of treating the device as an empty file. The change made next must then go
		// nowhere.
		EXPECT_EQ(store.InitCheck(), B_NOT_A_FILE);
		store.SetInt32("count", 1);
	}
	struct stat device;
	ASSERT_EQ(stat(devicePath.c_str(), &device), 0);
	// Had the save replaced the link's target, a regular file would now be at this path.
	EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// One row per setter: a field with two items of the setter's type gets its first item
// replaced; an absent field is added; a field of another type refuses the value.
struct SetterCase
{
	const char* name;
	// Calls the setter under test with the row's wanted value, which is 7 in most rows.
	std::function<status_t(TPreferences&, const char*)> set;
	std::function<status_t(TPreferences&, const char*)> addOther; // a second item, other value
	// The type the field must still have after the setter ran on it.
	type_code type;
	// Reads index 0 explicitly, so a setter that appended its value instead of replacing the first
	// item would fail.
	std::function<bool(TPreferences&, const char*)> firstIsSet;
};

// A minimal flattenable object with a type code of its own, so that SetFlat is tried with a type
// that is not one of the built-in ones. Its flat form is just the bytes of one int32.
class FlatPoint : public BFlattenable
{
public:
	explicit FlatPoint(int32 value = 0) : fValue(value) {}
	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return 'FLPT'; }
	ssize_t FlattenedSize() const override { return sizeof(fValue); }
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		// The size is checked before copying, so a short buffer is refused and not overrun. A
		// larger one is accepted and only its first bytes are used.
		if (size < ssize_t(sizeof(fValue)))
			return B_BAD_VALUE;
		memcpy(buffer, &fValue, sizeof(fValue));
		return B_OK;
	}
	// Ignores the type code it is given and goes by size alone. A short buffer leaves the old
	// value in place.
	status_t Unflatten(type_code, const void* buffer, ssize_t size) override
	{
		if (size < ssize_t(sizeof(fValue)))
			return B_BAD_VALUE;
		memcpy(&fValue, buffer, sizeof(fValue));
		return B_OK;
	}
	// Public so that the SetFlat row can compare it directly.
	int32 fValue;
};

BMessage
message_with(uint32 what)
{
	return BMessage(what);
}

// These live at namespace scope because the setters take pointers and the lambdas in the table
// capture nothing; objects with static storage can be used there without a capture.
const FlatPoint FLAT_SEVEN(7);
const FlatPoint FLAT_ONE(1);
const BMessage MESSAGE_SEVEN = message_with('sevn');
const BMessage MESSAGE_ONE = message_with('one ');

// Rows print as their names in test listings and failures.
void
PrintTo(const SetterCase& row, std::ostream* stream)
{
	*stream << row.name;
}

// Each row pairs a setter with the matching Add and Find calls. The set value and the added one
// always differ (7 against 1, true against false), so the check can tell a replaced item from an
// untouched one.
const SetterCase SETTER_CASES[] = {
        {"SetBool", [](TPreferences& p, const char* n) { return p.SetBool(n, true); },
         [](TPreferences& p, const char* n) { return p.AddBool(n, false); }, B_BOOL_TYPE,
         [](TPreferences& p, const char* n) {
	         // Starts with a value that fails the check, as in the numeric rows, so a Find that
	         // succeeded without filling it in would not pass.
	         bool v = false;
	         return p.FindBool(n, 0, &v) == B_OK && v;
         }},
        {"SetInt8", [](TPreferences& p, const char* n) { return p.SetInt8(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddInt8(n, 1); }, B_INT8_TYPE,
         [](TPreferences& p, const char* n) {
	         int8 v = 0;
	         return p.FindInt8(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetInt16", [](TPreferences& p, const char* n) { return p.SetInt16(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddInt16(n, 1); }, B_INT16_TYPE,
         [](TPreferences& p, const char* n) {
	         int16 v = 0;
	         return p.FindInt16(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetInt32", [](TPreferences& p, const char* n) { return p.SetInt32(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddInt32(n, 1); }, B_INT32_TYPE,
         [](TPreferences& p, const char* n) {
	         int32 v = 0;
	         return p.FindInt32(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetInt64", [](TPreferences& p, const char* n) { return p.SetInt64(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddInt64(n, 1); }, B_INT64_TYPE,
         [](TPreferences& p, const char* n) {
	         int64 v = 0;
	         return p.FindInt64(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetFloat", [](TPreferences& p, const char* n) { return p.SetFloat(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddFloat(n, 1); }, B_FLOAT_TYPE,
         [](TPreferences& p, const char* n) {
	         float v = 0;
	         return p.FindFloat(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetDouble", [](TPreferences& p, const char* n) { return p.SetDouble(n, 7); },
         [](TPreferences& p, const char* n) { return p.AddDouble(n, 1); }, B_DOUBLE_TYPE,
         [](TPreferences& p, const char* n) {
	         double v = 0;
	         return p.FindDouble(n, 0, &v) == B_OK && v == 7;
         }},
        {"SetString", [](TPreferences& p, const char* n) { return p.SetString(n, "seven"); },
         [](TPreferences& p, const char* n) { return p.AddString(n, "one"); }, B_STRING_TYPE,
         [](TPreferences& p, const char* n) {
	         const char* v = nullptr;
	         // The status is tested first, so strcmp is not reached with the null pointer that v
	         // starts as.
	         return p.FindString(n, 0, &v) == B_OK && strcmp(v, "seven") == 0;
         }},
        {"SetPoint", [](TPreferences& p, const char* n) { return p.SetPoint(n, BPoint(7, 7)); },
         [](TPreferences& p, const char* n) { return p.AddPoint(n, BPoint(1, 1)); }, B_POINT_TYPE,
         [](TPreferences& p, const char* n) {
	         BPoint v;
	         return p.FindPoint(n, 0, &v) == B_OK && v.x == 7;
         }},
        {"SetRect", [](TPreferences& p, const char* n) { return p.SetRect(n, BRect(7, 7, 9, 9)); },
         [](TPreferences& p, const char* n) { return p.AddRect(n, BRect(1, 1, 2, 2)); },
         B_RECT_TYPE,
         [](TPreferences& p, const char* n) {
	         BRect v;
	         return p.FindRect(n, 0, &v) == B_OK && v.left == 7;
         }},
        {"SetMessage",
         [](TPreferences& p, const char* n) { return p.SetMessage(n, &MESSAGE_SEVEN); },
         [](TPreferences& p, const char* n) { return p.AddMessage(n, &MESSAGE_ONE); },
         B_MESSAGE_TYPE,
         [](TPreferences& p, const char* n) {
	         BMessage v;
	         // The nested messages have no fields, so the type code alone tells them apart.
	         return p.FindMessage(n, 0, &v) == B_OK && v.what == uint32('sevn');
         }},
        {"SetFlat", [](TPreferences& p, const char* n) { return p.SetFlat(n, &FLAT_SEVEN); },
         [](TPreferences& p, const char* n) { return p.AddFlat(n, &FLAT_ONE); }, 'FLPT',
         [](TPreferences& p, const char* n) {
	         FlatPoint v;
	         return p.FindFlat(n, 0, &v) == B_OK && v.fValue == 7;
         }},
};

// The settings folder is deliberately not made here, so the store works in memory and the rows
// cannot affect one another through a file.
class SetterTest : public ::testing::TestWithParam<SetterCase>
{
protected:
	LanguageImage fImage;
};

TEST_P(SetterTest, ReplacesTheFirstItemOrAdds)
{
	const SetterCase& row = GetParam();
	TPreferences store("Quillet/none");

	// Nothing has this name yet, so the setter has to fall back to adding the field.
	EXPECT_EQ(row.set(store, "absent"), B_OK) << row.name;
	EXPECT_TRUE(row.firstIsSet(store, "absent")) << row.name;

	// Two equal items make the difference between replacing and adding visible. For SetInt32 the
	// field goes from 1, 1 to 7, 1, and the count stays 2; an append would give 3.
	ASSERT_EQ(row.addOther(store, "two"), B_OK);
	ASSERT_EQ(row.addOther(store, "two"), B_OK);
	EXPECT_EQ(row.set(store, "two"), B_OK) << row.name;
	EXPECT_TRUE(row.firstIsSet(store, "two")) << row.name;
	type_code type;
	int32 count = 0;
	ASSERT_EQ(store.GetInfo("two", &type, &count), B_OK);
	EXPECT_EQ(type, row.type) << row.name;
	EXPECT_EQ(count, 2) << row.name << ": only the first item changes";

	// Under a name held with another type the add is refused and nothing changes.
	ASSERT_EQ(store.AddData("other", 'ZZZZ', "ab", 2), B_OK);
	// The name is taken by a two-byte item of type 'ZZZZ'. Replacing fails for want of an item of
	// the setter's type, and the add behind it must fail too, leaving type and count as they were.
	EXPECT_NE(row.set(store, "other"), B_OK) << row.name;
	ASSERT_EQ(store.GetInfo("other", &type, &count), B_OK);
	EXPECT_EQ(type, type_code('ZZZZ')) << row.name;
	EXPECT_EQ(count, 1) << row.name;
}

// The row's name becomes the suffix of the test's name, as in
// Setters/SetterTest.ReplacesTheFirstItemOrAdds/SetBool. It must therefore be unique and made only
// of characters that gtest allows there.
INSTANTIATE_TEST_SUITE_P(Setters, SetterTest, ::testing::ValuesIn(SETTER_CASES),
                         [](const ::testing::TestParamInfo<SetterCase>& info) {
	                         return std::string(info.param.name);
                         });

// The colour set as a colorer reads it.
class ColorSetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Gives each of the nine groups one word, the English name of its number: group 2 becomes
		// "/C2" followed by "two". A word's colour in the text then shows the colour of its group.
		// Tests load the language later, after they have set up their preferences.
		std::string wordFile = "File Extensions = t\n";
		const char* const numbers[] = {"one", "two",   "three", "four", "five",
		                               "six", "seven", "eight", "nine"};
		for (int group = 1; group <= 9; group++)
			wordFile += "/C" + std::to_string(group) + "\n" + numbers[group - 1] + "\n";
		fImage.WriteWordFile(wordFile);
	}

	// Colours of: groups 1 to 9, text, string, then the background.
	std::vector<rgb_color> ColorsOf(SyntaxColorer* colorer)
	{
		// The string comes last: every quote opens a string for what follows it.
		const char* text = "one two three four five six seven eight nine a \"s\"";
		std::vector<rgb_color> colors;
		// One offset inside each item: 0 is in "one", 4 in "two", and so on to 40 in "nine", 45
		// for the plain "a" and 48 for the "s" between the quotes.
		for (int position : {0, 4, 8, 14, 19, 24, 28, 34, 40, 45, 48}) {
			colorer->TextInserted(position, 0, text);
			// Collected after each single insertion, so that the one range expected belongs to
			// this position.
			std::vector<ColorRange> ranges = walk(colorer);
			EXPECT_EQ(ranges.size(), 1u) << position;
			// A missing range still adds an entry, so later colours keep their indexes. The result
			// has 12 entries: groups at 0 to 8, text at 9, string at 10, background at 11.
			colors.push_back(ranges.empty() ? rgb_color{} : ranges[0].color);
		}
		colors.push_back(colorer->GetBackgroundColor());
		return colors;
	}

	// Turns the whole set into one string, so that a failed comparison prints all colours side by
	// side. Alpha is included because the colour set stores it too.
	std::string Describe(const std::vector<rgb_color>& colors)
	{
		std::string text;
		for (rgb_color c : colors) {
			text += "(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
			        std::to_string(c.blue) + "," + std::to_string(c.alpha) + ") ";
		}
		return text;
	}

	LanguageImage fImage;
};

TEST_F(ColorSetTest, WithoutAFileTheBuiltInColorsAndAnEmptyFileIsLeft)
{
	fImage.MakeSettingsFolder();
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	const rgb_color black{0, 0, 0, 0};
	// Ten blacks cover the nine groups and plain text; string and background follow, in the order
	// ColorsOf returns them.
	std::vector<rgb_color> expected(10, black);
	expected.push_back({144, 144, 144, 0});
	expected.push_back({255, 255, 255, 0});
	EXPECT_EQ(Describe(ColorsOf(colorer.get())), Describe(expected));

	BMessage stored;
	BFile file(fImage.PreferencesPath().c_str(), B_READ_ONLY);
	ASSERT_EQ(stored.Unflatten(&file), B_OK);
	EXPECT_EQ(stored.what, uint32('pref'));
	EXPECT_TRUE(stored.IsEmpty());
}

TEST_F(ColorSetTest, NoFileIsMadeWithoutTheHostsFolder)
{
	// Unlike the test before, the host's folder is not made here. Creating a colorer reads the
	// preferences, and that must not bring the folder into being.
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	EXPECT_FALSE(std::filesystem::exists(fImage.SettingsFolder()));
}

TEST_F(ColorSetTest, EveryKeyIsUsedAndGroupNineKeepsItsColor)
{
	std::map<std::string, rgb_color> colors = distinct_colors();
	// A value that no expected entry has, so it would show up at once if the key "9" were read.
	colors["9"] = rgb_color{9, 9, 9, 9};
	fImage.WriteColorSet(colors);
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	std::vector<rgb_color> expected;
	for (int group = 1; group <= 8; group++)
		expected.push_back(kind_color(group));
	// Group nine stays at the built-in black although the file has a colour for it.
	expected.push_back(rgb_color{0, 0, 0, 0});
	expected.push_back(kind_color(0));
	expected.push_back(kind_color(MODEL_STRING));
	// The background in the order stored: red, green, blue, alpha.
	expected.push_back(rgb_color{1, 2, 3, 4});
	EXPECT_EQ(Describe(ColorsOf(colorer.get())), Describe(expected));
}

TEST_F(ColorSetTest, MissingShortOrMistypedKeysKeepTheirDefaults)
{
	fImage.MakeSettingsFolder();
	BMessage colorSet('PSTE');
	rgb_color comment{1, 1, 1, 1};
	// Shared by the two unusable entries and the valid key "1". If the short or the mistyped entry
	// were accepted, string or text would show 2, 2, 2, 2 instead of its default.
	rgb_color other{2, 2, 2, 2};
	colorSet.AddData("Comment", B_RGB_COLOR_TYPE, &comment, 4);
	colorSet.AddData("String", B_RGB_COLOR_TYPE, &other, 2); // too short to be a colour
	colorSet.AddData("Text", B_RAW_TYPE, &other, 4);         // another type
	colorSet.AddData("1", B_RGB_COLOR_TYPE, &other, 4);
	BMessage top('pref');
	// The colours sit in a message of their own inside the store's, next to a field the colorer
	// has no use for. That field must still be there at the end.
	top.AddMessage("Colors", &colorSet);
	top.AddString("Other", "kept");
	{
		BFile file(fImage.PreferencesPath().c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(top.Flatten(&file), B_OK);
	}
	// Replaces the word file from SetUp, because this test also needs a line comment. It has to be
	// written before LoadAndInit reads it.
	fImage.WriteWordFile("/L1 Line Comment = # File Extensions = t\n/C1\nint\n");
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	const char* text = "x int # c\n\"s\"";
	// Offset 11 is the "s" in the quotes, 3 is inside "int", 8 is the "c" of the comment and 0 is
	// the "x". The ranges below come in this order of insertion, not in the order of the text.
	for (int position : {11, 3, 8, 0})
		colorer->TextInserted(position, 0, text);
	std::vector<ColorRange> ranges = walk(colorer.get());
	ASSERT_EQ(ranges.size(), 4u);
	EXPECT_EQ(ranges[0].color, (rgb_color{144, 144, 144, 0})) << "string keeps its default";
	EXPECT_EQ(ranges[1].color, other) << "group 1 from its key";
	EXPECT_EQ(ranges[2].color, comment) << "comment from its key";
	EXPECT_EQ(ranges[3].color, (rgb_color{0, 0, 0, 0})) << "text keeps its default";

	// The store wrote back exactly what it read.
	BMessage stored;
	BFile file(fImage.PreferencesPath().c_str(), B_READ_ONLY);
	ASSERT_EQ(stored.Unflatten(&file), B_OK);
	const char* kept = nullptr;
	EXPECT_EQ(stored.FindString("Other", &kept), B_OK);
	EXPECT_STREQ(kept, "kept");
	EXPECT_TRUE(stored.HasMessage("Colors", 0));
}

TEST_F(ColorSetTest, EachNewColorerReadsTheFileAfresh)
{
	fImage.WriteColorSet({{"Text", {5, 5, 5, 5}}});
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> first(fImage.NewColorer());
	// Changed after the language was loaded and the first colorer made. The second must see the
	// new colour, while the first, examined only afterwards, must keep the one it was created
	// with.
	fImage.WriteColorSet({{"Text", {6, 6, 6, 6}}});
	std::unique_ptr<SyntaxColorer> second(fImage.NewColorer());
	EXPECT_EQ(ColorsOf(first.get())[9], (rgb_color{5, 5, 5, 5}));
	EXPECT_EQ(ColorsOf(second.get())[9], (rgb_color{6, 6, 6, 6}));
}

TEST_F(ColorSetTest, ACorruptFileGivesDefaultsAndIsRewritten)
{
	fImage.MakeSettingsFolder();
	// The length 29 is that of the whole literal without its terminating zero.
	write_file(fImage.PreferencesPath(), std::string("garbage that is not a message", 29));
	ASSERT_TRUE(fImage.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	EXPECT_EQ(colorer->GetBackgroundColor(), (rgb_color{255, 255, 255, 0}));
	// The colorer is still alive at this point, so the rewrite has to be finished by the time
	// NewColorer returns, not when the colorer is deleted.
	BMessage stored;
	BFile file(fImage.PreferencesPath().c_str(), B_READ_ONLY);
	ASSERT_EQ(stored.Unflatten(&file), B_OK) << "rewritten from its first byte";
	EXPECT_EQ(stored.what, uint32('pref'));
}

} // namespace
