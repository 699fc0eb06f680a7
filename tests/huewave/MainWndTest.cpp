// The main window: its first state, its menus, closing, resizing, the preview page, the
// help page's alert and the clipboard, driven through the menus as a user drives them.
#include "MainWnd.h"
#include "AppTestSupport.h"
#include "ColorPickerWnd.h"
#include "ColorTextView.h"
#include "GradientGenerator.h"
#include "HuewaveFixture.h"
#include "PreviewPage.h"

#include <app/AppDefs.h>
#include <app/Clipboard.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/ScrollView.h>
#include <interface/TextView.h>
#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives a real main window through menu choices, key presses and its close box, then reads the
// result from its views, the clipboard, the page on disk or the next alert. Each test gets its
// window from MakeMainWindow and waits with Idle or WaitFor before it looks, because the window
// handles input on its own thread. View state is read inside Locked. Expected HTML comes from
// Fragment, so these tests check how the window uses the generator and not the colour arithmetic
// itself.
const char* const INITIAL_TEXT = "Enter your text here!";

// Red to blue are the colours a new window is expected to start with, so the result matches its
// HTML view as long as no colour has been changed.
std::string
Fragment(const std::string& text, gradient_spaces spaces = GRADIENT_SPACE_AS_LINE_FEED)
{
	gradient_result result;
	GenerateGradient(text.data(), text.size(), {255, 0, 0, 0}, {0, 0, 255, 0}, spaces, result);
	return result.fragment;
}

// The folder of the running program, where the window finds its help page.
std::string
ProgramFolder()
{
	char path[4096];
	// readlink adds no terminating zero, so the string below is built from the returned length.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return ".";
	std::string folder(path, size_t(length));
	// Cuts from the last slash on: "/build/tests/run" becomes "/build/tests", without a trailing
	// slash, which is why callers add "/Help.html" with its own.
	return folder.substr(0, folder.rfind('/'));
}

class MainWndTest : public HuewaveTest
{
protected:
	BMenuBar* MenuBar(CMainWnd* window)
	{
		return Locked(window, [&] { return static_cast<BMenuBar*>(window->FindView("Menubar")); });
	}
	bool PickerHidden(CColorPickerWnd* picker) { return picker->IsHidden(); }
};

TEST_F(MainWndTest, FirstShowsTheInitialTextSelectedAndItsFragment)
{
	CMainWnd* window = MakeMainWindow();
	EXPECT_EQ(InputText(window), INITIAL_TEXT);
	EXPECT_EQ(Html(window), Fragment(INITIAL_TEXT));
	Locked(window, [&] {
		EXPECT_STREQ(window->Title(), "Huewave");
		EXPECT_EQ(window->Type(), B_DOCUMENT_WINDOW);
		// 400 by 250 (both edges included), centred on the 1024 by 768 screen: (311.5,
		// 258.5) to (711.5, 508.5), which the kit places on whole pixels.
		EXPECT_EQ(window->Frame(), BRect(312, 259, 712, 509));
		CColorTextView* input = window->ColorView();
		EXPECT_EQ(window->CurrentFocus(), input);
		int32 start, end;
		// The whole text is expected to be selected, 0 to 21. Other tests rely on this when they
		// type straight away and so replace the initial text.
		input->GetSelection(&start, &end);
		EXPECT_EQ(start, 0);
		EXPECT_EQ(end, int32(strlen(INITIAL_TEXT)));
		EXPECT_TRUE(SameRgb(input->fStartColor, rgb_color{255, 0, 0, 0}));
		EXPECT_TRUE(SameRgb(input->fEndColor, rgb_color{0, 0, 255, 0}));
		EXPECT_EQ(rgb_color(input->fStartColor).alpha, 0);
		EXPECT_TRUE(input->fWrapAfterSpace);
		EXPECT_TRUE(window->WrapItem()->IsMarked());

		// The input view sits under the menu bar, the HTML view below its scroll bar.
		BRect menu = window->FindView("Menubar")->Bounds();
		BView* colorScroll = window->FindView("ScrollViewColor");
		BView* htmlScroll = window->FindView("ScrollViewHtml");
		// A failed ASSERT in here leaves the lambda, not the test. Locked still releases the
		// window, and the picker checks after it still run.
		ASSERT_NE(colorScroll, nullptr);
		ASSERT_NE(htmlScroll, nullptr);
		EXPECT_EQ(static_cast<BScrollView*>(colorScroll)->Target(), input);
		EXPECT_EQ(static_cast<BScrollView*>(htmlScroll)->Target(), window->HtmlView());
		EXPECT_EQ(input->Frame().Height(), 44);
		EXPECT_FALSE(window->HtmlView()->IsEditable());
		BRect html = window->HtmlView()->Frame();
		EXPECT_EQ(html.Width(), menu.right - 14);
		// The window's bottom edge is 250, so the expected height is 250 - 14 - (menu.bottom +
		// 64), or 172 less the menu bar's bottom. It is computed from the bar because the bar's
		// height is not fixed here.
		EXPECT_EQ(html.Height(), window->Bounds().bottom - 14 - (menu.bottom + 64));
		// Moving the frame to the origin turns it into the view's own coordinates, in which the
		// text rectangle is given.
		EXPECT_EQ(window->HtmlView()->TextRect(), html.OffsetToCopy(0, 0));
	});
	EXPECT_TRUE(window->StartPicker()->IsHidden());
	EXPECT_TRUE(window->EndPicker()->IsHidden());
}

