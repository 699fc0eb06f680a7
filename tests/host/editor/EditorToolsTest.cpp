// The Tools menu driven through real input, with the real Trimlet and tidy and the real
// Huewave.
#include "EditorFixture.h"
#include "QuilletRun.h"

#include <app/AppDefs.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>
#include <storage/Node.h>

#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const char* const UNTIDY_PAGE =
        "<html><head><title>t</title></head><body><p>one<p>two <b>bold</body></html>";

// What `tidy -q -m` leaves in a file holding the text.
std::string
Tidied(const std::string& folder, const std::string& text)
{
	std::string path = folder + "/reference.html";
	FILE* file = fopen(path.c_str(), "wb");
	fwrite(text.data(), 1, text.size(), file);
	fclose(file);
	const char* arguments[] = {TIDY_PROGRAM, "-q", "-m", path.c_str(), nullptr};
	pid_t child;
	if (posix_spawn(&child, TIDY_PROGRAM, nullptr, nullptr, const_cast<char**>(arguments),
	                environ) != 0)
		return std::string();
	int status;
	waitpid(child, &status, 0);
	FILE* result = fopen(path.c_str(), "rb");
	std::string tidied;
	char buffer[4096];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), result)) > 0)
		tidied.append(buffer, count);
	fclose(result);
	return tidied;
}

} // namespace

#ifdef TRIMLET_IMAGE
TEST_F(EditorTest, TrimletTidiesTheTextRecolorsItAndUndoTakesItBack)
{
	std::string path = WriteDocument("page.html", UNTIDY_PAGE);
	Open(path);
	std::string tidied = Tidied(fRoot, UNTIDY_PAGE);
	ASSERT_FALSE(tidied.empty());
	ASSERT_NE(tidied, UNTIDY_PAGE);

	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
	Idle();
	EXPECT_EQ(Text(), tidied);
	// Coloured as a whole new text, which only the re-colouring on 9502 does: the edit
	// alone re-colours the words at its own position.
	std::vector<rgb_color> expected = ExpectedColors(tidied, path.c_str());
	std::vector<rgb_color> got = ByteColors();
	int32 difference = FirstDifference(got, expected);
	EXPECT_EQ(difference, -1) << "byte " << difference << ": got " << ColorText(got[difference])
	                          << ", the walk gives " << ColorText(expected[difference]);
	EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));

	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Edit", "Undo"}), B_OK);
	Idle();
	EXPECT_EQ(Text(), UNTIDY_PAGE);
	EXPECT_EQ(ReadFile(path), UNTIDY_PAGE) << "the file changes only when saved";
}

// A document opened from another gets a window, a text view and tools of its own; its tools
// must hear of its text view before they are chosen.
TEST_F(EditorTest, TrimletWorksOnTheDocumentOpenedLast)
{
	std::string first = WriteDocument("first.html", "<p>first");
	std::string second = WriteDocument("second.html", UNTIDY_PAGE);
	Open(first);
	AnswerPathPrompt("Open...", "Open", second);
	ASSERT_FALSE(HasFatalFailure());
	DocumentWindow* firstWindow = fWindow;
	fWindow = WaitForDocument("second.html");
	ASSERT_NE(fWindow, nullptr) << "no window for the second document";
	ASSERT_EQ(Text(), UNTIDY_PAGE);

	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
	Idle();
	EXPECT_EQ(Text(), Tidied(fRoot, UNTIDY_PAGE));
	fWindow = firstWindow;
	EXPECT_EQ(Text(), "<p>first") << "the tool reached the other window's document";
}

// A failed clean-up says why in an alert, and the document stays as it was.
TEST_F(EditorTest, FailedCleanUpIsShownInAnAlertAndLeavesTheDocument)
{
	struct Case
	{
		const char* name;
		std::string script; // empty: no tidy at all
		const char* timeout;
		const char* reason;
	} cases[] = {
	        {"tidy crashes", "printf 'half' > \"$3\"; kill -SEGV $$", nullptr,
	         "crashed (signal 11, Segmentation fault)"},
	        {"tidy is missing", "", nullptr, "/Support/tidy' is missing"},
	        {"tidy hangs", "exec sleep 600", "0.3", "ran past the time limit of 0.3 seconds"},
	};
	std::string path = WriteDocument("page.html", UNTIDY_PAGE);
	Open(path);
	std::string program = fHost + "/Support/tidy";
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		unlink(program.c_str());
		if (!row.script.empty()) {
			std::ofstream(program) << "#!/bin/sh\n" << row.script << "\n";
			ASSERT_EQ(chmod(program.c_str(), 0755), 0);
		}
		if (row.timeout != nullptr)
			setenv("TRIMLET_TIMEOUT_SECONDS", row.timeout, 1);

		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
		AlertRecord alert;
		ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK) << "no alert came";
		unsetenv("TRIMLET_TIMEOUT_SECONDS");
		Idle();
		EXPECT_EQ(alert.title, DocumentWindow::TOOL_FAILED_ALERT_TITLE);
		EXPECT_NE(alert.text.find("Tidy up code"), std::string::npos) << alert.text;
		EXPECT_NE(alert.text.find(row.reason), std::string::npos) << alert.text;
		EXPECT_NE(alert.text.find("the text was left as it was"), std::string::npos) << alert.text;
		EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
		EXPECT_EQ(Text(), UNTIDY_PAGE);
		EXPECT_FALSE(Locked([&] { return fWindow->IsModified(); }));
	}

	// Once tidy is back, the same menu item works and shows nothing.
	unlink(program.c_str());
	ASSERT_EQ(symlink(TIDY_PROGRAM, program.c_str()), 0);
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
	Idle();
	EXPECT_EQ(Text(), Tidied(fRoot, UNTIDY_PAGE));
}

