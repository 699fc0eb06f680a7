// The preferences store on a disk that refuses it: what was saved before must survive every
// failed save, and a file that cannot be read must give defaults, not a crash.
#include "AppTestSupport.h"
#include "FaultProcess.h"
#include "TPreferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <set>

namespace {

const std::string LARGE_VALUE(6000, 'v');

class PreferencesFaultTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fFolder.Path().empty());
		fSettings = fFolder.MakeFolder("config/Quillet");
		fPath = fSettings + "/Store";
		setenv("XDG_CONFIG_HOME", (fFolder / "config").c_str(), 1);
	}

	// The file a user had before the fault: a colour set and a field of someone else's.
	static std::string SavedBytes()
	{
		BMessage colors('PSTE');
		rgb_color red = {255, 0, 0, 255};
		colors.AddData("Comment", B_RGB_COLOR_TYPE, &red, sizeof(red));
		BMessage saved('pref');
		saved.AddMessage("Colors", &colors);
		saved.AddString("kept", "by another reader");
		std::string bytes(size_t(saved.FlattenedSize()), '\0');
		saved.Flatten(bytes.data(), ssize_t(bytes.size()));
		return bytes;
	}

	// In the child: the saved file is still there byte for byte, and loads as it was.
	std::string CheckNothingLost(const std::string& saved, const std::string& extraEntry)
	{
		std::string now;
		if (!ReadFileText(fPath, now))
			return "the settings file is gone";
		if (now != saved)
			return "the settings file changed: " + std::to_string(now.size()) + " bytes, were " +
			       std::to_string(saved.size());
		TPreferences store("Quillet/Store");
		const char* kept = nullptr;
		if (store.InitCheck() != B_OK || store.FindString("kept", &kept) != B_OK ||
		    std::string(kept) != "by another reader" || store.HasString("large", 0))
			return "the file no longer loads as it was saved";
		std::set<std::string> expected = {"Store"};
		if (!extraEntry.empty())
			expected.insert(extraEntry);
		if (FolderEntries(fSettings) != expected)
			return "the failed save left a file behind in the settings folder";
		return "";
	}

	ScratchFolder fFolder;
	std::string fSettings;
	std::string fPath;
};

TEST_F(PreferencesFaultTest, AFailedSaveLeavesThePreviousFileWhole)
{
	struct Case
	{
		const char* name;
		// The folder's own file system, made before the saved file is written, when small.
		size_t fileSystemSize;
		// Makes the fault once the saved file is in place; answers as a body does.
		std::function<std::string(const std::string& settings, size_t savedSize)> strike;
		const char* extraEntry; // what the fault itself leaves in the folder
	} cases[] = {
	        {"settings folder read-only", 0,
	         [](const std::string& settings, size_t) { return MountReadOnly(settings); }, ""},
	        {"disk full", 64 * 1024,
	         [](const std::string& settings, size_t) { return FillFileSystem(settings); },
	         "filler"},
	        // Past the old size and short of the new one: an in-place write would have left
	        // the start of the new message over the old one.
	        {"file-size limit in the middle of the save", 0,
	         [](const std::string&, size_t savedSize) { return LimitFileSize(savedSize + 512); },
	         ""},
	};
	const std::string saved = SavedBytes();
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string answer = RunIsolated([&]() -> std::string {
			std::string failure = EnterPrivateMounts();
			if (failure.empty() && row.fileSystemSize != 0)
				failure = MountSmallFileSystem(fSettings, row.fileSystemSize);
			if (!failure.empty())
				return failure;
			if (!WriteFileText(fPath, saved))
				return "the saved file could not be written";
			if (!(failure = row.strike(fSettings, saved.size())).empty())
				return failure;
			{
				TPreferences store("Quillet/Store");
				if (store.InitCheck() != B_OK)
					return "the saved file did not load before the fault";
				store.SetString("large", LARGE_VALUE.c_str());
			}
			return CheckNothingLost(saved, row.extraEntry);
		});
		if (IsUnavailable(answer))
			GTEST_SKIP() << row.name << ": " << answer;
		EXPECT_EQ(answer, "");
	}
}

