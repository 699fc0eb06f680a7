// Input through the display: the view under the pointer, the focus view, tracking, polling
// the mouse during a press, shortcuts, menus and the default button.
#include "WindowFixture.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <kernel/OS.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

// Records every input hook as a line of text, readable from the test's thread.
class RecordingView : public BView
{
public:
	RecordingView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}

	// With fTrack set, the mask keeps pointer events coming to this view until the buttons are
	// released, even when the pointer is elsewhere.
	void MouseDown(BPoint where) override
	{
		Record("down", where);
		if (fTrack)
			SetMouseEventMask(B_POINTER_EVENTS);
	}
	void MouseUp(BPoint where) override { Record("up", where); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		// Indexed by transit, so the order follows B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW
		// and B_OUTSIDE_VIEW.
		const char* names[] = {"entered", "inside", "exited", "outside"};
		Record(names[transit], where);
	}
	// Takes bytes as a string ending in 0, so a character of several UTF-8 bytes still makes one
	// line.
	void KeyDown(const char* bytes, int32) override { Record(std::string("key ") + bytes); }
	void MessageReceived(BMessage* message) override
	{
		// Unpacks the four-character code from its highest byte down, so 'SAVE' is recorded as
		// "message SAVE". The last 0 ends the string.
		char code[5] = {(char)(message->what >> 24), (char)(message->what >> 16),
		                (char)(message->what >> 8), (char)message->what, 0};
		Record(std::string("message ") + code);
	}
	void MakeFocus(bool focus = true) override
	{
		// The base class moves the focus first, and the line is recorded after it. A view that
		// loses the focus to another records "unfocus" through this same hook.
		BView::MakeFocus(focus);
		Record(focus ? "focus" : "unfocus");
	}

	// Cuts the coordinates to whole numbers, so that tests can compare lines as exact text.
	void Record(const std::string& line, BPoint where)
	{
		Record(line + " " + std::to_string((int)where.x) + "," + std::to_string((int)where.y));
	}
	void Record(const std::string& line)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fLines.push_back(line);
	}
	// Returns a copy taken under the lock, as the window's thread may add lines meanwhile.
	std::vector<std::string> Lines()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fLines;
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fLines.clear();
	}

	bool fTrack = false;

private:
	std::mutex fLock;
	std::vector<std::string> fLines;
};

class InputTest : public WindowTest
{
protected:
	void SetUp() override
	{
		fWindow = MakeWindow(BRect(100, 100, 299, 199), "Input");
		// On the screen left covers x 110 to 159 and right 140 to 199, both y 110 to 159, so they
		// share the columns from 140 to 159.
		fLeft = new RecordingView(BRect(10, 10, 59, 59), "left");
		fRight = new RecordingView(BRect(40, 10, 99, 59), "right");
		fWindow->AddChild(fLeft);
		fWindow->AddChild(fRight);
		ShowAndWait(fWindow);
	}

	// A failed ASSERT leaves only this helper: the failure is recorded and the calling test runs
	// on.
	void Idle() { ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK); }

	BWindow* fWindow;
	RecordingView* fLeft;
	RecordingView* fRight;
};

TEST_F(InputTest, ClicksGoToTheFrontViewUnderThePointerInItsCoordinates)
{
	struct Case
	{
		BPoint screen;
		const char* leftGot;
		const char* rightGot;
	};
	// Expected points are the screen point less the origins of window and view: 115 - 100 - 10 = 5
	// in left, 145 - 100 - 40 = 5 in right. (199,159) is right's last pixel, and (250,180) is in
	// the window but in neither view.
	const Case cases[] = {
	        {BPoint(115, 120), "down 5,10", nullptr},
	        // Where the two overlap, the later child lies on top.
	        {BPoint(145, 115), nullptr, "down 5,5"},
	        {BPoint(199, 159), nullptr, "down 59,49"},
	        {BPoint(250, 180), nullptr, nullptr},
	};
	for (const Case& row : cases) {
		fLeft->Clear();
		fRight->Clear();
		TestDriver::Click(row.screen);
		Idle();
		// Searches all lines, because a click can bring moves and a release besides the press.
		auto has = [](RecordingView* view, const char* line) {
			for (const std::string& found : view->Lines()) {
				if (found == line)
					return true;
			}
			return false;
		};
		// Counts lines that start with "down"; rfind from position 0 can match nowhere but at the
		// start.
		auto downs = [](RecordingView* view) {
			int count = 0;
			for (const std::string& found : view->Lines())
				count += found.rfind("down", 0) == 0;
			return count;
		};
		// One press at most per view, so a click delivered twice or to both views fails.
		EXPECT_EQ(downs(fLeft), row.leftGot != nullptr ? 1 : 0)
		        << row.screen.x << "," << row.screen.y;
		EXPECT_EQ(downs(fRight), row.rightGot != nullptr ? 1 : 0)
		        << row.screen.x << "," << row.screen.y;
		if (row.leftGot != nullptr) {
			EXPECT_TRUE(has(fLeft, row.leftGot)) << row.leftGot;
		}
		if (row.rightGot != nullptr) {
			EXPECT_TRUE(has(fRight, row.rightGot)) << row.rightGot;
		}
	}
}