TEST_F(MainWndTest, MenusHoldTheirItemsShortcutsAndTargets)
{
	CMainWnd* window = MakeMainWindow();
	// One expected menu entry. toApplication tells whether the choice must go to the application
	// object or stay with the window.
	struct Item
	{
		const char* label; // null for a separator
		uint32 what;
		char shortcut;
		bool toApplication;
	};
	struct Menu
	{
		const char* title;
		std::vector<Item> items;
	};
	const Menu menus[] = {
	        {"File",
	         {{"Preview in browser...", 'BROW', 'P', false},
	          {nullptr, 0, 0, false},
	          {"Help...", 'HELP', 'H', false},
	          {"About...", B_ABOUT_REQUESTED, 'A', true},
	          {nullptr, 0, 0, false},
	          {"Quit", B_QUIT_REQUESTED, 'Q', true}}},
	        {"Edit",
	         {{"Edit start color...", 'CRST', 'S', false},
	          {"Edit end color...", 'CREN', 'E', false},
	          {nullptr, 0, 0, false},
	          {"Copy HTML-Sourcecode", 'COPY', 'C', false},
	          {nullptr, 0, 0, false},
	          {"Wrap line after space?", 'WRAP', 'W', false}}},
	};
	BMenuBar* bar = MenuBar(window);
	Locked(window, [&] {
		ASSERT_EQ(bar->CountItems(), 2);
		for (int32 menuIndex = 0; menuIndex < 2; menuIndex++) {
			const Menu& expected = menus[menuIndex];
			BMenu* menu = bar->SubmenuAt(menuIndex);
			ASSERT_NE(menu, nullptr);
			EXPECT_STREQ(menu->Name(), expected.title);
			// Equal counts keep ItemAt within the menu in the loop below.
			ASSERT_EQ(menu->CountItems(), int32(expected.items.size())) << expected.title;
			for (size_t index = 0; index < expected.items.size(); index++) {
				const Item& row = expected.items[index];
				BMenuItem* item = menu->ItemAt(int32(index));
				if (row.label == nullptr) {
					// A separator is recognised by its missing message.
					EXPECT_EQ(item->Message(), nullptr) << expected.title << " " << index;
					continue;
				}
				EXPECT_STREQ(item->Label(), row.label);
				ASSERT_NE(item->Message(), nullptr) << row.label;
				EXPECT_EQ(item->Message()->what, row.what) << row.label;
				uint32 modifiers = 0;
				EXPECT_EQ(item->Shortcut(&modifiers), row.shortcut) << row.label;
				BLooper* looper = nullptr;
				// Target fills in the looper that receives the message. About and Quit must name
				// be_app explicitly, while the other items may have no target of their own or
				// point at this window.
				item->Target(&looper);
				if (row.toApplication)
					EXPECT_EQ(looper, be_app) << row.label;
				else
					EXPECT_TRUE(looper == nullptr || looper == window) << row.label;
			}
		}
	});
}

TEST_F(MainWndTest, AboutAndQuitReachTheRunningApplication)
{
	CMainWnd* window = MakeMainWindow();
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "About..."}), B_OK);
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Quit"}), B_OK);
	// The choices reach the application on its own thread, so the test waits for two entries. The
	// comparison then covers the whole list, including its order, and fails on any further entry
	// recorded by then.
	ASSERT_EQ(TestDriver::WaitFor([&] { return fApp->Seen().size() >= 2; }), B_OK);
	EXPECT_EQ(fApp->Seen(), (std::vector<uint32>{B_ABOUT_REQUESTED, B_QUIT_REQUESTED}));
	// The window has nothing to do with either.
	EXPECT_FALSE(window->IsHidden());
}

