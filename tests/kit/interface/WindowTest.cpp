// Windows: showing and hiding, their thread, quitting, updates, clipping and resizing modes.
#include "WindowFixture.h"

#include <app/Message.h>
#include <interface/Screen.h>
#include <kernel/OS.h>

#include <atomic>
#include <mutex>

namespace {

// Runs real windows and checks them in three ways: through state read directly from windows and
// views, through the Record that PaintView keeps of its hooks, and through pixels read back from
// the window. Tests that need drawing build a view tree, call ShowAndWait so that the window's
// thread has drawn, change something under the window's lock, release it and wait for idle before
// they look. Results of hooks in local window and view classes travel through static variables,
// which a test resets before use. Windows entered in fWindows are quit by the fixture's TearDown
// if they are still alive.
const rgb_color RED = {255, 0, 0, 255};
const rgb_color GREEN = {0, 255, 0, 255};
const rgb_color BLUE = {0, 0, 255, 255};

// Fills its bounds with a colour in Draw and records each call.
class PaintView : public BView
{
public:
	PaintView(BRect frame, const char* name, rgb_color color,
	          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
	    : BView(frame, name, resizingMode, flags), fColor(color)
	{
		// A transparent view colour means that no background is painted before Draw, so the pixels
		// in fColor come from the FillRect in Draw alone.
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	// What the hooks saw, read from the test's thread.
	struct Record
	{
		int32 draws = 0;
		// In the view's own coordinates, as Draw receives it.
		BRect lastUpdate;
		// Stays -1 until the first Draw.
		thread_id drawThread = -1;
		bool wasLocked = false;
		// Stays (0,0) until FrameResized runs; ChildrenFollowTheirResizingModes uses that to tell
		// that a view's size did not change.
		BPoint resized;
	};

	void Draw(BRect updateRect) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fRecord.draws++;
		fRecord.lastUpdate = updateRect;
		fRecord.drawThread = find_thread(nullptr);
		// Asked from inside the hook, because the answer concerns the thread that is drawing at
		// that moment.
		fRecord.wasLocked = Window()->IsLocked();
		SetHighColor(fColor);
		// Draws far outside its bounds on purpose: the clipping must keep it inside.
		FillRect(Bounds().InsetByCopy(-50, -50));
	}

	// Called only for views created with B_FRAME_EVENTS, which the constructor's default flags
	// leave out.
	void FrameResized(float width, float height) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fRecord.resized = BPoint(width, height);
	}

	// Returns a copy made under the lock, so the fields of one Record belong together. Two calls
	// may return different records if the window's thread draws in between.
	Record Seen()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fRecord;
	}

private:
	rgb_color fColor;
	// Guards fRecord, which the window's thread writes and the test's thread reads.
	std::mutex fLock;
	Record fRecord;
};

TEST(ScreenTest, HeadlessScreenIs1024By768)
{
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_TRUE(screen.IsValid());
	// The right and bottom edges of a BRect are part of it, so 0 to 1023 is 1024 pixels.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
	BScreen other(screen_id{7});
	EXPECT_FALSE(other.IsValid());
}

// A new window counts as hidden once. From that 1 the steps lead to 0, 1, 2, 1, 0, -1, 0 and 1, so
// the fourth step leaves the window hidden although it is a Show, and the seventh leaves it shown
// although it is a Hide.
TEST_F(WindowTest, ShowAndHideCount)
{
	struct Step
	{
		const char* call;
		bool hiddenAfter;
	};
	// Each Hide adds one, each Show takes one away; shown while the count is zero or less.
	const Step steps[] = {
	        {"show", false}, {"hide", true},  {"hide", true},  {"show", true},
	        {"show", false}, {"show", false}, {"hide", false}, {"hide", true},
	};
	BWindow* window = MakeWindow(BRect(10, 10, 109, 109));
	EXPECT_TRUE(window->IsHidden()) << "a window starts hidden";
	EXPECT_EQ(window->Thread(), -1) << "and without a thread";
	int index = 0;
	for (const Step& step : steps) {
		// The first letter alone selects the call, so a step whose name starts with 's' is a Show
		// and one with another letter is a Hide.
		if (step.call[0] == 's')
			window->Show();
		else
			window->Hide();
		EXPECT_EQ(window->IsHidden(), step.hiddenAfter) << "step " << index << ": " << step.call;
		index++;
	}
	EXPECT_GE(window->Thread(), 0) << "the first Show started the thread";
}

