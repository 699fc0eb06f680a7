// A control that the user turns on and off, drawn as a small box with its label beside it.
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <interface/Control.h>

// BCheckBox: a click inside it, or the space bar while it has the focus, flips its value
// between B_CONTROL_OFF and B_CONTROL_ON and then sends its message. Belongs to its window's
// thread like every view.
class BCheckBox : public BControl
{
public:
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BCheckBox();

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
};

#endif // _CHECK_BOX_H
