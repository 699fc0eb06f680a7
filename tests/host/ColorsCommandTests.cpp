// "quillet colors" end to end: showing and storing a module's colour-set file.
#include "HostFixture.h"

#include <app/Message.h>

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the program as a child process against the colour set of a scripted module called Alpha,
// and checks both what it prints and the file it leaves behind. Colors goes through the command
// line, while ReadSettings and WriteSettings go straight to the flattened BMessage on disk, so a
// test can plant content the command would not write and see fields it does not print. Runs within
// a test share that one file, so their order matters. ImmutableFile makes a save fail on demand.
class ColorsCommandTest : public HostFixture
{
protected:
	void SetUp() override
	{
		HostFixture::SetUp();
		InstallScripted("Alpha", "");
		// Tests that plant a file do so before the command has run, so the folder cannot be left
		// to the command to create.
		std::filesystem::create_directories(fSettings + "/Quillet");
	}

	// Without further arguments the command prints the stored colours; with KEY=RRGGBBAA arguments
	// it stores them and prints nothing.
	ProgramResult Colors(std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), {"colors", "--languages", fLanguages, "Alpha"});
		return Run(arguments);
	}

	// EXPECT is used because ASSERT cannot return from a function with a result. After a failed
	// read the test goes on, and its lookups in the message fail as well.
	BMessage ReadSettings()
	{
		std::string content = ReadFile(ColorSetPath("Alpha"));
		BMessage message;
		EXPECT_EQ(message.Unflatten(content.data(), content.size()), B_OK);
		return message;
	}

	// The tail lands behind the flattened message, where a reader must ignore it. A failed ASSERT
	// leaves only this helper, not the test that called it.
	void WriteSettings(const BMessage& message, const std::string& tail = "")
	{
		std::string content(message.FlattenedSize(), '\0');
		ASSERT_EQ(message.Flatten(content.data(), content.size()), B_OK);
		WriteFile(ColorSetPath("Alpha"), content + tail);
	}
};

// Marks a file immutable for as long as it lives, so that replacing it fails with EPERM.
class ImmutableFile
{
public:
	explicit ImmutableFile(const std::string& path) : fPath(path), fSet(_Change(true)) {}
	~ImmutableFile()
	{
		// An immutable file cannot be deleted, not even by root, so a flag left set would block
		// the removal of the test's files. Where the flag was never set there is nothing to undo.
		if (fSet)
			_Change(false);
	}
	bool IsSet() const { return fSet; }

private:
	bool _Change(bool immutable)
	{
		// Read-only access is enough for the flag calls, and an immutable file could not be opened
		// for writing when the flag has to come off again.
		int descriptor = open(fPath.c_str(), O_RDONLY | O_CLOEXEC);
		if (descriptor < 0)
			return false;
		int flags = 0;
		bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
		// The new flags are built from those just read, so the file's other attributes survive;
		// without a successful read, the zero in flags would wipe them.
		if (done) {
			flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
			done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
		}
		close(descriptor);
		return done;
	}

	// Stands before fSet because members are initialised in this order, and _Change, which gives
	// fSet its value, reads the path.
	std::string fPath;
	bool fSet;
};

void
AddColor(BMessage& message, const char* key, rgb_color color)
{
	message.AddData(key, B_RGB_COLOR_TYPE, &color, sizeof(color), true, 1);
}

TEST_F(ColorsCommandTest, StoresAndShowsColoursKeyByKey)
{
	struct Step
	{
		std::vector<std::string> keys;
		std::string output;
	};
	// The steps build on one file: 1=0000FFff from the second is still there after the fourth
	// replaces BG, and comes back in lower case. The first finds no file and still succeeds.
	// 8=00000000 is a stored colour, not a missing one.
	const Step steps[] = {
	        {{}, ""},
	        {{"BG=11223344", "1=0000FFff"}, ""},
	        {{}, "BG 11223344\n1 0000ffff\n"},
	        {{"Text=01020304", "BG=aabbccdd", "8=00000000"}, ""},
	        {{}, "BG aabbccdd\nText 01020304\n1 0000ffff\n8 00000000\n"},
	        // The last of two values for one key wins.
	        {{"String=01010101", "String=02020202"}, ""},
	        {{}, "BG aabbccdd\nText 01020304\nString 02020202\n1 0000ffff\n8 00000000\n"},
	};
	for (const Step& step : steps) {
		ProgramResult result = Colors(step.keys);
		EXPECT_EQ(result.exitStatus, 0) << Describe(result);
		EXPECT_EQ(result.output, step.output) << Describe(result);
	}
	BMessage settings = ReadSettings();
	EXPECT_EQ(settings.what, uint32('pref'));
	BMessage colors;
	ASSERT_EQ(settings.FindMessage("Colors", &colors), B_OK);
	EXPECT_EQ(colors.what, uint32('PSTE'));
	// The panel's order: BG, Text, String, Comment, 1 to 8.
	const char* expectedOrder[] = {"BG", "Text", "String", "1", "8"};
	for (int32 index = 0; index < 5; index++) {
		const char* name = nullptr;
		type_code type = 0;
		int32 count = 0;
		ASSERT_EQ(colors.GetInfo(B_ANY_TYPE, index, &name, &type, &count), B_OK);
		EXPECT_STREQ(name, expectedOrder[index]);
		EXPECT_EQ(type, type_code(B_RGB_COLOR_TYPE));
		// Storing BG twice must replace its value, not add a second one under the same name.
		EXPECT_EQ(count, 1);
	}
	EXPECT_EQ(colors.CountNames(B_ANY_TYPE), 5);
}

