// The preview page on disk: where it goes, and which folders of ended processes go with the
// next first write.
#include "PreviewFile.h"
#include "AppTestSupport.h"
#include "PreviewPage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Checks PreviewFile against a scratch runtime folder made for each test, so that pages can be
// read back from disk and the folders beside them inspected. SetUp points XDG_RUNTIME_DIR there
// and makes the quillet folder before a test constructs its PreviewFile. One test follows the path
// through repeated writes; the other plants folders named after process ids and looks at which
// survive a first write.
class PreviewFileTest : public testing::Test
{
protected:
	void SetUp() override
	{
		fRuntime = fFolder.MakeFolder("runtime");
		setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
		fPrivate = fRuntime + "/quillet";
		ASSERT_EQ(mkdir(fPrivate.c_str(), 0700), 0);
	}
	void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

	ScratchFolder fFolder;
	std::string fRuntime;
	std::string fPrivate;
};

TEST_F(PreviewFileTest, WritesTheWholePageInAFolderOfItsOwnAndAgainThere)
{
	PreviewFile preview;
	EXPECT_STREQ(preview.Path(), "");
	ASSERT_EQ(preview.Write("one", 3), B_OK);
	std::string path = preview.Path();
	// The name's tail after the process id is not fixed, so only this prefix is compared: rfind
	// from position 0 can match nowhere but at the start.
	std::string folder = fPrivate + "/Huewave-" + std::to_string(getpid()) + "-";
	EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
	std::string page;
	ASSERT_TRUE(ReadFileText(path, page));
	EXPECT_EQ(page, PreviewPage("one", 3));
	ASSERT_EQ(preview.Write("two", 3), B_OK);
	EXPECT_EQ(preview.Path(), path);
	ASSERT_TRUE(ReadFileText(path, page));
	EXPECT_EQ(page, PreviewPage("two", 3));

	// Its folder removed meanwhile, as a cleaner of temporary files may: a fresh one.
	unlink(path.c_str());
	// rmdir takes only an empty folder, so the page has to be unlinked first.
	rmdir(path.substr(0, path.rfind('/')).c_str());
	ASSERT_EQ(preview.Write("three", 5), B_OK);
	EXPECT_NE(preview.Path(), path);
	ASSERT_TRUE(ReadFileText(preview.Path(), page));
	EXPECT_EQ(page, PreviewPage("three", 5));
}

TEST_F(PreviewFileTest, TheFirstWriteRemovesOnlyTheEmptiedFoldersOfEndedProcesses)
{
	// Yields the id of a process that has ended. Without waitpid the child would stay a zombie and
	// its id would still exist; _exit keeps the child from running the test program's exit
	// handlers.
	pid_t ended = fork();
	if (ended == 0)
		_exit(0);
	waitpid(ended, nullptr, 0);
	struct Case
	{
		const char* name;
		std::string folder;
		bool extraFile; // something beside the page that Huewave did not put there
		bool removed;
	};
	// getppid names a live process other than this one, so that row does not depend on the test's
	// own id.
	const Case cases[] = {
	        {"an ended process's", "Huewave-" + std::to_string(ended) + "-a1b2c3", false, true},
	        {"a running process's", "Huewave-" + std::to_string(getppid()) + "-a1b2c3", false,
	         false},
	        {"an ended process's with another file", "Huewave-" + std::to_string(ended) + "-x",
	         true, false},
	        {"not Huewave's", "Other-" + std::to_string(ended) + "-a1b2c3", false, false},
	};
	for (const Case& row : cases) {
		std::string folder = fPrivate + "/" + row.folder;
		ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << row.name;
		ASSERT_TRUE(WriteFileText(folder + "/Preview.html", "old page"));
		if (row.extraFile) {
			ASSERT_TRUE(WriteFileText(folder + "/notes", "the user's"));
		}
	}
	// The folders must be in place by now, as the first write is what removes them.
	PreviewFile preview;
	ASSERT_EQ(preview.Write("x", 1), B_OK);
	for (const Case& row : cases) {
		EXPECT_EQ(PathExists(fPrivate + "/" + row.folder), !row.removed) << row.name;
		if (row.extraFile) {
			EXPECT_TRUE(PathExists(fPrivate + "/" + row.folder + "/notes")) << row.name;
		}
	}
}

} // namespace
