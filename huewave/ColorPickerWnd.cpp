// A floating window that edits one of the input view's two colours in place.
#include "ColorPickerWnd.h"

#include "HuewaveMessages.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Button.h>
#include <interface/ColorControl.h>

namespace {

BRect
CenteredFrame(BRect screenFrame)
{
	return BRect(screenFrame.right * 0.5f - 140, screenFrame.bottom * 0.5f - 50,
	             screenFrame.right * 0.5f + 140, screenFrame.bottom * 0.5f + 50);
}

BButton*
MakeButton(BRect frame, const char* name, const char* label, uint32 what)
{
	return new BButton(frame, name, label, new BMessage(what), B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                   B_WILL_DRAW | B_NAVIGABLE);
}

} // namespace

CColorPickerWnd::CColorPickerWnd(const char* title, BRect screenFrame, SharedColor* color)
    : BWindow(CenteredFrame(screenFrame), title, B_FLOATING_WINDOW,
              B_ASYNCHRONOUS_CONTROLS | B_NOT_ZOOMABLE | B_NOT_RESIZABLE, B_CURRENT_WORKSPACE),
      fOwner(nullptr), fTargetColor(color), fDefaultColor(color->Load())
{
	fColorControl = new BColorControl(BPoint(5, 5), B_CELLS_32x8, 4.0f, nullptr,
	                                  new BMessage(MSG_COLOR_CHANGED), true);
	AddChild(fColorControl);
	fColorControl->SetValue(BColorControl::PackColor(fTargetColor->Load()));

	fOkButton = MakeButton(BRect(200, 70, 270, 85), "OkBtn", "Ok", B_QUIT_REQUESTED);
	AddChild(fOkButton);
	fOkButton->MakeDefault(true);
	fCancelButton = MakeButton(BRect(120, 70, 190, 85), "CancelBtn", "Cancel", MSG_CANCEL_COLOR);
	AddChild(fCancelButton);
	fDefaultButton = MakeButton(BRect(40, 70, 110, 85), "DefaultBtn", "Default", MSG_DEFAULT_COLOR);
	AddChild(fDefaultButton);
}

CColorPickerWnd::~CColorPickerWnd()
{
}

void
CColorPickerWnd::SetOwner(BLooper* owner)
{
	if (Lock()) {
		fOwner = owner;
		Unlock();
	}
}

void
CColorPickerWnd::Show()
{
	BWindow::Show();
	// Every showing makes the colour of now the one that Default and Cancel go back to.
	if (Lock()) {
		fDefaultColor = fTargetColor->Load();
		Unlock();
	}
}

bool
CColorPickerWnd::QuitRequested()
{
	_HideIfShown();
	return false;
}

void
CColorPickerWnd::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case MSG_COLOR_CHANGED:
		fTargetColor->Store(fColorControl->ValueAsColor());
		_NotifyOwner();
		break;
	case MSG_CANCEL_COLOR:
		_RestoreDefaultColor();
		_HideIfShown();
		break;
	case MSG_DEFAULT_COLOR:
		_RestoreDefaultColor();
		break;
	default:
		BWindow::MessageReceived(message);
		break;
	}
}

void
CColorPickerWnd::_HideIfShown()
{
	// Two presses queued before the first is handled (Enter typed twice) must not hide the
	// picker twice: the main window's one Show would then leave it hidden.
	if (!IsHidden())
		Hide();
}

void
CColorPickerWnd::_RestoreDefaultColor()
{
	fTargetColor->Store(fDefaultColor);
	fColorControl->SetValue(BColorControl::PackColor(fDefaultColor));
	_NotifyOwner();
}

void
CColorPickerWnd::_NotifyOwner()
{
	if (fOwner != nullptr)
		fOwner->PostMessage(MSG_REFRESH);
}