TEST_F(WindowTest, ShowThenHideStartsTheThreadAndStaysHidden)
{
	BWindow* window = MakeWindow(BRect(0, 0, 49, 49));
	window->Show();
	// Follows Show without a wait, so the thread has to start and keep running even if the window
	// is hidden again before it has drawn.
	window->Hide();
	EXPECT_TRUE(window->IsHidden());
	EXPECT_GE(window->Thread(), 0);
	// The thread runs: a posted message is handled.
	EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
}

TEST_F(WindowTest, QuitDeletesTheWindowAndItsViews)
{
	// Static because a local class cannot use the automatic variables of the function around it,
	// and atomic because the destructors may run on the window's thread.
	static std::atomic<int32> sViewsDeleted;
	static std::atomic<bool> sWindowDeleted;
	sViewsDeleted = 0;
	sWindowDeleted = false;
	struct CountedView : BView
	{
		CountedView() : BView(BRect(0, 0, 9, 9), "counted", B_FOLLOW_NONE, 0) {}
		~CountedView() override { sViewsDeleted++; }
	};
	struct CountedWindow : BWindow
	{
		CountedWindow() : BWindow(BRect(0, 0, 49, 49), "Counted", B_TITLED_WINDOW, 0) {}
		~CountedWindow() override { sWindowDeleted = true; }
	};

	struct Case
	{
		const char* name;
		bool show;
	};
	// A window that was never shown has no thread, so its deletion cannot be left to one; the
	// second row covers that path.
	const Case cases[] = {{"shown", true}, {"never shown", false}};
	for (const Case& row : cases) {
		// Without a reset for each row the second would count four views and find the window flag
		// already set.
		sViewsDeleted = 0;
		sWindowDeleted = false;
		BWindow* window = new CountedWindow;
		CountedView* parent = new CountedView;
		// A view inside a view: the count reaches 2 only if deletion goes down the whole tree.
		parent->AddChild(new CountedView);
		window->AddChild(parent);
		if (row.show) {
			window->Show();
			ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
		}
		ASSERT_TRUE(window->Lock());
		// Quit must be called with the lock held and there is no Unlock afterwards, since the
		// window is gone. The checks follow without a wait, so the destructors must have run by
		// the time Quit returns.
		window->Quit();
		EXPECT_TRUE(sWindowDeleted) << row.name;
		EXPECT_EQ(sViewsDeleted, 2) << row.name;
		EXPECT_EQ(TestDriver::FindWindow("Counted"), nullptr) << row.name;
	}
}