TEST_F(MainWndTest, WrapTogglesItsMarkAndOnlyTheSeparators)
{
	CMainWnd* window = MakeMainWindow();
	const std::string wrapped = Fragment(INITIAL_TEXT);
	const std::string kept = Fragment(INITIAL_TEXT, GRADIENT_SPACE_AS_SPACE);
	// The initial text has three spaces, so the two fragments must differ. If they were equal, the
	// loop below could not tell whether a toggle had worked.
	ASSERT_NE(wrapped, kept);

	// The state expected after one toggle. The window starts marked, so the rows alternate from
	// unmarked to marked, and menu and key are each tried in both directions.
	struct Step
	{
		bool byKey;
		bool marked;
		const std::string* fragment;
	};
	const Step steps[] = {
	        {false, false, &kept},
	        {false, true, &wrapped},
	        {true, false, &kept},
	        {true, true, &wrapped},
	};
	for (const Step& step : steps) {
		if (step.byKey)
			TestDriver::PressKey('w', B_COMMAND_KEY);
		else
			ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Wrap line after space?"}), B_OK);
		Idle(window);
		EXPECT_EQ(Html(window), *step.fragment) << (step.byKey ? "by key" : "by menu");
		Locked(window, [&] {
			EXPECT_EQ(window->WrapItem()->IsMarked(), step.marked);
			EXPECT_EQ(window->ColorView()->fWrapAfterSpace, step.marked);
		});
	}
	// The text itself is left alone.
	EXPECT_EQ(InputText(window), INITIAL_TEXT);
}

TEST_F(MainWndTest, ClosingHidesTheWindowAndBothPickersAndOneChoiceShowsAPickerAgain)
{
	// Whether or not a picker was shown before the close, one choice shows it after.
	for (bool pickerShownBefore : {true, false}) {
		CMainWnd* window = MakeMainWindow();
		CColorPickerWnd* start = window->StartPicker();
		CColorPickerWnd* end = window->EndPicker();
		if (pickerShownBefore) {
			ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Edit start color..."}), B_OK);
			ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Edit end color..."}), B_OK);
			Idle(window);
			ASSERT_FALSE(start->IsHidden());
			ASSERT_FALSE(end->IsHidden());
			// Choosing a shown picker again changes nothing.
			ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Edit start color..."}), B_OK);
			Idle(window);
		}

		// Closing is expected to hide the window rather than destroy it, which is why the same
		// pointers are used again below.
		TestDriver::PressCloseBox(window);
		ASSERT_EQ(TestDriver::WaitFor([&] { return window->IsHidden(); }), B_OK);
		EXPECT_TRUE(start->IsHidden());
		EXPECT_TRUE(end->IsHidden());

		// Showing the main window again must not bring its pickers back.
		window->Show();
		Idle(window);
		EXPECT_TRUE(start->IsHidden()) << "shown before: " << pickerShownBefore;
		EXPECT_TRUE(end->IsHidden()) << "shown before: " << pickerShownBefore;
		// This is the message that "Edit start color..." carries. BWindow counts nested Hide
		// calls, so a picker that was already hidden and was hidden again by the close would need
		// two Shows; one message has to be enough in both rounds.
		window->PostMessage('CRST');
		Idle(window);
		EXPECT_FALSE(start->IsHidden()) << "shown before: " << pickerShownBefore;
		EXPECT_TRUE(end->IsHidden());
		EXPECT_EQ(InputText(window), INITIAL_TEXT);

		ASSERT_TRUE(window->Lock());
		window->QuitWithPickers();
		// The window has been quit by this point, so its pointer is dropped and TearDown has
		// nothing left to look up. The next round makes a new window.
		fMainWindows.clear();
	}
}

TEST_F(MainWndTest, ResizingWrapsTheHtmlAtTheNewWidth)
{
	CMainWnd* window = MakeMainWindow();
	struct Case
	{
		float width;
		float height;
	};
	// Grows the window, shrinks it below its first size and then returns to 400 by 250.
	const Case cases[] = {{600, 300}, {250, 200}, {400, 250}};
	for (const Case& row : cases) {
		Locked(window, [&] { window->ResizeTo(row.width, row.height); });
		Idle(window);
		Locked(window, [&] {
			BRect textRect = window->HtmlView()->TextRect();
			EXPECT_EQ(textRect.left, 0) << row.width;
			// The right edge follows the window's width: 600 gives 586 and 250 gives 236.
			EXPECT_EQ(textRect.right, row.width - 14) << row.width;
		});
	}
}