TEST_F(InputTest, MovesReportEnteringAndLeaving)
{
	// Starts outside both views, so that the next move counts as entering left.
	TestDriver::MoveMouse(BPoint(250, 180));
	TestDriver::MoveMouse(BPoint(115, 120));
	TestDriver::MoveMouse(BPoint(116, 120));
	TestDriver::MoveMouse(BPoint(250, 180));
	Idle();
	// Leaving is reported in left's own coordinates although the point is beyond its frame: 250 -
	// 110 = 140 and 180 - 110 = 70.
	const std::vector<std::string> expected = {"entered 5,10", "inside 6,10", "exited 140,70"};
	EXPECT_EQ(fLeft->Lines(), expected);
}

TEST_F(InputTest, ATrackingViewGetsTheReleaseOutsideItself)
{
	struct Case
	{
		bool track;
		bool leftGetsUp;
	};
	const Case cases[] = {{true, true}, {false, false}};
	for (const Case& row : cases) {
		fLeft->fTrack = row.track;
		fLeft->Clear();
		fRight->Clear();
		// Starts in left and ends over right. In left's coordinates the end is 190 - 110 = 80 and
		// 150 - 110 = 40, outside its 50 by 50 pixels. Without tracking, the release goes to the
		// view under the pointer.
		TestDriver::Drag(BPoint(115, 120), BPoint(190, 150), 3);
		Idle();
		bool leftUp = false, rightUp = false;
		for (const std::string& line : fLeft->Lines())
			leftUp |= line.rfind("up", 0) == 0;
		for (const std::string& line : fRight->Lines())
			rightUp |= line.rfind("up", 0) == 0;
		EXPECT_EQ(leftUp, row.leftGetsUp) << "tracking " << row.track;
		EXPECT_EQ(rightUp, !row.leftGetsUp) << "tracking " << row.track;
		if (row.track) {
			const std::vector<std::string> lines = fLeft->Lines();
			ASSERT_FALSE(lines.empty());
			EXPECT_EQ(lines.back(), "up 80,40") << "in the tracking view's coordinates";
		}
	}
}

// Polls the mouse in MouseDown the way a drag source tells a click from a drag.
class PollingView : public BView
{
public:
	PollingView() : BView(BRect(0, 0, 49, 49), "polling", B_FOLLOW_NONE, B_WILL_DRAW) {}

	// Keeps the window's thread in the loop, so further input can be seen only through GetMouse.
	// The buttons are checked before the position, so a poll that finds both changed counts as a
	// release.
	void MouseDown(BPoint where) override
	{
		fInLoop = true;
		for (;;) {
			BPoint point;
			uint32 buttons;
			GetMouse(&point, &buttons);
			if (buttons == 0) {
				fResult = "released";
				break;
			}
			if (point != where) {
				fResult = "moved to " + std::to_string((int)point.x) + "," +
				          std::to_string((int)point.y);
				break;
			}
			snooze(5000);
		}
		fInLoop = false;
		// Set last: the test reads fResult only after it has seen this flag, and the atomic store
		// makes the finished string visible to its thread.
		fDone = true;
	}

	std::atomic<bool> fInLoop{false};
	std::atomic<bool> fDone{false};
	std::string fResult;
};

