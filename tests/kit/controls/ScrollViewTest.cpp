// Scroll views: where the target and the bars go for each option, and scrolling by clicks.
#include "ControlsFixture.h"

#include <interface/ScrollView.h>

namespace {

// Checks scroll view geometry without a window, then scrolling in a window that is shown. The
// first test wraps a target of fixed size in different borders and bars, and derives the expected
// frames from the target's old frame. The second clicks arrows and track, drags the thumb and
// resizes, comparing the bar's value with the top of the target's bounds after each scroll. Its
// steps build on one another, as the value is carried from one to the next.
TEST(ScrollViewLayout, BarsLieOutsideTheTargetsFrame)
{
	struct Case
	{
		bool horizontal;
		bool vertical;
		border_style border;
		float borderSize;
	};
	const Case cases[] = {
	        {true, false, B_FANCY_BORDER, 2},
	        {true, true, B_FANCY_BORDER, 2},
	        {false, true, B_PLAIN_BORDER, 1},
	        {false, false, B_NO_BORDER, 0},
	};
	// The scroll view grows outwards from this. With a fancy border and a horizontal bar its frame
	// is left -2, top 18, right 401 and bottom 66 plus the bar's height.
	const BRect targetFrame(0, 20, 399, 64);
	for (const Case& row : cases) {
		// On the heap because the scroll view takes it as a child and deletes it when scroll goes
		// out of scope at the end of each round.
		BView* target = new BView(targetFrame, "target", B_FOLLOW_ALL, B_WILL_DRAW);
		BScrollView scroll("scroll", target, B_FOLLOW_LEFT_RIGHT, 0, row.horizontal, row.vertical,
		                   row.border);
		std::string name = std::string(row.horizontal ? "h" : "-") + (row.vertical ? "v" : "-") +
		                   " border " + std::to_string(row.border);

		BRect frame = scroll.Frame();
		EXPECT_EQ(frame.left, targetFrame.left - row.borderSize) << name;
		EXPECT_EQ(frame.top, targetFrame.top - row.borderSize) << name;
		EXPECT_EQ(frame.right,
		          targetFrame.right + row.borderSize + (row.vertical ? B_V_SCROLL_BAR_WIDTH : 0))
		        << name;
		EXPECT_EQ(frame.bottom, targetFrame.bottom + row.borderSize +
		                                (row.horizontal ? B_H_SCROLL_BAR_HEIGHT : 0))
		        << name;

		EXPECT_EQ(target->Parent(), &scroll) << name;
		BRect inside = target->Frame();
		// The target's frame now counts from the scroll view's corner, so its origin is just the
		// border: (2, 2) for the fancy one.
		EXPECT_EQ(inside.LeftTop(), BPoint(row.borderSize, row.borderSize)) << name;
		EXPECT_EQ(inside.Width(), targetFrame.Width()) << name;
		EXPECT_EQ(inside.Height(), targetFrame.Height()) << name;

		BScrollBar* horizontal = scroll.ScrollBar(B_HORIZONTAL);
		BScrollBar* vertical = scroll.ScrollBar(B_VERTICAL);
		EXPECT_EQ(horizontal != nullptr, row.horizontal) << name;
		EXPECT_EQ(vertical != nullptr, row.vertical) << name;
		if (horizontal != nullptr) {
			BRect bar = horizontal->Frame();
			// Edges are inclusive, so touching without overlap means one pixel further: a target
			// from 2 to 46 has its bar start at 47.
			EXPECT_EQ(bar.top, inside.bottom + 1) << name;
			EXPECT_EQ(bar.Height() + 1, B_H_SCROLL_BAR_HEIGHT) << name;
			EXPECT_EQ(bar.left, inside.left) << name;
			EXPECT_EQ(bar.right, inside.right) << name;
			EXPECT_EQ(horizontal->Orientation(), B_HORIZONTAL);
			EXPECT_EQ(horizontal->Target(), target);
		}
		if (vertical != nullptr) {
			BRect bar = vertical->Frame();
			EXPECT_EQ(bar.left, inside.right + 1) << name;
			EXPECT_EQ(bar.Width() + 1, B_V_SCROLL_BAR_WIDTH) << name;
			EXPECT_EQ(bar.top, inside.top) << name;
			EXPECT_EQ(bar.bottom, inside.bottom) << name;
		}
		// Nothing of the scroll view lies past its bars and border.
		BRect bounds = scroll.Bounds();
		for (BScrollBar* bar : {horizontal, vertical}) {
			if (bar != nullptr) {
				EXPECT_TRUE(bounds.Contains(bar->Frame())) << name;
			}
		}
	}
}

class ScrollViewTest : public ControlsTest
{
};

TEST_F(ScrollViewTest, ClicksOnTheBarScrollTheTargetAndTheBarsFollowResizing)
{
	RecordingWindow* window = MakeWindow(BRect(100, 100, 399, 299), "Scrolling");
	BView* target = new BView(BRect(10, 10, 209, 109), "target", B_FOLLOW_ALL, B_WILL_DRAW);
	BScrollView* scroll = new BScrollView("scroll", target, B_FOLLOW_ALL, 0, false, true);
	window->AddChild(scroll);
	BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
	bar->SetRange(0, 300);
	bar->SetSteps(10, 50);
	bar->SetProportion(0.25f);
	ShowAndWait(window);

	struct Case
	{
		const char* name;
		bool increment;
		bool inTrack;
		float expected;
	};
	// The expected values add up from row to row, 10 for an arrow and 50 for the track, so the
	// rows cannot be reordered. The last one shows that the value stops at 0.
	const Case cases[] = {
	        {"down arrow", true, false, 10},
	        {"down arrow again", true, false, 20},
	        {"track below the thumb", true, true, 70},
	        {"up arrow", false, false, 60},
	        {"track above the thumb", false, true, 10},
	        {"up arrow at the top", false, false, 0},
	        {"up arrow past the top", false, false, 0},
	};
	for (const Case& row : cases) {
		// Worked out anew for each row, because the thumb moves with the value. Track clicks land
		// 3 pixels past the end of the thumb.
		BPoint where = Locked(window, [&] {
			BRect arrow = row.increment ? bar->IncrementArrowFrame() : bar->DecrementArrowFrame();
			BRect thumb = bar->ThumbFrame();
			float x = (arrow.left + arrow.right) / 2;
			if (!row.inTrack)
				return BPoint(x, (arrow.top + arrow.bottom) / 2);
			return BPoint(x, row.increment ? thumb.bottom + 3 : thumb.top - 3);
		});
		TestDriver::Click(TestDriver::ScreenPoint(bar, where));
		Idle(window);
		EXPECT_EQ(Locked(window, [&] { return bar->Value(); }), row.expected) << row.name;
		EXPECT_EQ(Locked(window, [&] { return target->Bounds().top; }), row.expected) << row.name;
	}

	// Dragging the thumb moves the value in proportion to the free length of the track.
	BRect thumb = Locked(window, [&] { return bar->ThumbFrame(); });
	// The track's pixels less the thumb's. With arrows ending at 13 and starting at 86 the track
	// has 72 pixels; a thumb of Height() 17 covers 18, which leaves 54.
	float free = Locked(window, [&] {
		return bar->IncrementArrowFrame().top - bar->DecrementArrowFrame().bottom - 1 -
		       thumb.Height() - 1;
	});
	// Keeps the 30-pixel drag inside the track: at 40 free pixels it gives 30 * 300 / 40 = 225,
	// still below the maximum of 300. The clicks above left the value at 0, so the result is the
	// whole movement.
	ASSERT_GT(free, 40);
	BPoint grab((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
	TestDriver::Drag(TestDriver::ScreenPoint(bar, grab),
	                 TestDriver::ScreenPoint(bar, grab + BPoint(0, 30)), 5);
	Idle(window);
	float dragged = Locked(window, [&] { return bar->Value(); });
	EXPECT_NEAR(dragged, 30 * 300 / free, 2);
	EXPECT_EQ(Locked(window, [&] { return target->Bounds().top; }), dragged);

	// The bar stays outside the target's right edge as the window grows.
	Locked(window, [&] { window->ResizeBy(60, 40); });
	Idle(window);
	BRect targetFrame = Locked(window, [&] { return target->Frame(); });
	BRect barFrame = Locked(window, [&] { return bar->Frame(); });
	// Both frames are in the scroll view's coordinates, so they can be compared directly.
	EXPECT_EQ(barFrame.left, targetFrame.right + 1);
	EXPECT_EQ(barFrame.bottom, targetFrame.bottom);
}

} // namespace
