// Drag and drop between windows, end to end through the display's input path.
#include "WindowFixture.h"

#include <app/Message.h>
#include <kernel/OS.h>

#include <atomic>
#include <mutex>

namespace {

// Runs whole drags between two windows and checks who gets the message, on which thread and at
// which point. The source view polls the mouse in its press handler and, once the pointer has
// moved, hands a message and a drawn bitmap to DragMessage. The target view records the drop and
// replies, and the reply returns to the source. Window threads write these records while the
// test's thread reads them, so both views guard theirs with a lock and this counter is atomic.
std::atomic<int32> sImageViewsDeleted{0};

class ImageView : public BView
{
public:
	ImageView(BRect frame) : BView(frame, "_bmv", B_FOLLOW_NONE, B_WILL_DRAW) {}
	// A bitmap deletes its views with itself, so this count shows whether the drag image was
	// freed.
	~ImageView() override { sImageViewsDeleted++; }
};

// Starts a drag carrying a colour, with a drawn bitmap, as soon as the pointer moves while
// pressed; answers of the drop target come back to it.
class SourceView : public BView
{
public:
	SourceView(BRect frame) : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW) {}

	// Holds the window's thread in a loop until the button is up, which is a click and drags
	// nothing, or until the pointer has left the point of the press.
	void MouseDown(BPoint where) override
	{
		for (;;) {
			BPoint point;
			uint32 buttons;
			GetMouse(&point, &buttons);
			if (buttons == 0)
				return;
			if (point != where)
				break;
			// Waits 2 milliseconds between polls so that the loop does not spin.
			snooze(2000);
		}
		BMessage drag(B_PASTE);
		rgb_color color = {16, 171, 205, 255};
		drag.AddData("RGBColor", B_RGB_COLOR_TYPE, &color, sizeof(color));
		// The last argument lets the bitmap take views; drawing through them needs the bitmap's
		// lock.
		BBitmap* bitmap = new BBitmap(Bounds(), B_RGB32, true);
		bitmap->Lock();
		BView* image = new ImageView(Bounds());
		bitmap->AddChild(image);
		image->SetHighColor(0, 0, 0);
		image->StrokeRect(image->Bounds());
		// Waits until the drawing has reached the bitmap, which is given away right after.
		image->Sync();
		bitmap->Unlock();
		// DragMessage takes over the bitmap, so it is not deleted here. Passing this view as the
		// reply target is what brings the answer to MessageReceived.
		DragMessage(&drag, bitmap, B_OP_ALPHA, where, this);
	}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fReplies.push_back(message->what);
	}

	// Returns a copy made under the lock, so the caller can go through it while replies still
	// arrive.
	std::vector<uint32> Replies()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fReplies;
	}

private:
	std::mutex fLock;
	std::vector<uint32> fReplies;
};

// Takes drops: records what came and where, and asks the source to copy.
class TargetView : public BView
{
public:
	TargetView(BRect frame) : BView(frame, "target", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fDrops++;
		fWasDropped = message->WasDropped();
		fDropPoint = message->DropPoint();
		fThread = find_thread(nullptr);
		const void* data;
		ssize_t size;
		// The size is checked before the bytes are read as a colour. The data belongs to the
		// message, so the colour is copied out.
		if (message->FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK && size == 4)
			fColor = *(const rgb_color*)data;
		message->SendReply(B_COPY_TARGET);
	}

	// Public because the tests take it themselves around the fields below.
	std::mutex fLock;
	int32 fDrops = 0;
	bool fWasDropped = false;
	BPoint fDropPoint;
	thread_id fThread = -1;
	rgb_color fColor = {0, 0, 0, 0};
};

class DragDropTest : public WindowTest
{
protected:
	void SetUp() override
	{
		// The two windows do not overlap, so a screen point lies in one of them at most.
		fSourceWindow = MakeWindow(BRect(50, 50, 249, 149), "Source");
		fTargetWindow = MakeWindow(BRect(400, 300, 599, 399), "Target");
		fSource = new SourceView(BRect(10, 10, 140, 35));
		fTarget = new TargetView(BRect(20, 20, 150, 45));
		fSourceWindow->AddChild(fSource);
		fTargetWindow->AddChild(fTarget);
		ShowAndWait(fSourceWindow);
		ShowAndWait(fTargetWindow);
		// The counter is shared by the tests of this file, so it starts from 0 again here.
		sImageViewsDeleted = 0;
	}