TEST_F(WindowTest, CloseBoxAsksTheWindowAndQuitsWhenItAgrees)
{
	static std::atomic<int32> sAsked;
	struct Refusing : BWindow
	{
		Refusing() : BWindow(BRect(0, 0, 49, 49), "Refusing", B_TITLED_WINDOW, 0) {}
		bool QuitRequested() override
		{
			sAsked++;
			Hide();
			return false;
		}
	};
	sAsked = 0;
	BWindow* refusing = new Refusing;
	// MakeWindow builds only plain BWindows, so a subclass is entered by hand. TearDown can still
	// close this one, because Quit does not ask QuitRequested.
	fWindows.push_back(refusing);
	ShowAndWait(refusing);
	TestDriver::PressCloseBox(refusing);
	ASSERT_EQ(TestDriver::WaitIdle(refusing), B_OK);
	EXPECT_EQ(sAsked, 1);
	// Hide was called inside QuitRequested, so this shows that the hook ran to its end while its
	// false answer kept the window alive.
	EXPECT_TRUE(refusing->IsHidden());
	EXPECT_EQ(TestDriver::FindWindow("Refusing"), refusing);

	BWindow* plain = MakeWindow(BRect(0, 0, 49, 49), "Plain");
	ShowAndWait(plain);
	TestDriver::PressCloseBox(plain);
	// The window may be deleted at any moment after the click, so the test looks it up by title
	// and no longer uses the pointer. TearDown skips it because it is not among the windows alive.
	EXPECT_EQ(TestDriver::WaitFor([] { return TestDriver::FindWindow("Plain") == nullptr; }), B_OK);
}

TEST_F(WindowTest, DrawRunsOnTheWindowThreadClippedToTheViewAndItsAncestors)
{
	BWindow* window = MakeWindow(BRect(100, 100, 199, 199));
	PaintView* parent = new PaintView(BRect(10, 10, 49, 49), "parent", RED);
	PaintView* child = new PaintView(BRect(30, 30, 79, 79), "child", BLUE);
	ASSERT_TRUE(window->Lock());
	window->AddChild(parent);
	parent->AddChild(child);
	window->Unlock();
	ShowAndWait(window);

	// Safe to compare after ShowAndWait, which returns once the window has drawn.
	EXPECT_EQ(child->Seen().drawThread, window->Thread());
	EXPECT_TRUE(child->Seen().wasLocked);
	PixelImage image = Pixels(window);
	// The parent covers (10,10)-(49,49); its child starts at (40,40) and is cut at 49.
	EXPECT_EQ(image.CountColor(RED, image.Width() > 0 ? BRect(0, 0, 99, 99) : BRect()),
	          40 * 40 - 10 * 10);
	// The child fills (-50,-50)-(99,99) in its own coordinates, yet only the 10 by 10 pixels from
	// 40 to 49 that it shares with its parent turn blue.
	EXPECT_EQ(image.CountColor(BLUE, BRect(0, 0, 99, 99)), 10 * 10);
	EXPECT_TRUE(SameRgb(image.ColorAt(49, 49), BLUE));
	// Inside the child's frame but outside the parent's, so the window's white background remains.
	EXPECT_TRUE(SameRgb(image.ColorAt(50, 50), make_color(255, 255, 255)));
	// The parent also fills 50 pixels beyond its bounds, and must not reach this pixel just
	// outside its corner.
	EXPECT_TRUE(SameRgb(image.ColorAt(9, 9), make_color(255, 255, 255)));
}

TEST_F(WindowTest, InvalidateLeadsToDrawOfTheInvalidPart)
{
	BWindow* window = MakeWindow(BRect(0, 0, 99, 99));
	PaintView* view = new PaintView(BRect(0, 0, 59, 59), "view", GREEN);
	window->AddChild(view);
	ShowAndWait(window);
	// How often the view draws while being shown is not fixed, so later counts are compared with
	// this one.
	int32 before = view->Seen().draws;
	ASSERT_GE(before, 1);

	ASSERT_TRUE(window->Lock());
	// The lock keeps the window's thread from drawing until Unlock; the WaitIdle below then lets
	// the update finish before the record is read.
	view->Invalidate(BRect(5, 6, 7, 8));
	window->Unlock();
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	EXPECT_EQ(view->Seen().draws, before + 1);
	EXPECT_EQ(view->Seen().lastUpdate, BRect(5, 6, 7, 8));

	// A hidden view is not drawn, and its part of the window shows its parent again.
	ASSERT_TRUE(window->Lock());
	view->Hide();
	window->Unlock();
	// Pixels waits for idle itself, so the update caused by Hide is finished before the image is
	// read.
	PixelImage image = Pixels(window);
	EXPECT_EQ(image.CountColor(GREEN, BRect(0, 0, 99, 99)), 0);
	EXPECT_EQ(view->Seen().draws, before + 1);
}

