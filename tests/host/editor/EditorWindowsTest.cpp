// Several documents at once, each in its own window with its own colorer and tools; New,
// Open of a missing file, Save As over another file, and the keys the tools get.
#include "EditorFixture.h"

#include "FindBar.h"
#include "LineNumberView.h"

#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>

#include <cstring>
#include <filesystem>

namespace {

// Neither page holds a DOCTYPE, so finding one in the text or on disk later shows that the tool
// ran. The words "first" and "second" tell which page a window shows.
const char* const FIRST_PAGE = "<html><head><title>one</title></head><body><p>first<p>x</body>";
const char* const SECOND_PAGE = "<html><head><title>two</title></head><body><b>second</body>";

} // namespace

#ifdef TRIMLET_IMAGE
// Built only when TRIMLET_IMAGE is defined. The test points fWindow at one window after the other,
// because the fixture's helpers work on whichever window it names.
TEST_F(EditorTest, TwoWindowsEachRunTheirOwnToolAndQuitAsksForTheUnsavedOne)
{
	std::string firstPath = WriteDocument("first.html", FIRST_PAGE);
	std::string secondPath = WriteDocument("second.html", SECOND_PAGE);
	Open(firstPath);
	// Open replaces fWindow, so each pointer is kept before the next document is opened.
	DocumentWindow* first = fWindow;
	Open(secondPath);
	DocumentWindow* second = fWindow;
	ASSERT_NE(first, second);

	// The tool of each window works on that window's document only.
	struct Run
	{
		const char* name;
		DocumentWindow* window;
		const char* path;
		const char* mark;
	};
	// The second window must go first: its pass ends by checking that the first page is still as
	// written, which no longer holds once the first window has been tidied.
	const Run runs[] = {
	        {"second", second, "", "second"},
	        {"first", first, "", "first"},
	};
	for (const Run& run : runs) {
		SCOPED_TRACE(run.name);
		fWindow = run.window;
		TestDriver::ActivateWindow(fWindow);
		ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"Tools", "Tidy up code"}), B_OK);
		Idle();
		std::string text = Text();
		EXPECT_NE(text.find("<!DOCTYPE"), std::string::npos) << text;
		EXPECT_NE(text.find(run.mark), std::string::npos) << text;
		std::string path = fWindow == first ? firstPath : secondPath;
		std::vector<rgb_color> expected = ExpectedColors(text, path.c_str());
		std::vector<rgb_color> got = ByteColors();
		int32 difference = FirstDifference(got, expected);
		// A difference of -1 means that the colours agree. The message after the check is
		// evaluated only on failure, so -1 is not used as an index when the check passes.
		EXPECT_EQ(difference, -1) << "byte " << difference << ": got " << ColorText(got[difference])
		                          << ", the walk gives " << ColorText(expected[difference]);
		if (run.window == second) {
			fWindow = first;
			EXPECT_EQ(Text(), FIRST_PAGE) << "the second window's tool reached the first";
		}
	}

	// The second is saved; File > Quit closes it and asks about the first only.
	fWindow = second;
	TestDriver::ActivateWindow(second);
	// Saving leaves the first document as the only modified one, so a single answer below is
	// enough for Quit to finish.
	TestDriver::PressKey('s', B_COMMAND_KEY);
	Idle();
	ASSERT_FALSE(Locked([&] { return second->IsModified(); }));
	ASSERT_EQ(TestDriver::ChooseMenuItem(second, {"File", "Quit"}), B_OK);
	AlertRecord record;
	// Button 1 discards the changes: first.html must still hold its original text at the end,
	// while the saved second.html has the DOCTYPE.
	ASSERT_EQ(TestDriver::AnswerNextAlert(1, &record), B_OK);
	EXPECT_EQ(record.title, "Unsaved changes");
	EXPECT_NE(record.text.find("first.html"), std::string::npos) << record.text;
	EXPECT_TRUE(WaitForQuit()) << "the editor did not end after both windows";
	// The window has ended with the editor, so the pointer is cleared before anything can follow
	// it.
	fWindow = nullptr;
	EXPECT_EQ(ReadFile(firstPath), FIRST_PAGE) << "the discarded tidy was saved";
	EXPECT_NE(ReadFile(secondPath).find("<!DOCTYPE"), std::string::npos);
}
#endif