TEST_F(PreferencesFaultTest, ASaveThatFitsStillReplacesTheFile)
{
	// The same limit as above, with room for the new message: the save goes through.
	const std::string saved = SavedBytes();
	std::string answer = RunIsolated([&]() -> std::string {
		if (!WriteFileText(fPath, saved))
			return "the saved file could not be written";
		std::string failure = LimitFileSize(saved.size() + LARGE_VALUE.size() + 4096);
		if (!failure.empty())
			return failure;
		{
			TPreferences store("Quillet/Store");
			store.SetString("large", LARGE_VALUE.c_str());
		}
		TPreferences store("Quillet/Store");
		const char* large = nullptr;
		if (store.FindString("large", &large) != B_OK || large != LARGE_VALUE)
			return "the new value was not saved";
		if (FolderEntries(fSettings) != std::set<std::string>{"Store"})
			return "the save left a file behind";
		return "";
	});
	if (IsUnavailable(answer))
		GTEST_SKIP() << answer;
	EXPECT_EQ(answer, "");
}

TEST_F(PreferencesFaultTest, UnreadableOrUnwritableSettingsGiveAnEmptyStore)
{
	struct Case
	{
		const char* name;
		std::function<std::string(const std::string& settings, const std::string& path)> setUp;
	} cases[] = {
	        // As root, permission bits do not stop a read; a folder in the file's place does.
	        {"a folder in the file's place",
	         [](const std::string&, const std::string& path) {
		         return mkdir(path.c_str(), 0755) == 0 ? "" : "no folder made";
	         }},
	        {"read-only folder without a file",
	         [](const std::string& settings, const std::string&) {
		         return MountReadOnly(settings);
	         }},
	        {"full disk without a file",
	         [](const std::string& settings, const std::string&) {
		         std::string failure = MountSmallFileSystem(settings, 16 * 1024);
		         return failure.empty() ? FillFileSystem(settings) : failure;
	         }},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string answer = RunIsolated([&]() -> std::string {
			std::string failure = EnterPrivateMounts();
			if (failure.empty())
				failure = row.setUp(fSettings, fPath);
			if (!failure.empty())
				return failure;
			{
				TPreferences store("Quillet/Store");
				if (store.InitCheck() == B_OK || !store.IsEmpty() || store.what != 'pref')
					return "the store is not an empty 'pref' message";
				store.SetString("large", LARGE_VALUE.c_str());
			}
			struct stat info;
			bool isFile = stat(fPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
			// Nothing could be written, and the folder in the file's place is not replaced.
			if (isFile)
				return "a settings file was made";
			for (const std::string& name : FolderEntries(fSettings)) {
				if (name != "Store" && name != "filler")
					return "the store left " + name + " behind";
			}
			return "";
		});
		if (IsUnavailable(answer))
			GTEST_SKIP() << row.name << ": " << answer;
		EXPECT_EQ(answer, "");
	}
}

TEST_F(PreferencesFaultTest, ASaveKeepsALinkedFileAndItsPermissions)
{
	// A settings file kept elsewhere and linked into the folder stays where it is.
	std::string elsewhere = fFolder.MakeFolder("elsewhere") + "/Store";
	ASSERT_TRUE(WriteFileText(elsewhere, SavedBytes(), 0640));
	ASSERT_EQ(chmod(elsewhere.c_str(), 0640), 0);
	ASSERT_EQ(symlink(elsewhere.c_str(), fPath.c_str()), 0);
	{
		TPreferences store("Quillet/Store");
		ASSERT_EQ(store.InitCheck(), B_OK);
		store.SetString("large", LARGE_VALUE.c_str());
	}
	struct stat info;
	ASSERT_EQ(lstat(fPath.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
	ASSERT_EQ(stat(elsewhere.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	TPreferences store("Quillet/Store");
	const char* large = nullptr;
	EXPECT_EQ(store.FindString("large", &large), B_OK);
	EXPECT_EQ(FolderEntries(fFolder / "elsewhere"), std::set<std::string>{"Store"});
}

} // namespace