// Clean-ups of other processes of the same user, running meanwhile, never reach the
// editor's text, nor the editor's theirs.
TEST_F(EditorTest, CleanUpInTheEditorWhileOtherProcessesRunThem)
{
	auto page = [](const std::string& name, int lines) {
		std::string text = "<title>" + name + "</title>\n";
		for (int line = 0; line < lines; line++)
			text += "<p>" + name + " line " + std::to_string(line) + "\n";
		return text;
	};
	std::string own = page("editor", 3000);
	std::string path = WriteDocument("own.html", own);
	std::string expected = Tidied(fRoot, own);
	Open(path);

	// Each background process runs its clean-ups one after another, on a page of its own.
	const int PROCESSES = 4;
	const int RUNS = 5;
	std::vector<std::string> theirs;
	std::vector<pid_t> children;
	for (int index = 0; index < PROCESSES; index++) {
		std::string name = "other-" + std::to_string(index);
		theirs.push_back(page(name, 1000 + 1500 * index));
		std::string document = WriteDocument(name + ".html", theirs.back());
		std::string loop = "for i in $(seq " + std::to_string(RUNS) + "); do cp '" + document +
		                   ".orig' '" + document + "' && '" + QUILLET_PROGRAM + "' tool --tools '" +
		                   fHost + "/Tools' Trimlet '" + document + "' || exit 1; done";
		std::filesystem::copy_file(document, document + ".orig");
		const char* arguments[] = {"/bin/sh", "-c", loop.c_str(), nullptr};
		pid_t child = -1;
		ASSERT_EQ(posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments),
		                      environ),
		          0);
		children.push_back(child);
	}

	std::vector<std::string> seen;
	for (int run = 0; run < RUNS; run++) {
		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
		Idle();
		seen.push_back(Text());
		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Edit", "Undo"}), B_OK);
		Idle();
	}
	for (size_t index = 0; index < children.size(); index++) {
		int status = -1;
		waitpid(children[index], &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		        << "background process " << index << " ended with " << status;
		std::string after = ReadFile(fRoot + "/other-" + std::to_string(index) + ".html");
		EXPECT_TRUE(after == Tidied(fRoot, theirs[index]))
		        << "background document " << index << " holds " << after.size() << " bytes";
	}
	for (size_t run = 0; run < seen.size(); run++) {
		EXPECT_TRUE(seen[run] == expected)
		        << "run " << run << ": the editor held " << seen[run].size()
		        << " bytes, tidy gives " << expected.size();
	}
}
#endif

// The alert is the host's, for any tool's error line; the tool's other lines are not in it.
TEST_F(EditorTest, AnyToolsErrorLineIsShownAndFailsTheToolCommand)
{
	std::filesystem::create_symlink(COMPLAINING_TOOL_IMAGE, fHost + "/Tools/Complaining");
	const char* const TEXT = "<p>stays";
	std::string path = WriteDocument("page.html", TEXT);
	Open(path);

	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Complain"}), B_OK);
	AlertRecord alert;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK) << "no alert came";
	EXPECT_EQ(alert.title, DocumentWindow::TOOL_FAILED_ALERT_TITLE);
	EXPECT_EQ(alert.text, "Complain did not succeed:\n\nthe complaining tool could not do it");
	Idle();
	EXPECT_EQ(Text(), TEXT);

	ProgramResult result = RunQuillet({"tool", "--tools", fHost + "/Tools", "Complaining", path});
	EXPECT_EQ(result.exitStatus, 1) << Describe(result);
	EXPECT_EQ(result.output, "");
	// The tool's lines as it printed them, then the host's.
	EXPECT_NE(result.errorOutput.find("complaining now\nERROR: the complaining tool could not "
	                                  "do it\nquillet: Complaining tool failed; " +
	                                  path + " was left as it was\n"),
	          std::string::npos)
	        << Describe(result);
	EXPECT_EQ(ReadFile(path), TEXT);
}