TEST_F(EditorTest, NewOpensAnUntitledWindowThatOpenThenFills)
{
	std::string path = WriteDocument("later.c", "int later;\n");
	// This document only provides a window to receive the key; the file to be opened later is
	// already on disk but not shown.
	Open(WriteDocument("start.c", "int start;\n"));
	TestDriver::PressKey('n', B_COMMAND_KEY);
	DocumentWindow* untitled = WaitForDocument("Untitled");
	ASSERT_NE(untitled, nullptr) << "Ctrl+N opened no window";
	fWindow = untitled;
	EXPECT_EQ(Text(), "");

	// An untouched new window takes the document opened from it.
	AnswerPathPrompt("Open...", "Open", path);
	// An ASSERT that fails inside a helper returns from that helper only, so the test has to look
	// for the failure and stop by itself.
	ASSERT_FALSE(HasFatalFailure());
	Idle();
	EXPECT_EQ(Text(), "int later;\n");
	EXPECT_STREQ(Locked([&] { return fWindow->Title(); }), "later.c");
	// Byte 0 is the "i" of "int". A keyword colour there shows that the colouring followed the new
	// name, although the window began without one.
	EXPECT_TRUE(SameRgb(ByteColors()[0], KEYWORD_COLOR)) << "not coloured as C";

	// Open Recent lists it first.
	BMenu* recent = Locked([&] {
		return fWindow->KeyMenuBar()->SubmenuAt(0)->FindItem("Open Recent")->Submenu();
	});
	ASSERT_NE(recent, nullptr);
	// The label belongs to the menu item, so it is copied into a string while the lock is held.
	std::string firstRecent = Locked([&] { return std::string(recent->ItemAt(0)->Label()); });
	EXPECT_EQ(firstRecent, path);
}

TEST_F(EditorTest, OpeningAMissingFileSaysSoAndOffersToCreateIt)
{
	Open(WriteDocument("here.c", "int here;\n"));
	std::string missing = fRoot + "/missing.c";
	struct Case
	{
		const char* name;
		int32 button;
		bool opens;
	};
	// Cancel has to come first: after Create a window titled missing.c exists, and the check that
	// nothing opened would find it.
	const Case cases[] = {
	        {"Cancel opens nothing", 0, false},
	        {"Create opens a new document", 1, true},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		AnswerPathPrompt("Open...", "Open", missing);
		ASSERT_FALSE(HasFatalFailure());
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(row.button, &record), B_OK);
		EXPECT_EQ(record.title, "No such file");
		EXPECT_NE(record.text.find("missing.c does not exist"), std::string::npos) << record.text;
		EXPECT_EQ(record.buttons, (std::vector<std::string>{"Cancel", "Create"}));
		Idle();
		BWindow* created = nullptr;
		// Where a window is expected the wait may be long, as it ends once the window shows. Where
		// none is expected the whole limit has to pass, so it is kept short.
		status_t shown =
		        TestDriver::WaitForWindow("missing.c", &created, row.opens ? 5000000 : 300000);
		EXPECT_EQ(shown == B_OK, row.opens);
	}
	// This holds after the Create row as well: the new document lives only in its window until it
	// is saved.
	EXPECT_FALSE(std::filesystem::exists(missing)) << "created before it was saved";
}

