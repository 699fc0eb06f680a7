// The base of the kit's controls: a view that holds a value and sends a message when used.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <app/Invoker.h>
#include <interface/View.h>

#include <string>

enum {
	B_CONTROL_OFF = 0,
	B_CONTROL_ON = 1,
};

// BControl: a view with a label and an int32 value that sends its message, through the
// BInvoker it also is, when the user changes or presses it.
//
// A control belongs to its window's thread like every view. It has no target of its own until
// one is set: once attached, a control without a target sends to its window. Invoke adds the
// field "be:value" (the value, int32) to the copy it sends, beside the invoker's "when" and
// "source"; the message set on the control is never changed. The invoker comes first, so the
// "source" pointer is the control's own address, which receivers cast back to the control.
class BControl : public BInvoker, public BView
{
public:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
	         uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	void AttachedToWindow() override;
	void MakeFocus(bool focus = true) override;

	virtual void SetLabel(const char* label);
	const char* Label() const;

	virtual void SetValue(int32 value);
	int32 Value() const;

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	status_t Invoke(BMessage* message = nullptr) override;

protected:
	// Whether the control is drawn pressed or highlighted; for subclasses that track a press.
	bool IsTracking() const;
	void SetTracking(bool tracking);

	// The label's colour, dimmed while the control is disabled.
	rgb_color LabelColor() const;

private:
	std::string fLabel;
	int32 fValue;
	bool fEnabled;
	bool fTracking;
};

#endif // _CONTROL_H
