// The editor as a user meets it: the real program on a private X server with a window
// manager, driven by real X input and looked at through real screenshots.
#include "EditorFixture.h"
#include "LineNumberView.h"
#include "SettingsApplication.h"

#include "../../display/ScreenImages.h"
#include "../../display/XSession.h"
#include "ChildProcess.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/Alert.h>
#include <kernel/OS.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

const bigtime_t TIMEOUT = 30000000;

class EditorOnScreen : public testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = testing::TempDir() + "quillet-screen-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fRoot = pattern;
		MakeHostFolder(fRoot);
		ASSERT_EQ(fSession.Start(DISPLAY_TESTS_OPENBOX_RC), B_OK) << "no X server";
	}
	void TearDown() override
	{
		fEditor.Stop();
		std::error_code ignored;
		std::filesystem::remove_all(fRoot, ignored);
	}

	// The X window whose name is title, once X shows it; "" after the bound.
	std::string WaitForWindow(const std::string& title, bool shown = true)
	{
		bigtime_t deadline = system_time() + TIMEOUT;
		for (;;) {
			std::string output;
			bool found = fSession.Run({"xdotool", "search", "--onlyvisible", "--name",
			                           "^" + title + "$"},
			                          &output) == B_OK &&
			             !output.empty();
			if (found == shown)
				return found ? output.substr(0, output.find('\n')) : std::string("gone");
			if (system_time() >= deadline)
				return std::string();
			snooze(50000);
		}
	}
	void Xdo(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> command = {"xdotool"};
		command.insert(command.end(), arguments.begin(), arguments.end());
		EXPECT_EQ(fSession.Run(command), B_OK) << arguments.front();
	}
	// The real editor on the session's screen, with the host folder's settings and private
	// folder.
	status_t StartEditor(const std::string& path)
	{
		std::vector<std::string> environment = fSession.Environment();
		environment.push_back("KIT_DISPLAY=sdl");
		environment.push_back("XDG_CONFIG_HOME=" + fRoot + "/settings");
		environment.push_back("XDG_RUNTIME_DIR=" + fRoot + "/run");
		return fEditor.Start({QUILLET_PROGRAM, "edit", "--languages", fRoot + "/quillet/Languages",
		                      "--tools", fRoot + "/quillet/Tools", path},
		                     environment, false, -1, false);
	}
	// The pixels of the window unlike the headless rendering; the window may still be on
	// its way to the server, so it is looked at again until they match or the bound passes.
	int32 DifferencesFromHeadless(const std::string& window, const PixelImage& expected,
	                              PixelImage* shown)
	{
		int32 differences = -1;
		bigtime_t deadline = system_time() + TIMEOUT;
		do {
			std::string dump;
			if (fSession.Run({"xwd", "-silent", "-id", window}, &dump) == B_OK &&
			    ReadXwd(dump, shown) == B_OK)
				differences = CountDifferences(*shown, expected, 8);
			if (differences == 0)
				break;
			snooze(50000);
		} while (system_time() < deadline);
		return differences;
	}
	// Ctrl+Q with nothing unsaved: the editor ends at once, with 0.
	void QuitEditor()
	{
		Xdo({"key", "ctrl+q"});
		int exitStatus = -1;
		ASSERT_EQ(fEditor.Wait(TIMEOUT, &exitStatus), B_OK) << "the editor did not end";
		EXPECT_EQ(exitStatus, 0);
	}
	// Waits until the window shows a pixel near each colour.
	bool Shows(const std::string& window, const std::vector<rgb_color>& colors, PixelImage* image)
	{
		bigtime_t deadline = system_time() + TIMEOUT;
		for (;;) {
			std::string dump;
			if (fSession.Run({"xwd", "-silent", "-id", window}, &dump) == B_OK &&
			    ReadXwd(dump, image) == B_OK) {
				bool all = true;
				for (rgb_color color : colors)
					all = all && CountNear(*image, color) > 0;
				if (all)
					return true;
			}
			if (system_time() >= deadline)
				return false;
			snooze(50000);
		}
	}
	// Waits until the count of pixels unlike the background passes the test.
	bool InkBecomes(const std::string& window, const std::function<bool(int32)>& test, int32* ink)
	{
		bigtime_t deadline = system_time() + TIMEOUT;
		for (;;) {
			std::string dump;
			PixelImage image;
			if (fSession.Run({"xwd", "-silent", "-id", window}, &dump) == B_OK &&
			    ReadXwd(dump, &image) == B_OK) {
				*ink = TextInk(image);
				if (test(*ink))
					return true;
			}
			if (system_time() >= deadline)
				return false;
			snooze(50000);
		}
	}
	// The pixels unlike the background inside the text view, below the menu bar and inside
	// the scroll bars.
	static int32 TextInk(const PixelImage& image)
	{
		int32 ink = 0;
		// Right of the line numbers, which the text's own ink should not be measured with.
		int32 left = int32(LineNumberView::WidthFor(1)) + 2;
		// Above the scroll bar and the status line under it.
		for (int32 y = 24; y < image.Height() - 40; y++) {
			for (int32 x = left; x < image.Width() - 20; x++) {
				if (!NearRgb(image.ColorAt(x, y), BACKGROUND_COLOR))
					ink++;
			}
		}
		return ink;
	}
	static int32 CountNear(const PixelImage& image, rgb_color color)
	{
		int32 count = 0;
		for (int32 y = 0; y < image.Height(); y++) {
			for (int32 x = 0; x < image.Width(); x++) {
				if (NearRgb(image.ColorAt(x, y), color))
					count++;
			}
		}
		return count;
	}

	std::string fRoot;
	XSession fSession;
	ChildProcess fEditor;
};

} // namespace

