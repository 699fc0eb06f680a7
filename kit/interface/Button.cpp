// The push button: drawing, press tracking and the default button's Enter key.
#include <interface/Button.h>

#include <interface/Window.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws a push button and turns clicks and keys into Invoke. A press runs from MouseDown, which
// starts tracking, through MouseMoved to MouseUp, and meanwhile the control's value tells whether
// the pointer is over the button. Which button is the default is recorded by the window;
// fMakeDefaultWhenAttached holds the wish while there is no window, and AttachedToWindow passes it
// on.
const float MINIMUM_WIDTH = 50;
const float LABEL_PADDING = 10;

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fMakeDefaultWhenAttached(false)
{
}

BButton::~BButton()
{
}

void
BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	if (fMakeDefaultWhenAttached)
		Window()->SetDefaultButton(this);
}

void
BButton::DetachedFromWindow()
{
	// The window must not keep pressing a button that has left it.
	if (Window() != nullptr && Window()->DefaultButton() == this) {
		Window()->SetDefaultButton(nullptr);
		// Remembered so that the button becomes the default again when it is next attached.
		fMakeDefaultWhenAttached = true;
	}
	BControl::DetachedFromWindow();
}

void
BButton::Draw(BRect)
{
	BRect bounds = Bounds();
	rgb_color base = ui_color(B_CONTROL_BACKGROUND_COLOR);
	rgb_color border = ui_color(B_CONTROL_BORDER_COLOR);
	// The value alone is not enough, since code can set it without the button being held down.
	bool pressed = IsTracking() && Value() == B_CONTROL_ON;

	// A default button wears a second, darker ring so the user sees what Enter does.
	if (IsDefault()) {
		SetHighColor(tint_color(border, B_DARKEN_2_TINT));
		StrokeRect(bounds);
		// The ring is taken out of the button's own frame, so the border and face shrink by a
		// pixel; the label is centred on the full bounds and stays put.
		bounds.InsetBy(1, 1);
	}
	SetHighColor(IsEnabled() ? border : tint_color(base, B_DARKEN_2_TINT));
	StrokeRect(bounds);
	bounds.InsetBy(1, 1);

	rgb_color face = pressed ? tint_color(base, B_DARKEN_2_TINT) : base;
	SetHighColor(face);
	FillRect(bounds);

	// A one-pixel bevel: light on the top-left, shadow on the bottom-right, swapped when down.
	rgb_color light = tint_color(face, B_LIGHTEN_2_TINT);
	rgb_color shadow = tint_color(face, B_DARKEN_1_TINT);
	SetHighColor(pressed ? shadow : light);
	StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
	StrokeLine(bounds.LeftTop(), bounds.RightTop());
	// Drawn second, this pair of lines covers the two corners it shares with the first, top right
	// and bottom left.
	SetHighColor(pressed ? light : shadow);
	StrokeLine(bounds.RightTop(), bounds.RightBottom());
	StrokeLine(bounds.RightBottom(), bounds.LeftBottom());

	if (IsFocus() && IsEnabled()) {
		SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
		BRect focusRect = bounds;
		focusRect.InsetBy(2, 2);
		StrokeRect(focusRect);
	}

	font_height height;
	GetFontHeight(&height);
	BRect full = Bounds();
	float x = std::floor(full.left + (full.Width() + 1 - StringWidth(Label())) / 2);
	// Centres the text and finds its baseline: for a button 24 pixels high at top 0, with ascent
	// 10 and descent 2, y is (24 + 10 - 2) / 2 = 16, leaving 6 pixels above and below.
	float y = std::floor(full.top + (full.Height() + 1 + height.ascent - height.descent) / 2);
	SetHighColor(LabelColor());
	SetLowColor(face);
	DrawString(Label(), BPoint(x, y));
}

void
BButton::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	// Keeps moves and the release coming once the pointer has left the button; otherwise a release
	// outside would leave it tracking.
	SetMouseEventMask(B_POINTER_EVENTS);
	SetTracking(true);
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void
BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!IsTracking())
		return;
	SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void
BButton::MouseUp(BPoint where)
{
	if (!IsTracking())
		return;
	bool inside = Bounds().Contains(where);
	// Tracking and value are reset before Invoke, so the button is already up when its message
	// goes out. A release outside resets them too but sends nothing, which lets the user back out
	// of a press.
	SetTracking(false);
	SetValue(B_CONTROL_OFF);
	if (inside)
		Invoke();
}

void
BButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE) && IsEnabled()) {
		// The space bar is only the focused button's; Enter is also the default button's.
		if (bytes[0] == B_ENTER || IsFocus()) {
			Invoke();
			return;
		}
	}
	BControl::KeyDown(bytes, numBytes);
}

void
BButton::GetPreferredSize(float* width, float* height)
{
	font_height fontHeight;
	GetFontHeight(&fontHeight);
	// The sizes are pixel counts, so ResizeTo needs one less. A label 20 wide gives 40 and is
	// raised to 50; one 41.3 wide gives 62.
	if (width != nullptr)
		*width = std::max(MINIMUM_WIDTH, std::ceil(StringWidth(Label()) + 2 * LABEL_PADDING));
	if (height != nullptr)
		*height = std::ceil(fontHeight.ascent + fontHeight.descent) + 8;
}

void
BButton::MakeDefault(bool flag)
{
	BWindow* window = Window();
	if (window == nullptr) {
		// With no window to tell yet, the wish waits for AttachedToWindow, and IsDefault answers
		// from it.
		fMakeDefaultWhenAttached = flag;
		return;
	}
	fMakeDefaultWhenAttached = false;
	BButton* current = window->DefaultButton();
	if (flag && current != this) {
		window->SetDefaultButton(this);
		// The former default has to be redrawn as well, or its ring would stay on screen.
		if (current != nullptr)
			current->Invalidate();
	} else if (!flag && current == this)
		window->SetDefaultButton(nullptr);
	Invalidate();
}

bool
BButton::IsDefault() const
{
	BWindow* window = Window();
	if (window == nullptr)
		return fMakeDefaultWhenAttached;
	return window->DefaultButton() == this;
}
