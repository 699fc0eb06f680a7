// The check box: drawing and flipping its value.
#include <interface/CheckBox.h>

#include <cmath>

namespace {

// Draws a small square box with its label and flips the control's value on a completed click or
// the space bar. A mouse press only starts tracking and the release decides, while the keyboard
// flips at once. Both ways store the new value before invoking, so the message that goes out
// carries the new state.
const float BOX_SIZE = 12;
const float LABEL_GAP = 5;

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox()
{
}

void
BCheckBox::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color background = ViewColor();
	SetHighColor(background);
	FillRect(bounds);

	// Centres the box on a whole pixel: bounds from 0 to 19 have a Height() of 19, so (20 - 12) /
	// 2 puts the top at 4 and the box covers rows 4 to 15.
	float top = std::floor(bounds.top + (bounds.Height() + 1 - BOX_SIZE) / 2);
	BRect box(bounds.left + 1, top, bounds.left + BOX_SIZE, top + BOX_SIZE - 1);
	SetHighColor(ui_color(B_CONTROL_BACKGROUND_COLOR));
	FillRect(box);
	SetHighColor(IsEnabled() ? ui_color(B_CONTROL_BORDER_COLOR)
	                         : tint_color(background, B_DARKEN_2_TINT));
	StrokeRect(box);
	if (Value() == B_CONTROL_ON) {
		// A cross that fills the box, readable at any size.
		BRect mark = box;
		mark.InsetBy(3, 3);
		SetHighColor(LabelColor());
		StrokeLine(mark.LeftTop(), mark.RightBottom());
		StrokeLine(mark.LeftBottom(), mark.RightTop());
		// The second pass, one pixel to the right, thickens both strokes.
		mark.OffsetBy(1, 0);
		StrokeLine(mark.LeftTop(), mark.RightBottom());
		StrokeLine(mark.LeftBottom(), mark.RightTop());
	}
	if (IsFocus() && IsEnabled()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		BRect focus = box;
		// The ring lies one pixel outside the box, which is why the box starts at bounds.left + 1.
		focus.InsetBy(-1, -1);
		StrokeRect(focus);
	}

	font_height height;
	GetFontHeight(&height);
	float baseline =
	        std::floor(bounds.top + (bounds.Height() + 1 + height.ascent - height.descent) / 2);
	SetHighColor(LabelColor());
	SetLowColor(background);
	DrawString(Label(), BPoint(box.right + LABEL_GAP, baseline));
}

void
BCheckBox::MouseDown(BPoint)
{
	if (!IsEnabled())
		return;
	SetMouseEventMask(B_POINTER_EVENTS);
	SetTracking(true);
}

void
BCheckBox::MouseUp(BPoint where)
{
	// Only a press on the enabled control starts tracking, so a release without one changes
	// nothing.
	if (!IsTracking())
		return;
	SetTracking(false);
	if (!Bounds().Contains(where))
		return;
	SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
	Invoke();
}

void
BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_SPACE && IsEnabled()) {
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
		return;
	}
	BControl::KeyDown(bytes, numBytes);
}