TEST_F(EditorOnScreen, ColorsWhatIsTypedRunsBothToolsUndoesAndSavesOnQuit)
{
	std::string path = fRoot + "/screen.c";
	ASSERT_EQ(StartEditor(path), B_OK);
	std::string window = WaitForWindow("screen.c");
	ASSERT_FALSE(window.empty()) << "the editor's window never showed";

	Xdo({"windowactivate", "--sync", window});
	Xdo({"type", "--delay", "20", "int x; // typed on the screen"});
	PixelImage image;
	EXPECT_TRUE(Shows(window, {KEYWORD_COLOR, COMMENT_COLOR, BACKGROUND_COLOR}, &image))
	        << "the keyword, the comment and the background do not show in their colours";
	std::string screenshot = testing::TempDir() + "quillet-editor-on-screen.png";
	EXPECT_EQ(image.WritePng(screenshot.c_str()), B_OK);
	printf("screenshot: %s\n", screenshot.c_str());

	// Trimlet's shortcut: tidy turns the line into a whole page, which shows as far more ink;
	// Undo takes the page back (the saved file below shows that the line came back).
	int32 typedInk = 0;
	ASSERT_TRUE(InkBecomes(
	        window, [](int32 ink) { return ink > 0; }, &typedInk));
	Xdo({"key", "ctrl+t"});
	int32 tidiedInk = 0;
	EXPECT_TRUE(InkBecomes(
	        window, [&](int32 ink) { return ink > typedInk * 2; }, &tidiedInk))
	        << "the page tidy makes does not show: " << tidiedInk << " against " << typedInk;
	Xdo({"key", "ctrl+z"});
	int32 undoneInk = 0;
	EXPECT_TRUE(InkBecomes(
	        window, [&](int32 ink) { return ink * 2 < tidiedInk; }, &undoneInk))
	        << "Undo did not take the page back: " << undoneInk << " against " << tidiedInk;

	// Huewave's shortcut opens its window beside the editor; its F is the editor's Find, so
	// it takes Shift as well.
	Xdo({"key", "ctrl+shift+f"});
	EXPECT_FALSE(WaitForWindow("Huewave").empty()) << "Huewave's window never showed";

	// Quitting with the typed text unsaved asks; Enter presses the default button, Save.
	Xdo({"windowactivate", "--sync", window});
	Xdo({"key", "ctrl+q"});
	std::string alert = WaitForWindow("Unsaved changes");
	ASSERT_FALSE(alert.empty()) << "no question about the unsaved text";
	Xdo({"windowactivate", "--sync", alert});
	Xdo({"key", "Return"});
	int exitStatus = -1;
	ASSERT_EQ(fEditor.Wait(TIMEOUT, &exitStatus), B_OK) << "the editor did not end";
	EXPECT_EQ(exitStatus, 0);
	EXPECT_EQ(EditorTest::ReadFile(path), "int x; // typed on the screen");
	EXPECT_EQ(WaitForWindow("Huewave", false), "gone") << "Huewave outlived the editor";
}

