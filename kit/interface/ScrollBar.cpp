// The scroll bar: its value and range, its drawing, and clicks and drags on its parts.
#include <interface/ScrollBar.h>

#include <algorithm>
#include <cmath>

namespace {

// Turns clicks and drags into a value, and the value into a position of the target. MouseDown and
// MouseMoved work out a new value and hand it to SetValue, which limits it to the range, redraws
// and calls ValueChanged to scroll the target; _FollowTarget is the way back and stores the value
// without that call. Drawing and hit testing share the same arrow and thumb frames, so the parts
// react where they are seen. An empty range, with fMax equal to fMin, hides the thumb and makes
// clicks do nothing.
const float MINIMUM_THUMB = 8;

} // namespace

// The bounds may come in either order; the value starts at the lower one, and the target is not
// scrolled.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target), fOrientation(direction), fMin(std::min(min, max)), fMax(std::max(min, max)),
      fValue(std::min(min, max)), fProportion(0), fSmallStep(1), fLargeStep(10),
      fDraggingThumb(false), fGrabOffset(0)
{
	SetViewColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
}

BScrollBar::~BScrollBar()
{
}

void
BScrollBar::SetValue(float value)
{
	// Rounding comes before clamping, so the result cannot leave a range with fractional bounds:
	// with a maximum of 9.5, 9.7 rounds to 10 and ends at 9.5.
	value = std::clamp(std::round(value), fMin, fMax);
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
	ValueChanged(fValue);
}

void
BScrollBar::_FollowTarget(float value)
{
	value = std::round(value);
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

float
BScrollBar::Value() const
{
	return fValue;
}

void
BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == nullptr)
		return;
	// The other coordinate keeps the target's present origin, so a horizontal and a vertical bar
	// can share one target.
	BPoint origin = fTarget->Bounds().LeftTop();
	if (fOrientation == B_HORIZONTAL)
		origin.x = newValue;
	else
		origin.y = newValue;
	fTarget->ScrollTo(origin);
}

void
BScrollBar::SetProportion(float proportion)
{
	fProportion = std::clamp(proportion, 0.0f, 1.0f);
	Invalidate();
}

float
BScrollBar::Proportion() const
{
	return fProportion;
}

void
BScrollBar::SetRange(float min, float max)
{
	fMin = std::min(min, max);
	fMax = std::max(min, max);
	Invalidate();
	// This bypasses SetValue, so the value is not rounded, and the target scrolls only if the
	// value fell outside: 80 in a new range of 0 to 50 becomes 50.
	float clamped = std::clamp(fValue, fMin, fMax);
	if (clamped != fValue) {
		fValue = clamped;
		ValueChanged(fValue);
	}
}

void
BScrollBar::GetRange(float* min, float* max) const
{
	if (min != nullptr)
		*min = fMin;
	if (max != nullptr)
		*max = fMax;
}

void
BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = smallStep;
	fLargeStep = largeStep;
}

void
BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != nullptr)
		*smallStep = fSmallStep;
	if (largeStep != nullptr)
		*largeStep = fLargeStep;
}

void
BScrollBar::SetTarget(BView* target)
{
	// Only the pointer changes; the bar does not scroll the new target until its value next
	// changes.
	fTarget = target;
}

BView*
BScrollBar::Target() const
{
	return fTarget;
}

orientation
BScrollBar::Orientation() const
{
	return fOrientation;
}

BRect
BScrollBar::DecrementArrowFrame() const
{
	BRect bounds = Bounds();
	if (fOrientation == B_HORIZONTAL)
		return BRect(bounds.left, bounds.top, bounds.left + bounds.Height(), bounds.bottom);
	return BRect(bounds.left, bounds.top, bounds.right, bounds.top + bounds.Width());
}

BRect
BScrollBar::IncrementArrowFrame() const
{
	BRect bounds = Bounds();
	if (fOrientation == B_HORIZONTAL)
		return BRect(bounds.right - bounds.Height(), bounds.top, bounds.right, bounds.bottom);
	return BRect(bounds.left, bounds.bottom - bounds.Width(), bounds.right, bounds.bottom);
}

float
BScrollBar::_TrackLength() const
{
	BRect bounds = Bounds();
	// Each arrow is as long as the bar is thick, counted in pixels: a vertical bar 14 wide and 100
	// high leaves 99 - 28 + 1 = 72.
	float length = fOrientation == B_HORIZONTAL ? bounds.Width() - 2 * (bounds.Height() + 1)
	                                            : bounds.Height() - 2 * (bounds.Width() + 1);
	return std::max(0.0f, length + 1);
}

float
BScrollBar::_Along(BPoint point) const
{
	return fOrientation == B_HORIZONTAL ? point.x : point.y;
}

