// The window of the settings subcommand: an area that a module fills with its settings panel.
#ifndef _SETTINGS_WINDOW_H
#define _SETTINGS_WINDOW_H

#include <interface/Window.h>

// Owned by its own thread once shown. The settings area is handed to the module, on the
// creating thread with the window locked, before Show. Closing the window deletes the area
// first, and with it the module's panel, which saves then; only after that is the
// application told to quit, so that no code of the module runs once it is told.
class SettingsWindow : public BWindow
{
public:
	SettingsWindow(BRect frame, const char* title);

	BView* SettingsArea() const { return fSettingsArea; }

	bool QuitRequested() override;

private:
	BView* fSettingsArea;
};

#endif // _SETTINGS_WINDOW_H
