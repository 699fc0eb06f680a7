// The settings subcommand's application: opens the colour picker on a panel's request.
#include "SettingsApplication.h"

#include "ColorPickerWindow.h"

#include <addon/AddOnMessages.h>
#include <app/Message.h>

const char* const SettingsApplication::SIGNATURE = "application/x-vnd.Quillet-Host";

SettingsApplication::SettingsApplication(BPoint pickerLeftTop)
    : BApplication(SIGNATURE), fPickerLeftTop(pickerLeftTop)
{
}

void
SettingsApplication::MessageReceived(BMessage* message)
{
	if (message->what != PICK_COLOR_REQUEST) {
		BApplication::MessageReceived(message);
		return;
	}
	// One picker serves every request; one the user closed is opened anew.
	if (fPicker.LockTarget()) {
		BLooper* looper = nullptr;
		fPicker.Target(&looper);
		static_cast<BWindow*>(looper)->Activate();
		looper->Unlock();
		return;
	}
	ColorPickerWindow* picker = new ColorPickerWindow(fPickerLeftTop);
	fPicker = BMessenger(nullptr, picker);
	picker->Show();
}