TEST_F(EditorTest, SaveAsAsksBeforeReplacingAnotherFile)
{
	std::string other = WriteDocument("other.c", "keep me");
	Open(WriteDocument("mine.c", "mine"));
	struct Case
	{
		const char* name;
		int32 button;
		// What other.c must hold on disk after the answer. The two files start with different
		// text, so this tells whether the write took place.
		const char* left;
	};
	// Cancel runs while other.c still has its own text; after Replace there would be nothing left
	// to keep.
	const Case cases[] = {
	        {"Cancel keeps the other file", 0, "keep me"},
	        {"Replace writes over it", 1, "mine"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		AnswerPathPrompt("Save As...", "Save As", other);
		ASSERT_FALSE(HasFatalFailure());
		AlertRecord record;
		ASSERT_EQ(TestDriver::AnswerNextAlert(row.button, &record), B_OK);
		EXPECT_EQ(record.title, "Replace file");
		EXPECT_NE(record.text.find("other.c already exists"), std::string::npos) << record.text;
		Idle();
		EXPECT_EQ(ReadFile(other), row.left);
	}
	EXPECT_STREQ(Locked([&] { return fWindow->Title(); }), "other.c");
}

TEST_F(EditorTest, OpeningADocumentAlreadyOpenBringsItsWindowInsteadOfASecond)
{
	std::string path = WriteDocument("once.c", "int a;");
	std::string other = WriteDocument("other.c", "int b;");
	std::filesystem::create_directory(fRoot + "/sub");
	// The link has another name and directory than its target, so comparing the typed paths as
	// text could not match it to once.c. The sub directory also has to exist for the ".." row to
	// resolve.
	std::filesystem::create_symlink(path, fRoot + "/sub/link.c");
	Open(path);
	DocumentWindow* first = fWindow;
	TestDriver::PressKey(B_END);
	// Text that is not on disk marks this window's copy: a reload of the file would show "int a;"
	// without " unsaved".
	TestDriver::TypeText(" unsaved");
	Idle();
	// From another window, as a user who has several open would.
	Open(other);
	struct Case
	{
		const char* name;
		std::string typed;
	};
	const Case cases[] = {
	        {"ItsOwnPath", path},
	        {"ThroughDotDot", fRoot + "/sub/../once.c"},
	        {"ThroughALink", fRoot + "/sub/link.c"},
	};
	DocumentWindow* second = fWindow;
	// IsActive is read under the lock of the window being asked about, which need not be the one
	// in fWindow.
	auto active = [](BWindow* window) {
		window->Lock();
		bool isActive = window->IsActive();
		window->Unlock();
		return isActive;
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// The pass before left the first window in front. Without going back to the second, the
		// wait below could succeed before the path was even handled.
		fWindow = second;
		TestDriver::ActivateWindow(second);
		AnswerPathPrompt("Open...", "Open", row.typed);
		ASSERT_FALSE(HasFatalFailure());
		EXPECT_EQ(TestDriver::WaitFor([&] { return active(first); }), B_OK)
		        << "the document's window did not come to the front";
		fWindow = first;
		Idle();
		// The two are once.c and other.c; a third would be a duplicate.
		EXPECT_EQ(fSession->Windows().size(), 2u) << "a second window for the same file";
		EXPECT_EQ(Text(), "int a; unsaved");
	}
}

// An untouched new window takes a document opened from it, but not one that another window
// shows already: that window comes to the front and the new one stays empty.
TEST_F(EditorTest, AnUntitledWindowLeavesADocumentAlreadyOpenToItsWindow)
{
	std::string path = WriteDocument("shown.c", "int a;");
	Open(path);
	DocumentWindow* first = fWindow;
	TestDriver::PressKey(B_END);
	TestDriver::TypeText(" unsaved");
	Idle();
	TestDriver::PressKey('n', B_COMMAND_KEY);
	DocumentWindow* untitled = WaitForDocument("Untitled");
	ASSERT_NE(untitled, nullptr) << "Ctrl+N opened no window";
	// From here the helpers work on the untitled window, so the path is entered from it and the
	// later check for empty text reads it.
	fWindow = untitled;

	AnswerPathPrompt("Open...", "Open", path);
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(TestDriver::WaitFor([&] {
		          first->Lock();
		          bool isActive = first->IsActive();
		          first->Unlock();
		          return isActive;
	          }),
	          B_OK)
	        << "the document's window did not come to the front";
	Idle();
	EXPECT_EQ(Text(), "") << "the untitled window took the document as well";
	EXPECT_STREQ(Locked([&] { return fWindow->Title(); }), "Untitled");
	fWindow = first;
	EXPECT_EQ(Text(), "int a; unsaved");
	// One window for shown.c and the untitled one, which must neither close nor multiply.
	EXPECT_EQ(fSession->Windows().size(), 2u);
}

TEST_F(EditorTest, EscapeAndTheCloseButtonOfAQuestionCancelIt)
{
	std::string other = WriteDocument("other.c", "keep me");
	std::string mine = WriteDocument("mine.c", "mine");
	Open(mine);
	TestDriver::PressKey(B_END);
	TestDriver::TypeText(" more");
	Idle();
	struct Case
	{
		const char* name;
		const char* title;
		// True answers with the Escape key, false with the question's own close button.
		bool escape;
	};
	const Case cases[] = {
	        {"EscapeOnReplace", "Replace file", true},
	        {"CloseButtonOnReplace", "Replace file", false},
	        {"EscapeOnUnsaved", "Unsaved changes", true},
	        {"CloseButtonOnUnsaved", "Unsaved changes", false},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		// The title also selects how the question is raised: Save As over an existing file, or
		// closing the window while it has unsaved text.
		if (std::strcmp(row.title, "Replace file") == 0) {
			AnswerPathPrompt("Save As...", "Save As", other);
			ASSERT_FALSE(HasFatalFailure());
		} else {
			TestDriver::PressCloseBox(fWindow);
		}
		BWindow* alert = nullptr;
		// The window can be found by title while it is still hidden, so the wait also asks for it
		// to be visible. It is then activated so that Escape goes to the question and not to the
		// document.
		ASSERT_EQ(TestDriver::WaitFor([&] {
			          alert = TestDriver::FindWindow(row.title);
			          return alert != nullptr && !alert->IsHidden();
		          }),
		          B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(alert), B_OK);
		TestDriver::ActivateWindow(alert);
		if (row.escape)
			TestDriver::PressKey(B_ESCAPE);
		else
			TestDriver::PressCloseBox(alert);
		EXPECT_EQ(TestDriver::WaitFor([&] { return TestDriver::FindWindow(row.title) == nullptr; }),
		          B_OK)
		        << "the question is still open";
		Idle();
		// Nothing may have changed after any row: both files are as written and the star still
		// marks unsaved text. The next row relies on this same state.
		EXPECT_EQ(ReadFile(other), "keep me");
		EXPECT_EQ(ReadFile(mine), "mine");
		EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));
		EXPECT_STREQ(Locked([&] { return fWindow->Title(); }), "*mine.c");
	}
}

