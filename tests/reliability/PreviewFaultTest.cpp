// Huewave's preview when the folder of the page cannot be written: the user sees the alert,
// nothing is opened, and the page an earlier preview left is not touched.
#include "FaultProcess.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace {

std::string
ProgramFolder()
{
	char path[4096];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return ".";
	std::string folder(path, size_t(length));
	return folder.substr(0, folder.rfind('/'));
}

// Run only by the test below, in a process of its own: the folder is made read-only before
// any thread starts, so that the windows' threads see the mount too.
class PreviewFaultChild : public HuewaveTest
{
protected:
	void SetUp() override
	{
		if (getenv(FAULT_CHILD_VARIABLE) == nullptr)
			GTEST_SKIP() << "runs inside PreviewFault only";
		fUnavailable = EnterPrivateMounts();
		if (fUnavailable.empty())
			fUnavailable = MountReadOnly(ProgramFolder());
		if (!fUnavailable.empty())
			GTEST_SKIP() << fUnavailable;
		HuewaveTest::SetUp();
	}

	std::string fUnavailable;
};

TEST_F(PreviewFaultChild, ReadOnlyProgramFolder)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
	AlertRecord alert;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK);
	EXPECT_EQ(alert.text, "Sorry, I cannot write the temporary HTML-Preview-File.");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Oh!"});
	Idle(window);
	EXPECT_TRUE(recorder.Launches().empty());
}

TEST(PreviewFault, ReadOnlyFolderShowsTheAlertOpensNothingAndKeepsTheOldPage)
{
	std::string page = ProgramFolder() + "/Preview.html";
	ASSERT_TRUE(WriteWholeFile(page, "an earlier preview"));
	std::string answer = RunTestInFreshProcess("PreviewFaultChild.ReadOnlyProgramFolder");
	std::string kept;
	EXPECT_TRUE(ReadWholeFile(page, kept));
	unlink(page.c_str());
	if (IsUnavailable(answer))
		GTEST_SKIP() << answer;
	EXPECT_EQ(answer, "");
	EXPECT_EQ(kept, "an earlier preview");
}

} // namespace
