// The settings window: ends the module's panel before it ends the program.
#include "SettingsWindow.h"

#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/View.h>

SettingsWindow::SettingsWindow(BRect frame, const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW, B_NOT_ZOOMABLE)
{
	fSettingsArea = new BView(Bounds(), "settings area", B_FOLLOW_ALL_SIDES, 0);
	fSettingsArea->SetViewColor(216, 216, 216, 255);
	AddChild(fSettingsArea);
}

bool
SettingsWindow::QuitRequested()
{
	// Asked again while quitting, once the application asks its windows: already done.
	if (fSettingsArea == nullptr)
		return true;
	fSettingsArea->RemoveSelf();
	delete fSettingsArea;
	fSettingsArea = nullptr;
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
