// The control base: label, value, enabled state and the message sent when the control is used.
#include <interface/Control.h>

#include <interface/private/ParentColor.h>

#include <app/Message.h>
#include <interface/Window.h>

// Keeps the label, value, enabled and tracking state that controls share, and sends their message
// with the value added. The setters return early when nothing changes and otherwise store and
// invalidate, so a repeated call causes no redraw. Invoke reads the value when it is called, so a
// subclass has to set the value first.
BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BInvoker(message, nullptr), BView(frame, name, resizingMode, flags),
      fLabel(label != nullptr ? label : ""), fValue(B_CONTROL_OFF), fEnabled(true), fTracking(false)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ViewColor());
}

BControl::~BControl()
{
}

void
BControl::AttachedToWindow()
{
	// A control nobody aimed anywhere talks to its window, which is what most windows expect.
	if (Target() == nullptr)
		SetTarget(Window());
	BPrivate::AdoptParentColor(this);
	BView::AttachedToWindow();
}

void
BControl::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	BView::MakeFocus(focus);
	Invalidate();
}

void
BControl::SetLabel(const char* label)
{
	// A null label becomes an empty one, so Label() never returns null.
	std::string newLabel = label != nullptr ? label : "";
	if (newLabel == fLabel)
		return;
	fLabel = newLabel;
	Invalidate();
}

const char*
BControl::Label() const
{
	// The pointer belongs to fLabel and holds only until the label next changes.
	return fLabel.c_str();
}

void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

int32
BControl::Value() const
{
	return fValue;
}

void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
}

bool
BControl::IsEnabled() const
{
	return fEnabled;
}

status_t
BControl::Invoke(BMessage* message)
{
	// A message passed in replaces the control's own for this one call; with neither, nothing is
	// sent.
	BMessage* model = message != nullptr ? message : Message();
	if (model == nullptr)
		return B_BAD_VALUE;

	// The value goes into a copy, or each press would add another "be:value" to the control's own
	// message.
	BMessage copy(*model);
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}

bool
BControl::IsTracking() const
{
	return fTracking;
}

void
BControl::SetTracking(bool tracking)
{
	if (tracking == fTracking)
		return;
	fTracking = tracking;
	Invalidate();
}

rgb_color
BControl::LabelColor() const
{
	rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
	if (!fEnabled)
		text = tint_color(ViewColor(), B_DARKEN_3_TINT);
	return text;
}