#ifdef HUEWAVE_IMAGE
TEST_F(EditorTest, HuewaveOpensItsWindowAndQuittingTheEditorStopsIt)
{
	std::string path = WriteDocument("page.html", "<p>x</p>");
	Open(path);
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Huewave"}), B_OK);
	BWindow* huewave = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Huewave", &huewave), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(huewave), B_OK);
	EXPECT_FALSE(huewave->IsHidden());

	// Its window only hides when closed; the editor's quitting ends it.
	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Quit"}), B_OK);
	EXPECT_TRUE(WaitForQuit());
	fWindow = nullptr;
	EXPECT_TRUE(WindowGone(huewave)) << "Huewave's window outlived the editor";
}
#endif

#if defined(TRIMLET_IMAGE) && defined(HUEWAVE_IMAGE)
TEST_F(EditorTest, ToolsMenuFollowsPositionsThenTitles)
{
	struct Case
	{
		uint32 trimletPosition;
		uint32 huewavePosition;
		std::vector<std::string> order;
	};
	// Without positions both are at 255 and go by title; the shortcut keys are the tools'.
	const Case cases[] = {
	        {255, 255, {"Huewave", "Tidy up code"}},
	        {1, 2, {"Tidy up code", "Huewave"}},
	        {7, 7, {"Huewave", "Tidy up code"}},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(std::to_string(row.trimletPosition) + " " +
		             std::to_string(row.huewavePosition));
		// Copies of the images, so that their attributes are the test's own.
		std::string tools = fRoot + "/tools-" + std::to_string(&row - cases);
		std::filesystem::create_directories(tools);
		std::filesystem::copy_file(TRIMLET_IMAGE, tools + "/Trimlet");
		std::filesystem::copy_file(HUEWAVE_IMAGE, tools + "/Huewave");
		uint32 positions[2] = {row.trimletPosition, row.huewavePosition};
		const char* names[2] = {"/Trimlet", "/Huewave"};
		for (int tool = 0; tool < 2; tool++) {
			if (positions[tool] == 255)
				continue;
			BNode node((tools + names[tool]).c_str());
			ASSERT_EQ(node.WriteAttr("Position", 'ULNG', 0, &positions[tool], 4), 4);
		}
		EditorSession session(fHost + "/Languages", tools);
		std::vector<std::string> problems;
		session.LoadModules(problems);
		DocumentWindow* window = session.OpenWindow(BRect(10, 10, 400, 300), "menu.c");
		window->Lock();
		BMenu* menu = window->ToolsMenu();
		std::vector<std::string> order;
		std::vector<char> keys;
		for (int32 index = 0; index < menu->CountItems(); index++) {
			order.push_back(menu->ItemAt(index)->Label());
			keys.push_back(menu->ItemAt(index)->Shortcut());
		}
		// Never shown: quitting it stops and deletes its tools, and asks the application to
		// quit, which the fixture's own window refuses to be part of by not existing yet.
		// That quit is waited for, so that it cannot reach the next row's window while that
		// one is still being built.
		window->Quit();
		ASSERT_TRUE(WaitForQuit()) << "the application did not quit after the window";
		EXPECT_EQ(order, row.order);
		std::vector<char> expectedKeys;
		for (const std::string& title : row.order)
			expectedKeys.push_back(title == "Huewave" ? 'F' : 'T');
		EXPECT_EQ(keys, expectedKeys);
	}
}
#endif

#if defined(TRIMLET_IMAGE) && defined(HUEWAVE_IMAGE)
// The main job's session, played by the real program on a page of the test's own.
TEST_F(EditorTest, TheDemonstrationPlaysEveryStep)
{
	std::string path = WriteDocument("page.html", UNTIDY_PAGE);
	ProgramResult result = RunProgram(DEMONSTRATION_PROGRAM, {"--languages", fHost + "/Languages",
	                                                          "--tools", fHost + "/Tools", path});
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(result.output.find("FAILED"), std::string::npos) << result.output;
	EXPECT_NE(result.output.find("Tidy up code: tidy rewrote the page"), std::string::npos)
	        << result.output;
	EXPECT_NE(result.output.find("Huewave's window with them"), std::string::npos) << result.output;
	EXPECT_NE(ReadFile(path), UNTIDY_PAGE) << "the session's save did not reach the file";
	// This process opened no window of its own to end its application.
	fApplication->PostMessage(B_QUIT_REQUESTED);
}
#endif