TEST_F(MainWndTest, CopyPutsExactlyTheFragmentOnTheClipboard)
{
	CMainWnd* window = MakeMainWindow();
	// Typing replaces the selected initial text. The new text has both a space and markup
	// characters, so a changed separator or an escaped character would show in the copy.
	TestDriver::TypeText("a <b>");
	Idle(window);
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"Edit", "Copy HTML-Sourcecode"}), B_OK);
	Idle(window);
	std::string expected = Fragment("a <b>");
	ASSERT_TRUE(be_clipboard->Lock());
	BMessage* data = be_clipboard->Data();
	ASSERT_NE(data, nullptr);
	const void* bytes = nullptr;
	ssize_t size = 0;
	EXPECT_EQ(data->FindData("text/plain", B_MIME_TYPE, &bytes, &size), B_OK);
	// The bytes belong to the clipboard's message, so they are copied into a string while the
	// clipboard is still locked. Using the size makes a stored terminating zero count as a
	// difference.
	EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(size)), expected);
	// One name in total means that no second format was added beside the plain text.
	EXPECT_EQ(data->CountNames(B_ANY_TYPE), 1);
	be_clipboard->Unlock();
}

TEST_F(MainWndTest, PreviewWritesTheWindowsOwnPageInThePrivateFolderAndOpensIt)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	BPath temporary;
	ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporary, true), B_OK);
	std::string beside = ProgramFolder() + "/Preview.html";
	// Removes a leftover page, so that finding none beside the program at the end says something
	// about this run.
	unlink(beside.c_str());
	CMainWnd* window = MakeMainWindow();

	struct Case
	{
		const char* typed; // null: the initial text; "": everything deleted
		std::string fragment;
	};
	const Case cases[] = {
	        {nullptr, Fragment(INITIAL_TEXT)},
	        {"x y", Fragment("x y")},
	        {"", ""},
	};
	size_t launches = 0;
	std::string path;
	for (const Case& row : cases) {
		SCOPED_TRACE(row.typed == nullptr ? "initial" : row.typed);
		if (row.typed != nullptr) {
			// The selection is set under the lock, but the keys are sent after it is released,
			// since the window needs its lock to handle them. Typing an empty string would delete
			// nothing, so that row uses backspace.
			Locked(window, [&] { window->ColorView()->SelectAll(); });
			if (row.typed[0] == '\0')
				TestDriver::PressKey(B_BACKSPACE);
			else
				TestDriver::TypeText(row.typed);
			Idle(window);
		}
		ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
		// The count covers all launches since the recorder was made, so it grows by one for each
		// preview.
		ASSERT_EQ(recorder.WaitForLaunches(++launches), B_OK);
		ASSERT_EQ(recorder.Launches().back().size(), 1u);
		if (path.empty())
			path = recorder.Launches().back()[0];
		// One page for the window, written again by each preview.
		EXPECT_EQ(recorder.Launches().back()[0], path);
		std::string page;
		ASSERT_TRUE(ReadFileText(path, page));
		EXPECT_EQ(page, std::string(PREVIEW_PAGE_HEAD) + row.fragment + PREVIEW_PAGE_TAIL);
	}
	std::string folder = std::string(temporary.Path()) + "/Huewave-" + std::to_string(getpid());
	// The folder's name has to begin with the process number, but more may follow it.
	EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
	EXPECT_EQ(path.substr(path.rfind('/')), "/Preview.html");
	EXPECT_FALSE(PathExists(beside)) << "written beside the program";

	// A second window previews into a page of its own.
	CMainWnd* second = MakeMainWindow();
	ASSERT_EQ(TestDriver::ChooseMenuItem(second, {"File", "Preview in browser..."}), B_OK);
	ASSERT_EQ(recorder.WaitForLaunches(++launches), B_OK);
	std::string secondPath = recorder.Launches().back().at(0);
	EXPECT_NE(secondPath, path);
	std::string page;
	// The last row left the first page with an empty fragment. The second window previews the
	// initial text, so a shared page would now hold tags between head and tail.
	ASSERT_TRUE(ReadFileText(path, page));
	EXPECT_EQ(page, std::string(PREVIEW_PAGE_HEAD) + PREVIEW_PAGE_TAIL) << "overwritten";
	for (const std::string& written : {path, secondPath}) {
		// The page goes first, because rmdir removes empty folders only.
		unlink(written.c_str());
		rmdir(written.substr(0, written.rfind('/')).c_str());
	}

	// The rows above build their expected page from these same constants, so the literal text is
	// compared once here to notice a change in them.
	EXPECT_EQ(std::string(PREVIEW_PAGE_HEAD),
	          "<HTML>\n<HEAD>\n<!-- This is a temporary preview file made from the application "
	          "Huewave.\nWhen you want, you can delete this file. -->\n"
	          "<TITLE>Huewave-Preview</TITLE>\n</HEAD>\n<BODY>\n<H1 align=\"center\">\n");
	EXPECT_EQ(std::string(PREVIEW_PAGE_TAIL), "\n</H1>\n</BODY>\n</HTML>");
}