TEST_F(WindowTest, GetMouseDuringAHeldButtonSeesMovesAndTheRelease)
{
	struct Case
	{
		const char* name;
		int dx;
		bool waitInLoop;
		const char* expected;
	};
	// The press is at (10,10) in the view, so dx 1 gives "moved to 11,10". In the quick move row
	// the release may already be queued too, so GetMouse has to report the move first and not skip
	// to the latest state.
	const Case cases[] = {
	        // Everything is queued before the window gets to the press.
	        {"quick release", 0, false, "released"},
	        {"quick move", 1, false, "moved to 11,10"},
	        // The loop is running when the input comes.
	        {"slow release", 0, true, "released"},
	        {"slow move", 1, true, "moved to 11,10"},
	};
	for (const Case& row : cases) {
		BWindow* window = MakeWindow(BRect(300, 300, 399, 399), "Polling");
		PollingView* view = new PollingView;
		window->AddChild(view);
		ShowAndWait(window);
		BPoint start = TestDriver::ScreenPoint(view, BPoint(10, 10));
		TestDriver::MoveMouse(start);
		TestDriver::PressButtons();
		if (row.waitInLoop) {
			ASSERT_EQ(TestDriver::WaitFor([&] { return view->fInLoop.load(); }), B_OK);
		}
		if (row.dx != 0)
			TestDriver::MoveMouse(start + BPoint(row.dx, 0));
		TestDriver::ReleaseButtons();
		ASSERT_EQ(TestDriver::WaitFor([&] { return view->fDone.load(); }), B_OK) << row.name;
		ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
		EXPECT_EQ(view->fResult, row.expected) << row.name;
		// Quit needs the lock and deletes the window together with it, so no Unlock follows. After
		// it the pointer serves only to tell Forget which window is gone.
		ASSERT_TRUE(window->Lock());
		window->Quit();
		Forget(window);
	}
}

TEST_F(InputTest, KeysGoToTheFocusView)
{
	// No view has the focus yet, so the key must reach neither.
	TestDriver::PressKey('x');
	Idle();
	EXPECT_TRUE(fLeft->Lines().empty());
	EXPECT_TRUE(fRight->Lines().empty());

	ASSERT_TRUE(fWindow->Lock());
	// Two calls in a row give left the focus and take it away again, which explains its "focus"
	// and "unfocus" below.
	fLeft->MakeFocus();
	fRight->MakeFocus();
	EXPECT_TRUE(fRight->IsFocus());
	EXPECT_FALSE(fLeft->IsFocus());
	EXPECT_EQ(fWindow->CurrentFocus(), fRight);
	fWindow->Unlock();
	// The second character is two bytes long and must arrive in a single KeyDown.
	TestDriver::TypeText("a\xc3\xa9");
	Idle();
	const std::vector<std::string> left = {"focus", "unfocus"};
	const std::vector<std::string> right = {"focus", "key a", "key \xc3\xa9"};
	EXPECT_EQ(fLeft->Lines(), left);
	EXPECT_EQ(fRight->Lines(), right);
}

TEST_F(InputTest, CommandShortcutsReachTheirTargets)
{
	struct Case
	{
		const char* name;
		uint32 modifiers;
		const char* rightGot;
	};
	// The shortcut is added with modifiers 0, and command, control or option alone triggers it.
	// Shift on top makes another combination, so the key goes on to the focus view.
	const Case cases[] = {
	        {"command", B_COMMAND_KEY, "message SAVE"},
	        {"ctrl", B_CONTROL_KEY, "message SAVE"},
	        {"alt", B_OPTION_KEY, "message SAVE"},
	        {"no modifier", 0, "key s"},
	        {"shift does not match", B_CONTROL_KEY | B_SHIFT_KEY, "key s"},
	};
	ASSERT_TRUE(fWindow->Lock());
	// Added as 's' and looked up as 'S': the case of the letter does not matter. The window takes
	// over the message.
	fWindow->AddShortcut('s', 0, new BMessage('SAVE'), fRight);
	EXPECT_TRUE(fWindow->HasShortcut('S', 0));
	fRight->MakeFocus();
	fWindow->Unlock();
	for (const Case& row : cases) {
		fRight->Clear();
		TestDriver::PressKey('s', row.modifiers);
		Idle();
		std::vector<std::string> lines = fRight->Lines();
		// Exactly one line, so a shortcut must not arrive as a key press as well.
		ASSERT_EQ(lines.size(), 1u) << row.name;
		EXPECT_EQ(lines[0], row.rightGot) << row.name;
	}

	// The editing shortcuts go to the focus view.
	fRight->Clear();
	TestDriver::PressKey('c', B_CONTROL_KEY);
	Idle();
	EXPECT_EQ(fRight->Lines(), std::vector<std::string>{"message COPY"});
}

class TestMenuHook : public BPrivate::MenuHook
{
public:
	// Returning true uses the key up; false leaves it to the window's own shortcuts and views.
	bool InvokeShortcut(uint32 key, uint32) override
	{
		if (key != 'p')
			return false;
		fLog.push_back("shortcut p");
		return true;
	}
	status_t ChooseItem(const char* const labels[], int32 count) override
	{
		// Joins the labels with slashes, so "File" and "Preview" become "File/Preview", the one
		// path this hook knows.
		std::string path;
		for (int32 i = 0; i < count; i++)
			path += std::string(i > 0 ? "/" : "") + labels[i];
		if (path != "File/Preview")
			return B_NAME_NOT_FOUND;
		fLog.push_back("chose " + path);
		// The test calls from its own thread but expects the choice to run on the window's, so the
		// thread is noted here.
		fThread = find_thread(nullptr);
		return B_OK;
	}

