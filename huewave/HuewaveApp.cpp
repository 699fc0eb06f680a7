// The standalone Huewave application: its one window, the About alert and the way it ends.
#include "HuewaveApp.h"

#include "MainWnd.h"

#include <interface/Alert.h>
#include <interface/Screen.h>

const char* const APP_SIGNATURE = "application/x-vnd.Zorvane-Huewave";

CHuewaveApp::CHuewaveApp() : BApplication(APP_SIGNATURE), fMainWnd(nullptr)
{
	fMainWnd = new CMainWnd(BScreen(B_MAIN_SCREEN_ID).Frame());
	fMainWnd->SetPickersOwner();
	fMainWnd->SetCloseAction(MAIN_WINDOW_CLOSE_QUITS_APPLICATION);
	fMainWnd->Show();
}

CHuewaveApp::~CHuewaveApp()
{
}

void
CHuewaveApp::AboutRequested()
{
	BAlert* alert = new BAlert("AboutBox",
	                           "Huewave V1.0\n\nCreate Font-FX in your Web-pages!\n\n"
	                           "Written by the Huewave authors.",
	                           "Wow!", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->Go();
}

bool
CHuewaveApp::QuitRequested()
{
	// The window would refuse to be asked; it is quit with its pickers instead.
	if (fMainWnd != nullptr && fMainWnd->Lock()) {
		fMainWnd->QuitWithPickers();
		fMainWnd = nullptr;
	}
	return true;
}