#ifdef HUEWAVE_IMAGE
TEST_F(EditorTest, TheEditorsKeysWinAndATakenToolKeyGetsShift)
{
	Open(WriteDocument("keys.c", "int a;\n"));
	std::string huewaveKey = Locked([&] {
		BMenuItem* item = fWindow->ToolsMenu()->FindItem("Huewave");
		return item != nullptr ? item->ShortcutText() : std::string("<none>");
	});
	EXPECT_EQ(huewaveKey, "Ctrl+Shift+F");

	// The plain key must reach Find and leave the tool closed; the same letter with Shift must
	// then open the tool.
	TestDriver::PressKey('f', B_COMMAND_KEY);
	Idle();
	EXPECT_FALSE(Locked([&] { return fWindow->Finder()->IsHidden(); })) << "Ctrl+F is not Find";
	EXPECT_EQ(TestDriver::FindWindow("Huewave"), nullptr) << "Ctrl+F opened Huewave";
	TestDriver::PressKey(B_ESCAPE);
	Idle();
	TestDriver::PressKey('f', B_COMMAND_KEY | B_SHIFT_KEY);
	BWindow* huewave = nullptr;
	EXPECT_EQ(TestDriver::WaitForWindow("Huewave", &huewave), B_OK) << "Ctrl+Shift+F";
}
#endif