TEST_F(ColorsCommandTest, BadKeysAndColoursLeaveTheFileUntouched)
{
	BMessage settings('pref');
	BMessage colors('PSTE');
	AddColor(colors, "BG", {1, 2, 3, 4});
	settings.AddMessage("Colors", &colors);
	WriteSettings(settings, "old tail");
	std::string before = ReadFile(ColorSetPath("Alpha"));

	// "#1234567" and "0x123456" are eight characters long, so a length check alone would let them
	// through. In the row with Text and Foo the first pair is valid, yet it must not be stored
	// either.
	const std::vector<std::string> badArguments[] = {
	        {"Foo=00000000"},
	        {"9=00000000"},
	        {"bg=00000000"},
	        {"=00000000"},
	        {"BG"},
	        {"BG=1234567"},
	        {"BG=123456789"},
	        {"BG=gg000000"},
	        {"BG=#1234567"},
	        {"BG=0x123456"},
	        {"Text=00000000", "Foo=00000000"},
	        {"--language", "Alpha"},
	};
	for (const std::vector<std::string>& arguments : badArguments) {
		ProgramResult result = Colors(arguments);
		// Bad arguments give 2; a failure to read or save gives 1 in the tests further down.
		EXPECT_EQ(result.exitStatus, 2) << arguments[0] << "\n" << Describe(result);
		EXPECT_EQ(ReadFile(ColorSetPath("Alpha")), before) << arguments[0];
	}
}

TEST_F(ColorsCommandTest, KeepsOtherFieldsAndDropsWhatIsNoColour)
{
	BMessage settings('pref');
	settings.AddInt32("Window", 7);
	BMessage colors('xxxx');
	AddColor(colors, "BG", {1, 2, 3, 4});
	// An int32 is four bytes, as a colour is, so only its type gives it away. The next field has
	// the right type but one byte too few.
	colors.AddInt32("Text", 5);
	uint8 shortColor[3] = {9, 9, 9};
	colors.AddData("String", B_RGB_COLOR_TYPE, shortColor, sizeof(shortColor), true, 1);
	colors.AddString("Extra", "kept?");
	settings.AddMessage("Colors", &colors);
	settings.AddString("Recent", "file.c");
	// Bytes behind the message, left by an earlier and longer save.
	WriteSettings(settings, std::string(64, 'z'));

	ProgramResult shown = Colors({});
	EXPECT_EQ(shown.exitStatus, 0) << Describe(shown);
	EXPECT_EQ(shown.output, "BG 01020304\n");

	ProgramResult stored = Colors({"2=0a0b0c0d"});
	ASSERT_EQ(stored.exitStatus, 0) << Describe(stored);
	BMessage result = ReadSettings();
	int32 window = 0;
	const char* recent = nullptr;
	EXPECT_EQ(result.FindInt32("Window", &window), B_OK);
	EXPECT_EQ(window, 7);
	EXPECT_EQ(result.FindString("Recent", &recent), B_OK);
	EXPECT_STREQ(recent, "file.c");
	BMessage newColors;
	ASSERT_EQ(result.FindMessage("Colors", &newColors), B_OK);
	EXPECT_EQ(newColors.what, uint32('PSTE'));
	// BG and the new 2 remain; Text, String and Extra are gone, whereas the fields beside Colors
	// stay.
	EXPECT_EQ(newColors.CountNames(B_ANY_TYPE), 2);
	rgb_color color;
	EXPECT_EQ(newColors.FindColor("BG", &color), B_OK);
	EXPECT_EQ(newColors.FindColor("2", &color), B_OK);
	EXPECT_EQ(color.red, 10);
	EXPECT_EQ(color.alpha, 13);
}

