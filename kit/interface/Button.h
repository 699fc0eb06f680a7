// A push button that sends its message when clicked, or on Enter when it is the default one.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <interface/Control.h>

// BButton: pressed by a click released inside it, by Enter or the space bar while it has the
// focus, and by Enter anywhere in its window while it is the window's default button. The
// value is B_CONTROL_ON while the pointer holds it down. The button owns its message and sends
// a copy of it on each press.
class BButton : public BControl
{
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BButton();

	void AttachedToWindow() override;
	void DetachedFromWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void GetPreferredSize(float* width, float* height) override;

	// Makes this the button that Enter presses in its window (now, or once attached).
	virtual void MakeDefault(bool flag);
	bool IsDefault() const;

private:
	bool fMakeDefaultWhenAttached;
};

#endif // _BUTTON_H