// What the kit's headless display renders of the editor's failure alert, drawn in this
// process by an application of its own.
static status_t
HeadlessAlert(const char* title, const std::string& text, PixelImage* image)
{
	BApplication application("application/x-vnd.quillet-screen-test");
	std::thread loop([&application] { application.Run(); });
	BAlert* alert =
	        new BAlert(title, text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	alert->Go(nullptr);
	BWindow* window = nullptr;
	status_t status = TestDriver::WaitForWindow(title, &window);
	if (status == B_OK)
		status = TestDriver::WaitIdle(window);
	if (status == B_OK)
		status = TestDriver::ReadWindowPixels(window, image);
	TestDriver::AnswerNextAlert(0);
	application.PostMessage(B_QUIT_REQUESTED);
	loop.join();
	return status;
}

TEST_F(EditorOnScreen, FailedCleanUpShowsItsAlertAsTheHeadlessDisplayDoes)
{
	std::string program = fRoot + "/quillet/Support/tidy";
	std::filesystem::remove(program);
	std::ofstream(program) << "#!/bin/sh\nprintf 'half' > \"$3\"; kill -SEGV $$\n";
	std::filesystem::permissions(program, std::filesystem::perms::owner_all);
	std::string path = fRoot + "/page.html";
	std::ofstream(path) << "<p>one<p>two";

	ASSERT_EQ(StartEditor(path), B_OK);
	std::string window = WaitForWindow("page.html");
	ASSERT_FALSE(window.empty()) << "the editor's window never showed";
	Xdo({"windowactivate", "--sync", window});
	Xdo({"key", "ctrl+t"});
	std::string alert = WaitForWindow(DocumentWindow::TOOL_FAILED_ALERT_TITLE);
	ASSERT_FALSE(alert.empty()) << "no alert for the failed clean-up";

	PixelImage expected;
	ASSERT_EQ(HeadlessAlert(DocumentWindow::TOOL_FAILED_ALERT_TITLE,
	                        "Tidy up code did not succeed:\n\nTrimlet: the clean-up program "
	                        "crashed (signal 11, Segmentation fault); the text was left as it was",
	                        &expected),
	          B_OK);
	PixelImage shown;
	int32 differences = DifferencesFromHeadless(alert, expected, &shown);
	EXPECT_EQ(shown.Width(), expected.Width());
	EXPECT_EQ(shown.Height(), expected.Height());
	EXPECT_EQ(differences, 0) << "pixels differ from the headless rendering";
	std::string screenshot = testing::TempDir() + "quillet-tool-failed-on-screen.png";
	EXPECT_EQ(shown.WritePng(screenshot.c_str()), B_OK);
	printf("screenshot: %s\n", screenshot.c_str());

	// Enter answers it; the document was never changed, so quitting asks nothing.
	Xdo({"windowactivate", "--sync", alert});
	Xdo({"key", "Return"});
	EXPECT_EQ(WaitForWindow(DocumentWindow::TOOL_FAILED_ALERT_TITLE, false), "gone");
	Xdo({"windowactivate", "--sync", window});
	QuitEditor();
	EXPECT_EQ(EditorTest::ReadFile(path), "<p>one<p>two");
}

// What the kit's headless display renders of the editor's window on the document, with the
// caret at an offset, drawn in this process by an editor of its own on the same host folder.
static status_t
HeadlessDocument(const std::string& root, const std::string& path, int32 caret, BRect frame,
                 PixelImage* image)
{
	SettingsApplication application(BPoint(frame.right + 20, frame.top));
	std::thread loop([&application] { application.Run(); });
	status_t status;
	{
		EditorSession session(root + "/quillet/Languages", root + "/quillet/Tools");
		std::vector<std::string> problems;
		session.LoadModules(problems);
		DocumentWindow* window = session.OpenWindow(frame, path.c_str());
		window->Show();
		TestDriver::ActivateWindow(window);
		status = TestDriver::WaitIdle(window);
		window->Lock();
		window->TextView()->Select(caret, caret);
		window->Unlock();
		if (status == B_OK)
			status = TestDriver::WaitIdle(window);
		if (status == B_OK)
			status = TestDriver::ReadWindowPixels(window, image);
		// The last window's end ends the application.
		window->Lock();
		window->Quit();
		loop.join();
	}
	return status;
}

TEST_F(EditorOnScreen, OpensWithThePanelFindsReplacesGoesToALineAndSaves)
{
	const std::string text = "int total = 0;\nint count = 1;\nwhile (count) { count--; }\n";
	std::string path = fRoot + "/day.c";
	std::ofstream(path) << text;
	ASSERT_EQ(StartEditor(fRoot + "/scratch.c"), B_OK);
	std::string scratch = WaitForWindow("scratch.c");
	ASSERT_FALSE(scratch.empty()) << "the editor's window never showed";

	// The panel starts in the document's folder: the name alone opens the file beside it,
	// in a window of its own.
	Xdo({"windowactivate", "--sync", scratch});
	Xdo({"key", "ctrl+o"});
	std::string panel = WaitForWindow("Open");
	ASSERT_FALSE(panel.empty()) << "no file panel";
	Xdo({"windowactivate", "--sync", panel});
	Xdo({"type", "--delay", "20", "day.c"});
	Xdo({"key", "Return"});
	std::string window = WaitForWindow("day.c");
	ASSERT_FALSE(window.empty()) << "the document opened with the panel never showed";
	Xdo({"windowactivate", "--sync", window});

	// Find as typed, the next with Enter; then the replacement takes the match found and the
	// one after it. "counter" is longer, so no line drawn on the way was wider than the last.
	Xdo({"key", "ctrl+f"});
	Xdo({"type", "--delay", "20", "count"});
	Xdo({"key", "Return"});
	Xdo({"key", "Escape"});
	Xdo({"key", "ctrl+h"});
	Xdo({"key", "Tab"});
	Xdo({"type", "--delay", "20", "counter"});
	Xdo({"key", "Return"});
	Xdo({"key", "Return"});
	Xdo({"key", "Escape"});
	Xdo({"key", "ctrl+l"});
	Xdo({"type", "--delay", "20", "3"});
	Xdo({"key", "Return"});
	Xdo({"key", "ctrl+s"});
	const std::string saved = "int total = 0;\nint count = 1;\nwhile (counter) { counter--; }\n";
	bigtime_t deadline = system_time() + TIMEOUT;
	while (EditorTest::ReadFile(path) != saved && system_time() < deadline)
		snooze(50000);
	EXPECT_EQ(EditorTest::ReadFile(path), saved);

	// The screen shows what the headless display renders of the saved document with the
	// caret at the start of line 3.
	PixelImage expected;
	ASSERT_EQ(HeadlessDocument(fRoot, path, int32(saved.find("while")), BRect(0, 0, 679, 519),
	                           &expected),
	          B_OK);
	PixelImage shown;
	int32 differences = DifferencesFromHeadless(window, expected, &shown);
	std::string screenshot = testing::TempDir() + "quillet-day-on-screen.png";
	EXPECT_EQ(shown.WritePng(screenshot.c_str()), B_OK);
	std::string rendering = testing::TempDir() + "quillet-day-headless.png";
	EXPECT_EQ(expected.WritePng(rendering.c_str()), B_OK);
	printf("screenshot: %s, headless: %s\n", screenshot.c_str(), rendering.c_str());
	EXPECT_EQ(shown.Width(), expected.Width());
	EXPECT_EQ(shown.Height(), expected.Height());
	EXPECT_EQ(differences, 0) << "pixels differ from the headless rendering";

	// Nothing is unsaved: Quit closes both windows without a question.
	QuitEditor();
	EXPECT_FALSE(std::filesystem::exists(fRoot + "/scratch.c"));
}

// Keywords typed below a line that ends in a comment show in their colour at once: the screen
// after typing is what the headless display renders of the saved text.
TEST_F(EditorOnScreen, KeywordsTypedBelowACommentShowAsTheHeadlessDisplayRendersThem)
{
	std::string path = fRoot + "/typed.c";
	ASSERT_EQ(StartEditor(path), B_OK);
	std::string window = WaitForWindow("typed.c");
	ASSERT_FALSE(window.empty()) << "the editor's window never showed";
	Xdo({"windowactivate", "--sync", window});
	Xdo({"type", "--delay", "20", "int x; // note"});
	Xdo({"key", "Return"});
	Xdo({"type", "--delay", "20", "while (1) { return NULL; }"});
	Xdo({"key", "ctrl+s"});
	const std::string saved = "int x; // note\nwhile (1) { return NULL; }";
	bigtime_t deadline = system_time() + TIMEOUT;
	while (EditorTest::ReadFile(path) != saved && system_time() < deadline)
		snooze(50000);
	ASSERT_EQ(EditorTest::ReadFile(path), saved);

	PixelImage expected;
	ASSERT_EQ(HeadlessDocument(fRoot, path, int32(saved.size()), BRect(0, 0, 679, 519), &expected),
	          B_OK);
	PixelImage shown;
	int32 differences = DifferencesFromHeadless(window, expected, &shown);
	std::string screenshot = testing::TempDir() + "quillet-typed-keywords-on-screen.png";
	EXPECT_EQ(shown.WritePng(screenshot.c_str()), B_OK);
	printf("screenshot: %s\n", screenshot.c_str());
	EXPECT_EQ(differences, 0) << "pixels differ from the headless rendering";

	QuitEditor();
}

TEST_F(EditorOnScreen, WordsTheWholeParseMissesAreColouredOnOpening)
{
	// The whole parse steps over both tags here; only the words offered after it colour them.
	std::string path = fRoot + "/tags.html";
	const std::string page = "<HTML>\n<HEAD>\n";
	{
		std::ofstream file(path, std::ios::binary);
		file << page;
	}
	ASSERT_EQ(StartEditor(path), B_OK);
	std::string window = WaitForWindow("tags.html");
	ASSERT_FALSE(window.empty()) << "the editor's window never showed";

	PixelImage shown;
	EXPECT_TRUE(Shows(window, {KEYWORD_COLOR}, &shown)) << "no keyword shows its colour";
	PixelImage expected;
	ASSERT_EQ(HeadlessDocument(fRoot, path, 0, BRect(0, 0, 679, 519), &expected), B_OK);
	int32 differences = DifferencesFromHeadless(window, expected, &shown);
	std::string screenshot = testing::TempDir() + "quillet-missed-words-on-screen.png";
	EXPECT_EQ(shown.WritePng(screenshot.c_str()), B_OK);
	printf("screenshot: %s\n", screenshot.c_str());
	EXPECT_EQ(differences, 0) << "pixels differ from the headless rendering";

	QuitEditor();
}