// Places the thumb in proportion to the value. With a track of 72, a proportion of 0.25 and a
// value of 50 in 0 to 100, the thumb is 18 long, 54 pixels stay free and it starts 27 into the
// track.
BRect
BScrollBar::ThumbFrame() const
{
	if (fMax <= fMin)
		return BRect();
	float track = _TrackLength();
	float thumb =
	        std::max(MINIMUM_THUMB, std::floor(track * (fProportion > 0 ? fProportion : 0.1f)));
	// A track shorter than the minimum thumb limits it; with no track at all the frame comes out
	// invalid and Draw skips it.
	thumb = std::min(thumb, track);
	float start = (fOrientation == B_HORIZONTAL ? DecrementArrowFrame().right
	                                            : DecrementArrowFrame().bottom) +
	              1;
	// _FollowTarget can leave the value outside the range, which would push the thumb out of its
	// track.
	float value = std::clamp(fValue, fMin, fMax);
	float offset = std::floor((track - thumb) * (value - fMin) / (fMax - fMin));
	BRect bounds = Bounds();
	if (fOrientation == B_HORIZONTAL)
		return BRect(start + offset, bounds.top + 1, start + offset + thumb - 1, bounds.bottom - 1);
	return BRect(bounds.left + 1, start + offset, bounds.right - 1, start + offset + thumb - 1);
}

void
BScrollBar::_DrawArrow(BRect frame, bool increment)
{
	rgb_color face = ui_color(B_CONTROL_BACKGROUND_COLOR);
	SetHighColor(face);
	FillRect(frame);
	SetHighColor(tint_color(face, B_DARKEN_2_TINT));
	StrokeRect(frame);
	SetHighColor(fMax > fMin ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(face, B_DARKEN_2_TINT));
	float centerX = std::floor((frame.left + frame.right) / 2);
	float centerY = std::floor((frame.top + frame.bottom) / 2);
	float size = 3;
	if (fOrientation == B_HORIZONTAL) {
		float tip = increment ? centerX + size : centerX - size;
		float back = increment ? centerX - size + 1 : centerX + size - 1;
		FillTriangle(BPoint(tip, centerY), BPoint(back, centerY - size),
		             BPoint(back, centerY + size));
	} else {
		float tip = increment ? centerY + size : centerY - size;
		float back = increment ? centerY - size + 1 : centerY + size - 1;
		FillTriangle(BPoint(centerX, tip), BPoint(centerX - size, back),
		             BPoint(centerX + size, back));
	}
}

void
BScrollBar::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(ViewColor());
	FillRect(bounds);
	SetHighColor(tint_color(ViewColor(), B_DARKEN_2_TINT));
	StrokeRect(bounds);
	_DrawArrow(DecrementArrowFrame(), false);
	_DrawArrow(IncrementArrowFrame(), true);

	BRect thumb = ThumbFrame();
	if (thumb.IsValid()) {
		rgb_color face = ui_color(B_CONTROL_BACKGROUND_COLOR);
		SetHighColor(face);
		FillRect(thumb);
		SetHighColor(tint_color(face, B_DARKEN_2_TINT));
		StrokeRect(thumb);
	}
}

void
BScrollBar::MouseDown(BPoint where)
{
	if (fMax <= fMin)
		return;
	if (DecrementArrowFrame().Contains(where)) {
		SetValue(fValue - fSmallStep);
		return;
	}
	if (IncrementArrowFrame().Contains(where)) {
		SetValue(fValue + fSmallStep);
		return;
	}
	BRect thumb = ThumbFrame();
	if (thumb.Contains(where)) {
		fDraggingThumb = true;
		// Remembering the grab point keeps the thumb's start from jumping to the pointer on the
		// first move.
		fGrabOffset = _Along(where) - _Along(thumb.LeftTop());
		// Keeps pointer moves coming until the button is released, even outside the bar.
		SetMouseEventMask(B_POINTER_EVENTS);
		return;
	}
	// A click in the track pages towards the pointer.
	if (_Along(where) < _Along(thumb.LeftTop()))
		SetValue(fValue - fLargeStep);
	else
		SetValue(fValue + fLargeStep);
}

void
BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fDraggingThumb)
		return;
	BRect thumb = ThumbFrame();
	float thumbLength = _Along(thumb.RightBottom()) - _Along(thumb.LeftTop()) + 1;
	float free = _TrackLength() - thumbLength;
	// The thumb fills the track, so there is no free distance to divide by.
	if (free <= 0)
		return;
	float start = (fOrientation == B_HORIZONTAL ? DecrementArrowFrame().right
	                                            : DecrementArrowFrame().bottom) +
	              1;
	float offset = _Along(where) - fGrabOffset - start;
	// The reverse of ThumbFrame: an offset of 27 with 54 free in a range of 0 to 100 gives 50.
	// SetValue limits a pointer dragged past either end.
	SetValue(fMin + offset * (fMax - fMin) / free);
}

void
BScrollBar::MouseUp(BPoint where)
{
	// The final position counts too, and must be handled while fDraggingThumb is still set, or
	// MouseMoved would ignore it.
	if (fDraggingThumb)
		MouseMoved(where, B_INSIDE_VIEW, nullptr);
	fDraggingThumb = false;
}