TEST_F(EditorTest, TheGutterNumbersTheLinesAndTheViewMenuHidesIt)
{
	std::string text;
	// Thirty lines are meant to be taller than the view, so that jumping to the end scrolls; the
	// check on top below confirms it.
	for (int line = 1; line <= 30; line++)
		text += "int line" + std::to_string(line) + ";\n";
	Open(WriteDocument("gutter.c", text));
	LineNumberView* gutter = Locked([&] { return fWindow->LineNumbers(); });
	BRect textFrame = Locked([&] { return fWindow->TextView()->Parent()->Frame(); });
	BRect gutterFrame = Locked([&] { return gutter->Frame(); });
	EXPECT_FALSE(Locked([&] { return gutter->IsHidden(); })) << "hidden by default";
	EXPECT_GT(textFrame.left, gutterFrame.right);

	// Numbers are grey ink on the gutter, the first line's level with the first text line.
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(gutter, &image), B_OK);
	float lineHeight = Locked([&] { return fWindow->TextView()->LineHeight(0); });
	// The area stops two pixels short of the gutter's right side, so that anything drawn at the
	// edge does not count as a number. With a width of 40 it covers x from 0 to 38.
	BRect firstLine(0, 0, gutterFrame.Width() - 2, lineHeight + 1);
	// Counts dark pixels, taking red below 200 as ink; grey has equal parts, so one channel is
	// enough. BRect edges are inclusive, hence <= in both loops.
	auto ink = [&](BRect area) {
		int32 count = 0;
		for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
			for (int32 x = int32(area.left); x <= int32(area.right); x++) {
				rgb_color color = image.ColorAt(x, y);
				if (color.red < 200)
					count++;
			}
		}
		return count;
	};
	EXPECT_GT(ink(firstLine), 0) << "no number beside the first line";

	// Scrolled to the end, the gutter follows with other numbers.
	PixelImage before = image;
	TestDriver::PressKey(B_END, B_COMMAND_KEY);
	Idle();
	float top = Locked([&] { return fWindow->TextView()->Bounds().top; });
	EXPECT_GT(top, 0) << "the text did not scroll";
	ASSERT_EQ(TestDriver::ReadViewPixels(gutter, &image), B_OK);
	bool same = true;
	for (int32 y = 0; y < image.Height() && same; y++) {
		for (int32 x = 0; x < image.Width() && same; x++)
			same = image.PixelAt(x, y) == before.PixelAt(x, y);
	}
	EXPECT_FALSE(same) << "the gutter did not follow the scrolled text";

	ASSERT_EQ(TestDriver::ChooseMenuItem(fWindow, {"View", "Line Numbers"}), B_OK);
	Idle();
	EXPECT_TRUE(Locked([&] { return gutter->IsHidden(); }));
	// With the gutter hidden, the text moves left into its room.
	EXPECT_EQ(Locked([&] { return fWindow->TextView()->Parent()->Frame().left; }), 0);
	EXPECT_FALSE(Locked([&] {
		return fWindow->KeyMenuBar()->SubmenuAt(2)->FindItem("Line Numbers")->IsMarked();
	}));
}

TEST_F(EditorTest, SavingAnUntitledDocumentOnCloseAsksForItsNameFirst)
{
	Open(WriteDocument("first.c", ""));
	TestDriver::PressKey('n', B_COMMAND_KEY);
	fWindow = WaitForDocument("Untitled");
	ASSERT_NE(fWindow, nullptr);
	TestDriver::TypeText("int x;");
	Idle();
	EXPECT_STREQ(Locked([&] { return fWindow->Title(); }), "*Untitled");

	// Save in the question opens the panel; cancelling it keeps the window and its changes.
	TestDriver::PressCloseBox(fWindow);
	// Button 2 is the one that saves. An untitled document has no path yet, so the name panel must
	// follow.
	ASSERT_EQ(TestDriver::AnswerNextAlert(2), B_OK);
	BWindow* panel = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Save As", &panel), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(panel), B_OK);
	BView* cancel = Locked([&] { return panel->FindView("cancel"); });
	TestDriver::ClickView(cancel);
	ASSERT_TRUE(WindowGone(panel));
	Idle();
	EXPECT_TRUE(Locked([&] { return fWindow->IsModified(); }));

	// A later Save As saves and keeps the window: the cancelled close is not remembered.
	std::string path = fRoot + "/named.c";
	AnswerPathPrompt("Save As...", "Save As", path);
	ASSERT_FALSE(HasFatalFailure());
	Idle();
	EXPECT_EQ(ReadFile(path), "int x;");
	EXPECT_EQ(TestDriver::FindWindow("named.c"), fWindow) << "the window closed after saving";
	EXPECT_TRUE(SameRgb(ByteColors()[0], KEYWORD_COLOR)) << "named .c, it is coloured as C";

	// Asked again with a name chosen in the panel, the window saves and closes.
	TestDriver::TypeText(" int y;");
	Idle();
	TestDriver::PressCloseBox(fWindow);
	// The document has a path by now, so the same answer writes the file without a panel and the
	// window goes.
	ASSERT_EQ(TestDriver::AnswerNextAlert(2), B_OK);
	ASSERT_TRUE(WindowGone(fWindow));
	// The window no longer exists, so only the file is checked from here on.
	fWindow = nullptr;
	EXPECT_EQ(ReadFile(path), "int x; int y;");
}