	BWindow* fSourceWindow;
	BWindow* fTargetWindow;
	SourceView* fSource;
	TargetView* fTarget;
};

TEST_F(DragDropTest, DropReachesTheViewUnderThePointerInAnotherWindow)
{
	BPoint from = TestDriver::ScreenPoint(fSource, BPoint(5, 5));
	BPoint to = TestDriver::ScreenPoint(fTarget, BPoint(30, 10));
	TestDriver::Drag(from, to, 10);
	// The predicate takes the lock anew on each poll and lets it go in between; holding it
	// throughout would keep the target from recording the drop.
	ASSERT_EQ(TestDriver::WaitFor([&] {
		          std::lock_guard<std::mutex> guard(fTarget->fLock);
		          return fTarget->fDrops > 0;
	          }),
	          B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(fTargetWindow), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(fSourceWindow), B_OK);
	{
		std::lock_guard<std::mutex> guard(fTarget->fLock);
		EXPECT_EQ(fTarget->fDrops, 1);
		EXPECT_TRUE(fTarget->fWasDropped);
		EXPECT_EQ(fTarget->fDropPoint, to) << "the drop point is on the screen";
		EXPECT_EQ(fTarget->fThread, fTargetWindow->Thread());
		EXPECT_EQ(fTarget->fColor, make_color(16, 171, 205, 255));
	}
	EXPECT_EQ(sImageViewsDeleted, 1) << "the drag image went with the drag";
	EXPECT_EQ(TestDriver::WaitFor([&] { return !fSource->Replies().empty(); }), B_OK);
	EXPECT_EQ(fSource->Replies(), std::vector<uint32>{B_COPY_TARGET});
}

TEST_F(DragDropTest, WhereTheDragEndsDecidesWhoGetsIt)
{
	struct Case
	{
		const char* name;
		BPoint to;
		int32 drops;
	};
	// The target view covers (420,320)-(550,345) on the screen: the window's origin (400,300) plus
	// the view's frame. So (410,310) is in the window but outside the view, and (430,330) is
	// inside it.
	const Case cases[] = {
	        // On the empty screen nobody gets it.
	        {"empty screen", BPoint(900, 700), 0},
	        // On the target window but beside the target view: the window's top view.
	        {"beside the view", BPoint(410, 310), 0},
	        {"on the view", BPoint(430, 330), 1},
	};
	for (const Case& row : cases) {
		{
			// Locked in a block of its own, because the target needs the lock during the drag that
			// follows.
			std::lock_guard<std::mutex> guard(fTarget->fLock);
			fTarget->fDrops = 0;
		}
		sImageViewsDeleted = 0;
		TestDriver::Drag(TestDriver::ScreenPoint(fSource, BPoint(5, 5)), row.to, 4);
		ASSERT_EQ(TestDriver::WaitIdle(fSourceWindow), B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(fTargetWindow), B_OK);
		std::lock_guard<std::mutex> guard(fTarget->fLock);
		EXPECT_EQ(fTarget->fDrops, row.drops) << row.name;
		// The image has to be freed once per drag, also when nobody took the drop.
		EXPECT_EQ(sImageViewsDeleted, 1) << row.name;
	}
}

TEST_F(DragDropTest, AClickWithoutMovementDragsNothing)
{
	// Press and release share one point, so the polling loop ends on the released button before a
	// message or bitmap is built.
	TestDriver::Click(TestDriver::ScreenPoint(fSource, BPoint(5, 5)));
	ASSERT_EQ(TestDriver::WaitIdle(fSourceWindow), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(fTargetWindow), B_OK);
	std::lock_guard<std::mutex> guard(fTarget->fLock);
	EXPECT_EQ(fTarget->fDrops, 0);
	EXPECT_EQ(sImageViewsDeleted, 0) << "no image was made";
}

} // namespace
