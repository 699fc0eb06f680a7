// Saving through a new file swapped in for the old one, on real files.
#include <storage/FileSaver.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test an empty folder of its own, so counting its entries after a save reveals a
// temporary file left behind.
class FileSaverBasicsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = testing::TempDir() + "quillet-saver-basics-XXXXXX";
		// mkdtemp replaces the X characters in place, so the string holds the real folder name
		// only after this call.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
	}
	void TearDown() override
	{
		// The overload with an error code doesn't throw, so a failed cleanup can't fail a test.
		std::error_code ignored;
		std::filesystem::remove_all(fFolder, ignored);
	}

	void Write(const std::string& path, const std::string& content)
	{
		std::ofstream(path, std::ios::binary) << content;
	}
	std::string Read(const std::string& path)
	{
		std::ifstream file(path, std::ios::binary);
		std::stringstream content;
		content << file.rdbuf();
		return content.str();
	}
	size_t CountEntries()
	{
		size_t count = 0;
		for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fFolder))
			count++;
		return count;
	}
	// Includes the set-ID and sticky bits, so a save that added or dropped one would be noticed
	// too.
	mode_t ModeOf(const std::string& path)
	{
		struct stat info;
		EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
		return info.st_mode & 07777;
	}

	std::string fFolder;
};

// Opens path and saves data over it, as the editor's Save does.
status_t
Save(const char* path, const char* data, size_t length)
{
	BFileSaver saver;
	status_t status = saver.SetTo(path);
	return status != B_OK ? status : saver.Save(data, length);
}

} // namespace

TEST_F(FileSaverBasicsTest, ReplacesTheFileKeepingItsMode)
{
	for (mode_t mode : {0600u, 0644u, 0755u, 0640u}) {
		SCOPED_TRACE(mode);
		std::string path = fFolder + "/doc.c";
		Write(path, "old text that is longer");
		// Set by chmod because the umask would limit the mode of a newly created file.
		ASSERT_EQ(chmod(path.c_str(), mode), 0);
		ASSERT_EQ(Save(path.c_str(), "new", 3), B_OK);
		EXPECT_EQ(Read(path), "new");
		EXPECT_EQ(ModeOf(path), mode);
		EXPECT_EQ(CountEntries(), 1u);
	}
}

TEST_F(FileSaverBasicsTest, FollowsALinkAndKeepsIt)
{
	std::string target = fFolder + "/real.c";
	std::string link = fFolder + "/link.c";
	Write(target, "old");
	ASSERT_EQ(symlink("real.c", link.c_str()), 0);
	ASSERT_EQ(Save(link.c_str(), "new", 3), B_OK);
	EXPECT_EQ(Read(target), "new");
	struct stat info;
	// lstat looks at the link itself; stat would follow it and couldn't show whether a plain file
	// had taken its place.
	ASSERT_EQ(lstat(link.c_str(), &info), 0);
	EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(FileSaverBasicsTest, CreatesANewDocumentWithTheUsualMode)
{
	std::string path = fFolder + "/new.c";
	ASSERT_EQ(Save(path.c_str(), "", 0), B_OK);
	EXPECT_EQ(Read(path), "");
	// The umask can only be read by setting it, so it is put back at once. A mask of 022 would
	// make the expected mode 0644.
	mode_t mask = umask(0);
	umask(mask);
	EXPECT_EQ(ModeOf(path), 0666u & ~mask);
}

TEST_F(FileSaverBasicsTest, RefusesWhatItCannotSaveAndLeavesNothing)
{
	std::string folder = fFolder + "/folder";
	std::filesystem::create_directories(folder);
	std::string dangling = fFolder + "/dangling";
	ASSERT_EQ(symlink("missing/target", dangling.c_str()), 0);
	struct Case
	{
		std::string path;
		status_t expected;
	};
	const Case cases[] = {
	        {fFolder + "/no/such/folder/doc.c", B_ENTRY_NOT_FOUND},
	        {folder, B_IS_A_DIRECTORY},
	        {dangling, B_ENTRY_NOT_FOUND},
	        {"", B_BAD_VALUE},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.path);
		EXPECT_EQ(Save(row.path.c_str(), "x", 1), row.expected);
		// The two entries are the folder and the dangling link made above.
		EXPECT_EQ(CountEntries(), 2u);
	}
}

TEST_F(FileSaverBasicsTest, AFailedWriteLeavesTheOldFile)
{
	std::string path = fFolder + "/doc.c";
	Write(path, "old");
	std::string text(4096, 'n');
	// Writes past 100 bytes fail, as on a full disk.
	struct rlimit limit;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
	struct rlimit small = limit;
	// Only the soft limit is lowered, so it can be raised again without privileges.
	small.rlim_cur = 100;
	// By default this signal ends the process. Ignored, it lets the write fail with EFBIG, which
	// the saver can report.
	signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	status_t status = Save(path.c_str(), text.data(), text.size());
	// Restored before the checks, so that nothing written later hits the limit.
	setrlimit(RLIMIT_FSIZE, &limit);
	EXPECT_EQ(status, status_from_errno(EFBIG));
	EXPECT_EQ(Read(path), "old");
	EXPECT_EQ(CountEntries(), 1u) << "the new file was left behind";
}
