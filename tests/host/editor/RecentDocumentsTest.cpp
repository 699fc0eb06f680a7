// The recent documents' list: its order, its bound, and two editors adding at once.
#include "RecentDocuments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RecentDocumentsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = testing::TempDir() + "quillet-recent-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
		fFile = fFolder + "/Editor_recent";
	}
	void TearDown() override
	{
		std::error_code ignored;
		std::filesystem::remove_all(fFolder, ignored);
	}

	std::string fFolder;
	std::string fFile;
};

} // namespace

TEST_F(RecentDocumentsTest, KeepsTheNewestTenOnceEach)
{
	RecentDocuments recent(fFile);
	EXPECT_TRUE(recent.Read().empty()) << "no file is an empty list";
	for (int index = 0; index < 12; index++)
		ASSERT_EQ(recent.Add("/doc/" + std::to_string(index)), B_OK);
	std::vector<std::string> paths = recent.Read();
	ASSERT_EQ(paths.size(), RecentDocuments::MAX_COUNT);
	EXPECT_EQ(paths.front(), "/doc/11");
	EXPECT_EQ(paths.back(), "/doc/2");

	// Opened again, a document moves to the front and is not listed twice.
	ASSERT_EQ(recent.Add("/doc/5"), B_OK);
	paths = recent.Read();
	EXPECT_EQ(paths.front(), "/doc/5");
	EXPECT_EQ(std::count(paths.begin(), paths.end(), "/doc/5"), 1);
	EXPECT_EQ(paths.size(), RecentDocuments::MAX_COUNT);
}

TEST_F(RecentDocumentsTest, RefusesWhatCouldNotBeReadBack)
{
	RecentDocuments recent(fFile);
	struct Case
	{
		const char* name;
		std::string path;
	};
	const Case cases[] = {
	        {"a relative path", "doc.c"},
	        {"an empty path", ""},
	        {"a path with a line feed", "/a\n/b"},
	};
	for (const Case& row : cases)
		EXPECT_EQ(recent.Add(row.path), B_BAD_VALUE) << row.name;
	EXPECT_TRUE(recent.Read().empty());

	// A file edited by hand: blank lines, relative ones and repeats are passed over.
	std::ofstream(fFile) << "/one\n\nrelative\n/one\n/two\n";
	EXPECT_EQ(recent.Read(), (std::vector<std::string>{"/one", "/two"}));
}

TEST_F(RecentDocumentsTest, TwoEditorsAddingAtOnceKeepEveryDocument)
{
	// Two processes each add five documents as fast as they can; the lock keeps every one.
	pid_t child = fork();
	ASSERT_GE(child, 0);
	const char* prefix = child == 0 ? "/child/" : "/parent/";
	RecentDocuments recent(fFile);
	bool added = true;
	for (int index = 0; index < 5; index++)
		added = recent.Add(prefix + std::to_string(index)) == B_OK && added;
	if (child == 0)
		_exit(added ? 0 : 1);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	EXPECT_TRUE(added);

	std::vector<std::string> paths = recent.Read();
	EXPECT_EQ(paths.size(), 10u);
	for (const char* side : {"/child/", "/parent/"}) {
		for (int index = 0; index < 5; index++) {
			std::string path = side + std::to_string(index);
			EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
		}
	}
}
