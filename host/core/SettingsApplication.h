// The application object of the settings subcommand, which answers the panels' colour requests.
#ifndef _SETTINGS_APPLICATION_H
#define _SETTINGS_APPLICATION_H

#include <app/Application.h>
#include <app/Messenger.h>
#include <interface/Point.h>

// Runs on the thread that calls Run. A settings panel's "Pick Color" posts
// PICK_COLOR_REQUEST here; the answer is the host's colour picker, opened beside the settings
// window, or brought to the front when it is open already.
class SettingsApplication : public BApplication
{
public:
	static const char* const SIGNATURE;

	explicit SettingsApplication(BPoint pickerLeftTop);

	void MessageReceived(BMessage* message) override;

private:
	BPoint fPickerLeftTop;
	BMessenger fPicker;
};

#endif // _SETTINGS_APPLICATION_H
