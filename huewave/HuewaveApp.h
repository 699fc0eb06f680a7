// The standalone Huewave application: its one window, the About alert and the way it ends.
#ifndef _HUEWAVE_APP_H
#define _HUEWAVE_APP_H

#include <app/Application.h>

class CMainWnd;

extern const char* const APP_SIGNATURE;

// Created on the main thread, which then runs it. The constructor builds and shows the main
// window. The application quits when told to (the File menu's "Quit") or when the main
// window is closed: it then quits the window and its pickers without asking them, since the
// window itself only ever hides.
class CHuewaveApp : public BApplication
{
public:
	CHuewaveApp();
	~CHuewaveApp() override;

	void AboutRequested() override;
	bool QuitRequested() override;

	CMainWnd* MainWindow() const { return fMainWnd; }

private:
	CMainWnd* fMainWnd;
};

#endif // _HUEWAVE_APP_H