// A BMessage name holds values of one type, so the string has to go before a message can take its
// name.
TEST_F(ColorsCommandTest, ReplacesAColorsFieldOfAnotherType)
{
	BMessage settings('pref');
	settings.AddString("Colors", "not a message");
	WriteSettings(settings);
	ProgramResult result = Colors({"Comment=ff0000ff"});
	ASSERT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(Colors({}).output, "Comment ff0000ff\n");
}

TEST_F(ColorsCommandTest, ReplacesTheFileInOneStepAndKeepsItsMode)
{
	ProgramResult first = Colors({"BG=00000000"});
	ASSERT_EQ(first.exitStatus, 0) << Describe(first);
	// A mode unlike the usual 0644 or 0600 of a new file, so that a lost mode shows.
	ASSERT_EQ(chmod(ColorSetPath("Alpha").c_str(), 0640), 0);
	// A settings file kept elsewhere through a link is rewritten where it lies.
	std::string elsewhere = fRoot + "/elsewhere_prefs";
	std::filesystem::rename(ColorSetPath("Alpha"), elsewhere);
	std::filesystem::create_symlink(elsewhere, ColorSetPath("Alpha"));

	ProgramResult second = Colors({"Text=11111111"});
	ASSERT_EQ(second.exitStatus, 0) << Describe(second);
	// Renaming a new file over the link would still give the right colours, but the link would be
	// gone.
	EXPECT_TRUE(std::filesystem::is_symlink(ColorSetPath("Alpha")));
	struct stat info;
	ASSERT_EQ(stat(elsewhere.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	EXPECT_EQ(Colors({}).output, "BG 00000000\nText 11111111\n");
	// No temporary file is left behind.
	for (const std::string& folder : {fSettings + "/Quillet", fRoot}) {
		for (const auto& entry : std::filesystem::directory_iterator(folder))
			EXPECT_EQ(entry.path().string().find("_prefs."), std::string::npos) << entry.path();
	}
}

TEST_F(ColorsCommandTest, FailuresLeaveTheFileAsItWas)
{
	WriteFile(ColorSetPath("Alpha"), "this is no flattened message at all");
	std::string before = ReadFile(ColorSetPath("Alpha"));
	struct FailureCase
	{
		std::vector<std::string> arguments;
		std::vector<std::string> environment;
		std::string errorText;
	};
	const FailureCase cases[] = {
	        {{"colors", "--languages", fLanguages, "Alpha"}, {}, "cannot read the colour set"},
	        {{"colors", "--languages", fLanguages, "Alpha", "BG=00000000"},
	         {},
	         "cannot read the colour set " + ColorSetPath("Alpha")},
	        {{"colors", "--languages", fLanguages, "Beta", "BG=00000000"},
	         {},
	         "no module named Beta in " + fLanguages},
	        {{"colors", "--languages", fLanguages, "Alpha"},
	         {"XDG_CONFIG_HOME", "HOME"},
	         "cannot find the user settings directory"},
	};
	for (const FailureCase& row : cases) {
		std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + fSettings};
		// The row's list takes the place of the default, so XDG_CONFIG_HOME no longer points at
		// the test's settings.
		if (!row.environment.empty())
			environment = row.environment;
		ProgramResult result = RunQuillet(row.arguments, environment);
		EXPECT_EQ(result.exitStatus, 1) << row.errorText << "\n" << Describe(result);
		EXPECT_NE(result.errorOutput.find(row.errorText), std::string::npos)
		        << row.errorText << "\n"
		        << Describe(result);
		EXPECT_EQ(ReadFile(ColorSetPath("Alpha")), before);
	}
}

// A refusal reads as one, not as a general error.
TEST_F(ColorsCommandTest, ARefusedSaveSaysTheOperationIsNotPermitted)
{
	ProgramResult first = Colors({"BG=00000000"});
	ASSERT_EQ(first.exitStatus, 0) << Describe(first);
	std::string before = ReadFile(ColorSetPath("Alpha"));
	// The file must exist before it can be marked. The mark goes when the test body ends, before
	// the fixture is torn down.
	ImmutableFile immutable(ColorSetPath("Alpha"));
	if (!immutable.IsSet())
		GTEST_SKIP() << "this file system or user cannot mark a file immutable";

	ProgramResult result = Colors({"BG=11111111"});
	EXPECT_EQ(result.exitStatus, 1) << Describe(result);
	EXPECT_NE(result.errorOutput.find("Operation not permitted"), std::string::npos)
	        << Describe(result);
	EXPECT_EQ(result.errorOutput.find("General error"), std::string::npos) << Describe(result);
	EXPECT_EQ(ReadFile(ColorSetPath("Alpha")), before);
}

} // namespace