TEST_F(MainWndTest, PreviewThatCannotBeWrittenShowsItsAlertAndOpensNothing)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	// The first preview succeeds and reveals the page's path, which the second one must then fail
	// to write.
	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
	ASSERT_EQ(recorder.WaitForLaunches(1), B_OK);
	// A folder in the page's place cannot be written, even by root.
	std::string path = recorder.Launches()[0].at(0);
	ASSERT_EQ(unlink(path.c_str()), 0);
	ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;

	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Preview in browser..."}), B_OK);
	AlertRecord alert;
	// The answer is kept and checked after the folders are removed, since a failed ASSERT would
	// return before the cleanup.
	status_t answered = TestDriver::AnswerNextAlert(0, &alert);
	rmdir(path.c_str());
	rmdir(path.substr(0, path.rfind('/')).c_str());
	ASSERT_EQ(answered, B_OK);
	EXPECT_EQ(alert.title, "");
	EXPECT_EQ(alert.text, "Sorry, I cannot write the temporary HTML-Preview-File.");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Oh!"});
	Idle(window);
	// Still the one launch from the first preview: a page that was not written must not be opened.
	EXPECT_EQ(recorder.Launches().size(), 1u);
}

TEST_F(MainWndTest, MissingHelpPageShowsTheErrorAndTheFullPath)
{
	LaunchRecorder recorder;
	ASSERT_EQ(recorder.InitCheck(), B_OK);
	CMainWnd* window = MakeMainWindow();
	std::string path = ProgramFolder() + "/Help.html";
	// The test depends on there being no help page beside the test program.
	ASSERT_FALSE(PathExists(path));

	ASSERT_EQ(TestDriver::ChooseMenuItem(window, {"File", "Help..."}), B_OK);
	AlertRecord alert;
	ASSERT_EQ(TestDriver::AnswerNextAlert(0, &alert), B_OK);
	EXPECT_EQ(alert.title, "");
	EXPECT_EQ(alert.text, "Error launching file: " + std::string(strerror(ENOENT)) +
	                              "\n(Filename: " + path + ")");
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ups!"});
	Idle(window);
	EXPECT_TRUE(recorder.Launches().empty());
}

TEST_F(MainWndTest, FailingLaunchShowsItsErrorWithTheWholeLongPath)
{
	CMainWnd* window = MakeMainWindow();
	ScratchFolder folder;
	// Far past 512 bytes: the message grows rather than cutting the path.
	std::string longFolder = folder.MakeFolder(std::string(200, 'a') + "/" + std::string(200, 'b') +
	                                           "/" + std::string(200, 'c'));
	std::string page = longFolder + "/page.html";
	ASSERT_TRUE(WriteFileText(page, "<p>page</p>"));
	// An opener that cannot be started.
	std::string opener = folder / "no-such-opener";
	const char* previous = getenv("KIT_OPEN");
	// The value is copied because the setenv below may invalidate the pointer that getenv
	// returned.
	std::string saved = previous != nullptr ? previous : "";
	setenv("KIT_OPEN", opener.c_str(), 1);

	// The call runs on a second thread, which leaves this one free to answer the alert it brings
	// up.
	std::thread launcher([&] { window->LaunchApplication(page.c_str()); });
	AlertRecord alert;
	status_t answered = TestDriver::AnswerNextAlert(0, &alert);
	// The join and the restored variable come before the ASSERT. Returning with the thread
	// unjoined would end the whole program, and the changed opener would reach later tests.
	launcher.join();
	if (previous != nullptr)
		setenv("KIT_OPEN", saved.c_str(), 1);
	else
		unsetenv("KIT_OPEN");
	ASSERT_EQ(answered, B_OK);
	EXPECT_EQ(alert.text, "Error launching file: " + std::string(strerror_status(B_LAUNCH_FAILED)) +
	                              "\n(Filename: " + page + ")");
	// The three folder names alone make up 600 characters, so a complete message must be longer
	// than that.
	EXPECT_GT(alert.text.size(), 600u);
	EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ups!"});
}

} // namespace