// An edge that follows the right or bottom moves by the full growth, and a centred view by half of
// it: 40 / 2 = 20 across and 20 / 2 = 10 down take (20,30) to (40,40), with the size kept.
TEST_F(WindowTest, ChildrenFollowTheirResizingModes)
{
	struct Case
	{
		const char* name;
		uint32 mode;
		BRect after;
	};
	// The parent grows by 40 by 20 from (0,0,99,99); each child starts at (20,30,39,49).
	const Case cases[] = {
	        {"none", B_FOLLOW_NONE, BRect(20, 30, 39, 49)},
	        {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(20, 30, 39, 49)},
	        {"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(60, 30, 79, 49)},
	        {"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(20, 50, 39, 69)},
	        {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(20, 30, 79, 49)},
	        {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(20, 30, 39, 69)},
	        {"all sides", B_FOLLOW_ALL_SIDES, BRect(20, 30, 79, 69)},
	        {"centred", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(40, 40, 59, 59)},
	};
	BWindow* window = MakeWindow(BRect(0, 0, 99, 99));
	std::vector<PaintView*> views;
	for (const Case& row : cases) {
		PaintView* view = new PaintView(BRect(20, 30, 39, 49), row.name, RED, row.mode,
		                                B_WILL_DRAW | B_FRAME_EVENTS);
		// Kept in the order of the cases, because the checks below find a view's expected frame by
		// its index.
		views.push_back(view);
		window->AddChild(view);
	}
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	// The frames are read straight after this call, still under the lock, so the children must be
	// laid out before ResizeBy returns. The FrameResized hooks come later, on the window's thread.
	window->ResizeBy(40, 20);
	for (size_t i = 0; i < views.size(); i++) {
		EXPECT_EQ(views[i]->Frame(), cases[i].after)
		        << cases[i].name << ": got " << views[i]->Frame().left << ","
		        << views[i]->Frame().top << "," << views[i]->Frame().right << ","
		        << views[i]->Frame().bottom;
	}
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 139, 119));
	window->Unlock();
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	// FrameResized came on the window's thread for the views whose size changed.
	EXPECT_EQ(views[6]->Seen().resized, BPoint(59, 39));
	// The first view follows no edge and kept its size, so its hook was not called.
	EXPECT_EQ(views[0]->Seen().resized, BPoint(0, 0));
	PixelImage image = Pixels(window);
	// Bounds end at 139 and 119, both included, which makes 140 by 120 pixels.
	EXPECT_EQ(image.Width(), 140);
	EXPECT_EQ(image.Height(), 120);
}

TEST_F(WindowTest, WindowFrameResizedHookGetsTheNewSize)
{
	static std::atomic<int32> sWidth, sHeight;
	struct Sized : BWindow
	{
		Sized() : BWindow(BRect(0, 0, 399, 249), "Sized", B_DOCUMENT_WINDOW, 0) {}
		void FrameResized(float width, float height) override
		{
			sWidth = (int32)width;
			sHeight = (int32)height;
		}
	};
	// A value no resize here produces, so a hook that never ran cannot pass for one that did.
	sWidth = sHeight = -1;
	BWindow* window = new Sized;
	fWindows.push_back(window);
	ShowAndWait(window);
	ASSERT_TRUE(window->Lock());
	// Width and height are the distance between the edges, one less than the pixel count; the hook
	// gets the same 300 and 200.
	window->ResizeTo(300, 200);
	window->Unlock();
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	EXPECT_EQ(sWidth, 300);
	EXPECT_EQ(sHeight, 200);
}