	std::vector<std::string> fLog;
	thread_id fThread = -1;
};

TEST_F(InputTest, MenusGetTheCommandKeysFirstAndCanBeChosen)
{
	TestMenuHook hook;
	ASSERT_TRUE(fWindow->Lock());
	fWindow->AddMenuHook(&hook);
	// The menu's shortcut wins over the window's own for the same key.
	fWindow->AddShortcut('p', 0, new BMessage('WINP'), fRight);
	fWindow->Unlock();
	TestDriver::PressKey('p', B_CONTROL_KEY);
	Idle();
	EXPECT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Preview"}), B_OK);
	EXPECT_EQ(TestDriver::ChooseMenuItem(fWindow, {"File", "Missing"}), B_NAME_NOT_FOUND);
	ASSERT_TRUE(fWindow->Lock());
	// The hook lives on the test's stack while the window lives on into the fixture's teardown, so
	// it must be taken off before the test returns.
	fWindow->RemoveMenuHook(&hook);
	fWindow->Unlock();
	const std::vector<std::string> expected = {"shortcut p", "chose File/Preview"};
	EXPECT_EQ(hook.fLog, expected);
	EXPECT_EQ(hook.fThread, fWindow->Thread());
	// Had the window's own shortcut fired too, right would hold "message WINP".
	EXPECT_TRUE(fRight->Lines().empty());
}

TEST_F(InputTest, EnterPressesTheDefaultButton)
{
	BButton* button = new BButton(BRect(110, 70, 180, 90), "ok", "Ok", new BMessage('OKAY'));
	ASSERT_TRUE(fWindow->Lock());
	fWindow->AddChild(button);
	button->SetTarget(fLeft);
	button->MakeDefault(true);
	EXPECT_EQ(fWindow->DefaultButton(), button);
	// The focus is on right and the button's target is left, so a press of the button and an Enter
	// that slipped through would show up in different views.
	fRight->MakeFocus();
	fWindow->Unlock();
	TestDriver::PressKey(B_ENTER);
	// The button sends its message on to left, so it can arrive after the key has been handled;
	// wait for it before comparing.
	ASSERT_EQ(TestDriver::WaitFor([&] { return !fLeft->Lines().empty(); }), B_OK);
	Idle();
	EXPECT_EQ(fLeft->Lines(), std::vector<std::string>{"message OKAY"});
	EXPECT_TRUE(fRight->Lines() == std::vector<std::string>{"focus"})
	        << "the focus view does not see the Enter";
}

} // namespace

namespace {

TEST_F(InputTest, ModifiersAreHeldOnlyWhileTheirKeyIs)
{
	// Static so that the local view can reach it, and atomic because the window's thread writes it
	// while the test's thread reads. -1 means that no click has come.
	static std::atomic<int32> sClickModifiers{-1};
	struct ModifierView : BView
	{
		ModifierView() : BView(BRect(0, 0, 9, 9), "modifiers", B_FOLLOW_NONE, 0) {}
		void MouseDown(BPoint) override
		{
			int32 held = 0;
			// Takes the modifiers from the mouse message being handled, so the test sees what was
			// sent along with the click.
			Window()->CurrentMessage()->FindInt32("modifiers", &held);
			sClickModifiers = held;
		}
	};
	ModifierView* view = new ModifierView;
	ASSERT_TRUE(fWindow->Lock());
	fWindow->AddChild(view);
	fWindow->Unlock();
	struct Case
	{
		const char* name;
		bool hold;
		uint32 expected;
	};
	const Case cases[] = {
	        {"while shift is down", true, B_SHIFT_KEY},
	        {"after the key went up", false, 0},
	};
	for (const Case& row : cases) {
		// Reset to -1 so that a click that never arrives fails even in the row that expects 0.
		sClickModifiers = -1;
		TestDriver::KeyDown(B_SPACE, B_SHIFT_KEY);
		if (!row.hold)
			TestDriver::KeyUp(B_SPACE, B_SHIFT_KEY);
		// The click falls before or after the key's release, depending on the row. In the held row
		// the key goes up afterwards, so shift does not carry over into the next row.
		TestDriver::ClickView(view);
		if (row.hold)
			TestDriver::KeyUp(B_SPACE, B_SHIFT_KEY);
		Idle();
		EXPECT_EQ(sClickModifiers, (int32)row.expected) << row.name;
	}
}

} // namespace