// Without FILE a person gets an empty untitled window (Save asks for its name); the played
// session still needs a file to work on.
TEST_F(EditorTest, EditAloneOpensAnUntitledWindow)
{
	const char* asanOptions = getenv("ASAN_OPTIONS");
	std::string record = fRoot + "/user";
	ProgramResult result = RunQuillet(
	        {"edit", "--languages", fHost + "/Languages", "--tools", fHost + "/Tools"},
	        {std::string("LD_PRELOAD=") + SCRIPTED_USER_LIBRARY,
	         // The preloaded library comes before the sanitizer's runtime.
	         std::string("ASAN_OPTIONS=") +
	                 (asanOptions != nullptr ? std::string(asanOptions) + ":" : "") +
	                 "verify_asan_link_order=0",
	         std::string("SCRIPTED_USER_ACTION=close-window:") + DocumentWindow::UNTITLED,
	         "SCRIPTED_USER_RECORD=" + record},
	        fRoot);
	EXPECT_EQ(result.exitStatus, 0) << Describe(result);
	EXPECT_EQ(ReadFile(record), "closed") << Describe(result);
	EXPECT_EQ(result.errorOutput.find("which document"), std::string::npos) << Describe(result);

	ProgramResult played = RunProgram(DEMONSTRATION_PROGRAM, {"--languages", fHost + "/Languages"});
	EXPECT_EQ(played.exitStatus, 2) << Describe(played);
	EXPECT_NE(played.errorOutput.find("which document? Give a FILE"), std::string::npos)
	        << Describe(played);
	// This process opened no window of its own to end its application.
	fApplication->PostMessage(B_QUIT_REQUESTED);
}

TEST_F(EditorTest, RefusesWhatItCannotOpenBeforeAnyWindow)
{
	struct Case
	{
		std::vector<std::string> arguments;
		int exitStatus;
		const char* message;
	};
	std::string folder = fRoot + "/a-folder";
	std::filesystem::create_directories(folder);
	const Case cases[] = {
	        {{"edit", "one.c", "two.c"}, 2, "unexpected argument 'two.c'"},
	        {{"edit", "--tools"}, 2, "--tools needs a folder"},
	        {{"edit", "--colour", "x.c"}, 2, "unknown option '--colour'"},
	        // The scripted session is the demonstration program's, not the product's.
	        {{"edit", "--demonstrate", "x.html"}, 2, "unknown option '--demonstrate'"},
	        {{"edit", folder}, 1, "cannot read"},
	};
	for (const Case& row : cases) {
		ProgramResult result = RunQuillet(row.arguments);
		SCOPED_TRACE(Describe(result));
		EXPECT_EQ(result.exitStatus, row.exitStatus);
		EXPECT_NE(result.errorOutput.find(row.message), std::string::npos);
	}
	// This process opened no window of its own to end its application.
	fApplication->PostMessage(B_QUIT_REQUESTED);
}

#if defined(TRIMLET_IMAGE) && defined(HUEWAVE_IMAGE)
// A FIFO with no writer, a link to nothing, a folder and a cut-short image beside the real
// tools: the window opens at once with the two real ones in its menu. Should an open wait on
// the FIFO, a writer released after the bound lets the test end and fail.
TEST_F(EditorTest, OddEntriesInTheToolsFolderLeaveTheRealToolsInTheMenu)
{
	std::string tools = fHost + "/Tools";
	std::string fifo = tools + "/Fifo";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	std::filesystem::create_symlink(fRoot + "/nothing-here", tools + "/Gone");
	std::filesystem::create_directories(tools + "/Folder");
	std::string whole = ReadFile(TRIMLET_IMAGE);
	std::ofstream(tools + "/Cut", std::ios::binary) << whole.substr(0, whole.size() / 2);

	std::mutex lock;
	std::condition_variable opened;
	bool done = false;
	bool released = false;
	std::thread watchdog([&] {
		std::unique_lock<std::mutex> guard(lock);
		if (opened.wait_for(guard, std::chrono::seconds(30), [&] { return done; }))
			return;
		released = true;
		// A reader waiting in open() gets the FIFO once a writer has opened it, and then
		// reads its end once the writer is gone; again for every later open.
		while (!opened.wait_for(guard, std::chrono::milliseconds(100), [&] { return done; })) {
			int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
			if (writer >= 0)
				close(writer);
		}
	});
	Open(WriteDocument("odd.c", "int x;\n"));
	{
		std::lock_guard<std::mutex> guard(lock);
		done = true;
	}
	opened.notify_all();
	watchdog.join();
	EXPECT_FALSE(released) << "the window waited on the FIFO in the tools folder";

	std::vector<std::string> titles = Locked([&] {
		std::vector<std::string> labels;
		BMenu* menu = fWindow->ToolsMenu();
		for (int32 index = 0; index < menu->CountItems(); index++)
			labels.push_back(menu->ItemAt(index)->Label());
		return labels;
	});
	EXPECT_EQ(titles, (std::vector<std::string>{"Huewave", "Tidy up code"}));
}
#endif