TEST_F(WindowTest, ViewTreeAndCoordinates)
{
	BWindow* window = MakeWindow(BRect(200, 100, 399, 299));
	BView* a = new BView(BRect(10, 20, 109, 119), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(5, 5, 14, 14), "b", B_FOLLOW_NONE, 0);
	BView* c = new BView(BRect(0, 0, 4, 4), "c", B_FOLLOW_NONE, 0);
	ASSERT_TRUE(window->Lock());
	window->AddChild(a);
	a->AddChild(b);
	// The second argument is the sibling to insert before, so c comes first although it was added
	// last.
	a->AddChild(c, b);
	EXPECT_EQ(a->CountChildren(), 2);
	EXPECT_EQ(a->ChildAt(0), c) << "added before its sibling";
	EXPECT_EQ(a->ChildAt(1), b);
	EXPECT_EQ(a->ChildAt(2), nullptr);
	EXPECT_EQ(b->Parent(), a);
	EXPECT_EQ(a->Parent(), nullptr) << "a view added to the window has no parent view";
	EXPECT_EQ(b->Window(), window);
	// b is a child of a, not of the window, so the search has to go below the top level.
	EXPECT_EQ(window->FindView("b"), b);
	EXPECT_EQ(window->FindView("none"), nullptr);
	EXPECT_EQ(window->ChildAt(0), a);

	EXPECT_EQ(b->Bounds(), BRect(0, 0, 9, 9));
	EXPECT_EQ(b->ConvertToParent(BPoint(1, 2)), BPoint(6, 7));
	// The origins add up: 200 + 10 + 5 = 215 across and 100 + 20 + 5 = 125 down.
	EXPECT_EQ(b->ConvertToScreen(BPoint(0, 0)), BPoint(215, 125));
	EXPECT_EQ(b->ConvertFromScreen(BPoint(215, 125)), BPoint(0, 0));
	// Scrolling moves the origin of a's bounds, which shifts its children the other way on screen:
	// 215 - 3 = 212 and 125 - 4 = 121.
	a->ScrollTo(3, 4);
	EXPECT_EQ(a->Bounds(), BRect(3, 4, 102, 103));
	EXPECT_EQ(b->ConvertToScreen(BPoint(0, 0)), BPoint(212, 121));

	// A removed view belongs to the caller again, which is why b is deleted below, while a and c
	// go with the window.
	EXPECT_TRUE(a->RemoveChild(b));
	EXPECT_EQ(b->Window(), nullptr);
	EXPECT_EQ(b->Parent(), nullptr);
	EXPECT_FALSE(a->RemoveChild(b));
	window->Unlock();
	delete b;
}

TEST_F(WindowTest, AttachAndDetachHooksRunInOrder)
{
	// Needs no lock: the window is never shown and so has no thread, and the hooks run on the
	// test's thread.
	static std::vector<std::string> sCalls;
	struct Hooked : BView
	{
		explicit Hooked(const char* name) : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0) {}
		void AttachedToWindow() override { sCalls.push_back(std::string("attached ") + Name()); }
		void AllAttached() override { sCalls.push_back(std::string("all ") + Name()); }
		void DetachedFromWindow() override { sCalls.push_back(std::string("detached ") + Name()); }
	};
	sCalls.clear();
	BWindow* window = MakeWindow(BRect(0, 0, 49, 49));
	Hooked* parent = new Hooked("parent");
	// The parent is not in a window yet, so adding the child calls no hook. Both views are
	// attached together by the AddChild on the window.
	parent->AddChild(new Hooked("child"));
	ASSERT_TRUE(window->Lock());
	window->AddChild(parent);
	window->RemoveChild(parent);
	window->Unlock();
	// The view is already detached, so deleting it must add nothing to the six calls expected.
	delete parent;
	const std::vector<std::string> expected = {"attached parent", "attached child",
	                                           "all child",       "all parent",
	                                           "detached child",  "detached parent"};
	EXPECT_EQ(sCalls, expected);
}

} // namespace
