// find_directory: the settings folder from the environment, and the private temporary folder.
#include <storage/FindDirectory.h>
#include <storage/Path.h>

// The kit tests share one scratch folder helper.
#include "AppTestSupport.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FindDirectoryTest, SettingsFolderFollowsTheEnvironment)
{
	const struct
	{
		const char* config;
		const char* home;
		status_t status;
		const char* path;
	} cases[] = {
	        {"/cfg", "/home/u", B_OK, "/cfg"},
	        {"/cfg/", "/home/u", B_OK, "/cfg"},
	        {nullptr, "/home/u", B_OK, "/home/u/.config"},
	        {"", "/home/u", B_OK, "/home/u/.config"},
	        {"relative", "/home/u", B_OK, "/home/u/.config"},
	        {nullptr, nullptr, B_ENTRY_NOT_FOUND, nullptr},
	        {nullptr, "", B_ENTRY_NOT_FOUND, nullptr},
	        {"", "home", B_ENTRY_NOT_FOUND, nullptr},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(testing::Message()
		             << "XDG_CONFIG_HOME=" << (row.config ? row.config : "(unset)")
		             << " HOME=" << (row.home ? row.home : "(unset)"));
		ScopedEnvironment config("XDG_CONFIG_HOME", row.config);
		ScopedEnvironment home("HOME", row.home);
		BPath path;
		EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), row.status);
		if (row.path != nullptr) {
			EXPECT_STREQ(path.Path(), row.path);
		}
	}
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, nullptr), B_BAD_VALUE);
	BPath path;
	EXPECT_EQ(find_directory((directory_which)999, &path), B_BAD_VALUE);
}

TEST(FindDirectoryTest, CreatesTheSettingsFolderOnlyWhenAsked)
{
	ScratchFolder folder;
	std::string config = folder / "deep/config";
	ScopedEnvironment variable("XDG_CONFIG_HOME", config.c_str());
	BPath path;
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
	EXPECT_NE(access(config.c_str(), F_OK), 0);
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	struct stat info;
	ASSERT_EQ(stat(config.c_str(), &info), 0);
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	EXPECT_EQ(info.st_mode & 0777, 0700u);
	// Asking again with an existing folder is fine and leaves it as it is.
	ASSERT_EQ(chmod(config.c_str(), 0755), 0);
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
	ASSERT_EQ(stat(config.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0755u);
}

class TemporaryFolderTest : public testing::Test
{
protected:
	// Runtime folder unset, so the temporary folder lies in TMPDIR, our scratch folder.
	TemporaryFolderTest()
	    : fRuntime("XDG_RUNTIME_DIR", nullptr), fTemporary("TMPDIR", fFolder.Path().c_str()),
	      fExpected(fFolder / ("quillet-" + std::to_string(geteuid())))
	{
	}

	ScratchFolder fFolder;
	ScopedEnvironment fRuntime;
	ScopedEnvironment fTemporary;
	std::string fExpected;
};

TEST_F(TemporaryFolderTest, IsCreatedPrivateWhereTheEnvironmentSays)
{
	BPath path;
	ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), fExpected);
	struct stat info;
	ASSERT_EQ(lstat(fExpected.c_str(), &info), 0);
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	EXPECT_EQ(info.st_mode & 0777, 0700u);
	EXPECT_EQ(info.st_uid, geteuid());
	// A second call finds the same folder.
	EXPECT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);

	// A runtime folder takes precedence, holding a plain "quillet".
	ScratchFolder runtime;
	ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.Path().c_str());
	ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
	EXPECT_EQ(std::string(path.Path()), runtime / "quillet");
	ASSERT_EQ(lstat((runtime / "quillet").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(TemporaryFolderTest, FallsBackToTmpWithoutAnAbsoluteTmpdir)
{
	for (const char* value : {(const char*)nullptr, "", "relative"}) {
		ScopedEnvironment variable("TMPDIR", value);
		BPath path;
		ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
		// The shared /tmp may already hold someone's unsafe folder; then one made fresh
		// beside it serves.
		std::string usual = "/tmp/quillet-" + std::to_string(geteuid());
		std::string got = path.Path();
		EXPECT_TRUE(got == usual || got.rfind(usual + "-", 0) == 0) << got;
	}
}

TEST_F(TemporaryFolderTest, PassesByUnsafeFoldersToAFreshOne)
{
	ScratchFolder elsewhere;
	const struct
	{
		const char* name;
		void (*prepare)(const std::string& path, const std::string& elsewhere);
		bool needsRoot;
	} cases[] = {
	        {"a link to a private folder",
	         [](const std::string& path, const std::string& other) {
		         ASSERT_EQ(symlink(other.c_str(), path.c_str()), 0);
	         },
	         false},
	        {"a dangling link",
	         [](const std::string& path, const std::string& other) {
		         ASSERT_EQ(symlink((other + "/none").c_str(), path.c_str()), 0);
	         },
	         false},
	        {"a folder open to others",
	         [](const std::string& path, const std::string&) {
		         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
		         ASSERT_EQ(chmod(path.c_str(), 0755), 0);
	         },
	         false},
	        {"a folder open to the group",
	         [](const std::string& path, const std::string&) {
		         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
		         ASSERT_EQ(chmod(path.c_str(), 0770), 0);
	         },
	         false},
	        {"a file",
	         [](const std::string& path, const std::string&) { WriteFileText(path, "x"); }, false},
	        {"another user's folder",
	         [](const std::string& path, const std::string&) {
		         ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
		         ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
	         },
	         true},
	};
	for (const auto& row : cases) {
		SCOPED_TRACE(row.name);
		if (row.needsRoot && geteuid() != 0) {
			// Only root can give a folder away; the check itself is the same ownership test.
			continue;
		}
		row.prepare(fExpected, elsewhere.Path());
		struct stat before;
		ASSERT_EQ(lstat(fExpected.c_str(), &before), 0);
		BPath path;
		ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
		// A folder made fresh in the temporary folder serves instead: private, and asked
		// again, the same one.
		std::string fallback = path.Path();
		EXPECT_EQ(fallback.rfind(fExpected + "-", 0), 0u) << fallback;
		EXPECT_EQ(fallback.size(), fExpected.size() + 7) << fallback;
		struct stat info;
		ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
		EXPECT_TRUE(S_ISDIR(info.st_mode));
		EXPECT_EQ(info.st_mode & 0777, 0700u);
		EXPECT_EQ(info.st_uid, geteuid());
		BPath again;
		ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &again), B_OK);
		EXPECT_STREQ(again.Path(), path.Path());
		// Gone meanwhile, it is made afresh rather than trusted by its name.
		ASSERT_EQ(rmdir(fallback.c_str()), 0);
		ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &again), B_OK);
		ASSERT_EQ(lstat(again.Path(), &info), 0);
		EXPECT_EQ(info.st_mode & 0777, 0700u);
		rmdir(again.Path());
		// Nothing was changed to make it fit, and nothing was made behind a link.
		struct stat after;
		ASSERT_EQ(lstat(fExpected.c_str(), &after), 0);
		EXPECT_EQ(after.st_mode, before.st_mode);
		EXPECT_EQ(after.st_uid, before.st_uid);
		EXPECT_NE(access((elsewhere.Path() + "/none").c_str(), F_OK), 0);
		unlink(fExpected.c_str());
		rmdir(fExpected.c_str());
	}
}

TEST_F(TemporaryFolderTest, FailsWhenNoFolderCanBeMadeAtAll)
{
	ScopedEnvironment variable("TMPDIR", (fFolder / "missing").c_str());
	BPath path;
	EXPECT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(path.Path(), nullptr);
}

} // namespace
