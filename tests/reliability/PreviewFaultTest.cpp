// Huewave's preview where the program's folder cannot be written, where the user's private
// folder is full, and in two processes at once: each opens only a whole page of its own, or
// shows its alert and opens nothing.
#include "AppTestSupport.h"
#include "FaultProcess.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"
#include "PreviewPage.h"

#include "ColorTextView.h"
#include "GradientGenerator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const size_t SMALL_FILE_SYSTEM = 64 * 1024;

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

std::string
Page(const std::string& text)
{
	gradient_result result;
	GenerateGradient(text.data(), text.size(), {255, 0, 0, 0}, {0, 0, 255, 0},
	                 GRADIENT_SPACE_AS_LINE_FEED, result);
	return PreviewPage(result.fragment.data(), result.fragment.size());
}

// Run only by the tests below, each in a process of its own: the fault is made before any
// thread starts, so that the windows' threads see the mounts too.
class PreviewFaultChild : public HuewaveTest
{
protected:
	void SetUp() override
	{
		if (getenv(FAULT_CHILD_VARIABLE) == nullptr)
			GTEST_SKIP() << "runs inside PreviewFault only";
		std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
		std::string unavailable;
		if (name != "PreviewsOfItsOwn")
			unavailable = EnterPrivateMounts();
		if (unavailable.empty() && name == "ReadOnlyProgramFolder")
			unavailable = MountReadOnly(ProgramFolder());
		if (unavailable.empty() && name == "FullPrivateFolder")
			unavailable = MountSmallFileSystem(getenv("XDG_RUNTIME_DIR"), SMALL_FILE_SYSTEM, 0700);
		if (!unavailable.empty())
			GTEST_SKIP() << unavailable;
		HuewaveTest::SetUp();
	}

	// Shows text in the window as if typed, and previews it.
	void Preview(CMainWnd* window, const std::string& text)
	{
		Locked(window, [&] { window->ColorView()->SetText(text.c_str()); });
		window->PostMessage('REFR');
		Idle(window);
		ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
	}

	// Previews text and answers the path of the page opened, which must hold the whole page
	// of text; "" when nothing was opened.
	std::string PreviewOpened(CMainWnd* window, LaunchRecorder& recorder, const std::string& text)
	{
		size_t before = recorder.Launches().size();
		Preview(window, text);
		if (recorder.WaitForLaunches(before + 1) != B_OK) {
			ADD_FAILURE() << "nothing was opened";
			return "";
		}
		std::string path = recorder.Launches().back().at(0);
		std::string page;
		EXPECT_TRUE(ReadFileText(path, page)) << path;
		EXPECT_EQ(page, Page(text)) << "another page than this preview's was opened";
		return path;
	}
};

TEST_F(PreviewFaultChild, ReadOnlyProgramFolder)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	EXPECT_NE(PreviewOpened(window, recorder, "installed"), "");
}

TEST_F(PreviewFaultChild, FullPrivateFolder)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	std::string path = PreviewOpened(window, recorder, "fits");
	ASSERT_NE(path, "");

	// A page larger than the file system: its write is cut short.
	std::string large(4000, 'x');
	ASSERT_GT(Page(large).size(), SMALL_FILE_SYSTEM);
	Preview(window, large);
	AlertRecord alert;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK);
	EXPECT_EQ(alert.text, "Sorry, I cannot write the temporary HTML-Preview-File.");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Oh!"});
	Idle(window);
	EXPECT_EQ(recorder.Launches().size(), 1u) << "a cut page was opened";
	std::string page;
	ASSERT_TRUE(ReadFileText(path, page));
	EXPECT_EQ(page, Page("fits")) << "the page opened before was cut";
	EXPECT_EQ(FolderEntries(path.substr(0, path.rfind('/'))),
	          std::set<std::string>{"Preview.html"});
}

TEST_F(PreviewFaultChild, PreviewsOfItsOwn)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	// Both processes are up before either previews.
	const char* barrier = getenv("PREVIEW_BARRIER");
	ASSERT_NE(barrier, nullptr);
	ASSERT_TRUE(WriteFileText(std::string(barrier) + "/" + std::to_string(getpid()), ""));
	ASSERT_TRUE(WaitUntil([&] { return FolderEntries(barrier).size() >= 2; },
	                      std::chrono::seconds(60)));
	for (size_t round = 0; round < 30; round++) {
		SCOPED_TRACE(round);
		// Of a different length each time, so that a page of the other process shows.
		std::string text = std::to_string(getpid()) + std::string(round % 7 + 1, 'a');
		ASSERT_NE(PreviewOpened(window, recorder, text), "");
		if (HasFailure())
			break;
	}
}

class PreviewFault : public testing::Test
{
protected:
	void SetUp() override
	{
		// The children's private folder; the parent writes nothing there.
		fRuntime = fFolder.MakeFolder("runtime");
		chmod(fRuntime.c_str(), 0700);
		setenv("XDG_RUNTIME_DIR", fRuntime.c_str(), 1);
	}
	void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

	ScratchFolder fFolder;
	std::string fRuntime;
};

TEST_F(PreviewFault, AnInstalledReadOnlyProgramFolderStillPreviewsAndIsLeftAlone)
{
	std::string page = ProgramFolder() + "/Preview.html";
	ASSERT_TRUE(WriteFileText(page, "an earlier preview"));
	std::string answer = RunTestInFreshProcess("PreviewFaultChild.ReadOnlyProgramFolder");
	std::string kept;
	EXPECT_TRUE(ReadFileText(page, kept));
	unlink(page.c_str());
	if (IsUnavailable(answer))
		GTEST_SKIP() << answer;
	EXPECT_EQ(answer, "");
	EXPECT_EQ(kept, "an earlier preview");
}

TEST_F(PreviewFault, AFullPrivateFolderShowsTheAlertAndOpensNoCutPage)
{
	std::string answer = RunTestInFreshProcess("PreviewFaultChild.FullPrivateFolder");
	if (IsUnavailable(answer))
		GTEST_SKIP() << answer;
	EXPECT_EQ(answer, "");
}

TEST_F(PreviewFault, TwoProcessesAtOnceEachOpenTheirOwnPage)
{
	std::string barrier = fFolder.MakeFolder("barrier");
	setenv("PREVIEW_BARRIER", barrier.c_str(), 1);
	std::vector<pid_t> children;
	std::vector<int> answers;
	for (int index = 0; index < 2; index++) {
		int channel[2];
		ASSERT_EQ(pipe(channel), 0);
		pid_t child = fork();
		if (child == 0) {
			close(channel[0]);
			std::string answer = RunTestInFreshProcess("PreviewFaultChild.PreviewsOfItsOwn");
			(void)!write(channel[1], answer.data(), answer.size());
			_exit(0);
		}
		close(channel[1]);
		children.push_back(child);
		answers.push_back(channel[0]);
	}
	for (size_t index = 0; index < children.size(); index++) {
		std::string answer;
		char buffer[4096];
		ssize_t count;
		while ((count = read(answers[index], buffer, sizeof(buffer))) > 0)
			answer.append(buffer, size_t(count));
		close(answers[index]);
		waitpid(children[index], nullptr, 0);
		EXPECT_EQ(answer, "") << "process " << index;
	}
	unsetenv("PREVIEW_BARRIER");
	std::set<std::string> folders = FolderEntries(fRuntime + "/quillet");
	EXPECT_EQ(folders.size(), 2u) << "the two processes did not write pages of their own";
}

} // namespace
