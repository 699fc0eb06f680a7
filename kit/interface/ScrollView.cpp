// The scroll view: where its target and scroll bars go, and its border.
#include <interface/ScrollView.h>

namespace {

// Wraps a target view in a border and optional scroll bars while keeping the target's size.
// OuterFrame grows the target's frame into the scroll view's own, and the constructor takes the
// same amounts off again to find where the target and the bars go, so the two must change
// together. The bars scroll the target by themselves; this view draws the border and the corner
// between the bars.
BRect
OuterFrame(BView* target, bool horizontal, bool vertical, border_style border)
{
	BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
	float size = BScrollView::BorderSize(border);
	// Negative insets grow the frame: a target from 100 to 199 across, with the fancy border and a
	// vertical bar, gives 98 to 215.
	frame.InsetBy(-size, -size);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}

} // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(OuterFrame(target, horizontal, vertical, border), name, resizingMode,
            flags | B_FRAME_EVENTS | (border != B_NO_BORDER ? (uint32)B_WILL_DRAW : 0U)),
      fTarget(target), fHorizontalBar(nullptr), fVerticalBar(nullptr), fBorder(border)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	float size = BorderSize(border);
	// The same sums in the view's own coordinates: bounds 0 to 117 lose 2 on each side and 14 for
	// the bar, leaving 2 to 101, the target's 100 pixels.
	BRect inner = Bounds();
	inner.InsetBy(size, size);
	if (vertical)
		inner.right -= B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		inner.bottom -= B_H_SCROLL_BAR_HEIGHT;

	if (fTarget != nullptr) {
		// The target leaves its old parent before it is added here; OuterFrame has already read
		// its frame there.
		if (fTarget->Parent() != nullptr)
			fTarget->RemoveSelf();
		fTarget->MoveTo(inner.LeftTop());
		AddChild(fTarget);
	}
	if (vertical) {
		BRect frame(inner.right + 1, inner.top, inner.right + B_V_SCROLL_BAR_WIDTH, inner.bottom);
		// The range starts empty, so the bar shows no thumb and ignores clicks until SetRange
		// widens it.
		fVerticalBar = new BScrollBar(frame, "_VSB_", fTarget, 0, 0, B_VERTICAL);
		AddChild(fVerticalBar);
	}
	if (horizontal) {
		BRect frame(inner.left, inner.bottom + 1, inner.right,
		            inner.bottom + B_H_SCROLL_BAR_HEIGHT);
		fHorizontalBar = new BScrollBar(frame, "_HSB_", fTarget, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontalBar);
	}
}

BScrollView::~BScrollView()
{
}

float
BScrollView::BorderSize(border_style border)
{
	return border == B_FANCY_BORDER ? 2 : border == B_PLAIN_BORDER ? 1 : 0;
}

void
BScrollView::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
	if (fBorder == B_PLAIN_BORDER) {
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeRect(bounds);
	} else if (fBorder == B_FANCY_BORDER) {
		// Sunken: dark on the top-left and light on the bottom-right, then a dark inner ring.
		SetHighColor(tint_color(base, B_DARKEN_1_TINT));
		StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
		StrokeLine(bounds.LeftTop(), bounds.RightTop());
		SetHighColor(tint_color(base, B_LIGHTEN_2_TINT));
		// Drawn after the dark lines, so the shared top-right and bottom-left corners end up
		// light.
		StrokeLine(bounds.RightTop(), bounds.RightBottom());
		StrokeLine(bounds.RightBottom(), bounds.LeftBottom());
		bounds.InsetBy(1, 1);
		SetHighColor(tint_color(base, B_DARKEN_3_TINT));
		StrokeRect(bounds);
	}
	if (fHorizontalBar != nullptr && fVerticalBar != nullptr) {
		// The square where the two bars meet.
		BRect corner(fVerticalBar->Frame().left, fHorizontalBar->Frame().top,
		             fVerticalBar->Frame().right, fHorizontalBar->Frame().bottom);
		SetHighColor(base);
		FillRect(corner);
	}
}

void
BScrollView::FrameResized(float width, float height)
{
	// The border and the corner move with the edges.
	Invalidate();
	BView::FrameResized(width, height);
}

// Gives null for a bar the constructor was not asked to make.
BScrollBar*
BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontalBar : fVerticalBar;
}

BView*
BScrollView::Target() const
{
	return fTarget;
}

border_style
BScrollView::Border() const
{
	return fBorder;
}
