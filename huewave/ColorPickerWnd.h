// A floating window that edits one of the input view's two colours in place.
#ifndef _COLOR_PICKER_WND_H
#define _COLOR_PICKER_WND_H

#include "SharedColor.h"

#include <interface/Window.h>

class BButton;
class BColorControl;

// The picker runs on its own thread: its messages, and so its stores into the target colour,
// happen there, while the main window's thread loads the colour. Each change is stored
// whole and then announced with 'REFR' to the owner. Show, Hide and IsHidden may be called
// from any thread; Show also records the colour that Default and Cancel go back to, under the
// picker's lock. The picker refuses every close request and only hides: its owner destroys
// it by locking it and calling Quit.
class CColorPickerWnd : public BWindow
{
public:
	CColorPickerWnd(const char* title, BRect screenFrame, SharedColor* color);
	~CColorPickerWnd() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
	void Show() override;

	// The looper told of every change: the main window. May be called from any thread.
	void SetOwner(BLooper* owner);

	BColorControl* ColorControl() const { return fColorControl; }

private:
	void _HideIfShown();
	void _RestoreDefaultColor();
	void _NotifyOwner();

	BLooper* fOwner;
	SharedColor* fTargetColor;
	rgb_color fDefaultColor;
	BColorControl* fColorControl;
	BButton* fOkButton;
	BButton* fCancelButton;
	BButton* fDefaultButton;
};

#endif // _COLOR_PICKER_WND_H
