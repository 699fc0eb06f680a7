// What Huewave's tests share: expected tags, an application running on a thread of its own,
// and locked access to the windows the tests drive through real input.
#include "HuewaveFixture.h"

#include "ColorTextView.h"
#include "MainWnd.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Screen.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>

// Lets a test thread drive windows while an application loop runs on another thread. SetUp starts
// a RecordingApp under an AppRunner, MakeMainWindow adds shown windows to fMainWindows, and
// TearDown takes everything down in the reverse order. What the application receives is stored
// under a mutex, because the loop's thread writes it and the test's thread reads it.
std::string
Tag(const char* hexColor, char byte)
{
	return std::string("<font color=#") + hexColor + ">" + byte + "</font>";
}

std::string
WhatText(uint32 what)
{
	return std::string{'\'', char(what >> 24), char(what >> 16), char(what >> 8), char(what), '\''};
}

RecordingApp::RecordingApp() : BApplication("application/x-vnd.quillet-huewave-tests")
{
}

void
RecordingApp::AboutRequested()
{
	_Record(B_ABOUT_REQUESTED);
}

bool
RecordingApp::QuitRequested()
{
	_Record(B_QUIT_REQUESTED);
	return false;
}

void
RecordingApp::MessageReceived(BMessage* message)
{
	_Record(message->what);
	BApplication::MessageReceived(message);
}

std::vector<uint32>
RecordingApp::Seen()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fSeen;
}

void
RecordingApp::_Record(uint32 what)
{
	std::lock_guard<std::mutex> guard(fLock);
	fSeen.push_back(what);
}

// The thread starts in the body, not in the initializer list, because it uses fLock and fEnded,
// which are declared after fThread and so constructed later.
AppRunner::AppRunner(BApplication* application) : fApplication(application)
{
	fThread = std::thread([this] {
		fApplication->Run();
		std::lock_guard<std::mutex> guard(fLock);
		fEnded = true;
	});
}

AppRunner::~AppRunner()
{
	// The flag is copied so that fLock is free again before the join; the loop's thread needs that
	// lock to set fEnded and finish.
	bool ended;
	{
		std::lock_guard<std::mutex> guard(fLock);
		ended = fEnded;
	}
	if (!ended && fApplication->Lock()) {
		fApplication->Quit();
		fApplication->Unlock();
	}
	fThread.join();
}

bool
AppRunner::WaitForEnd(bigtime_t timeout)
{
	return TestDriver::WaitFor(
	               [this] {
		               std::lock_guard<std::mutex> guard(fLock);
		               return fEnded;
	               },
	               timeout) == B_OK;
}

void
HuewaveTest::SetUp()
{
	fApp = new RecordingApp();
	ASSERT_EQ(fApp->InitCheck(), B_OK);
	fRunner = new AppRunner(fApp);
}

void
HuewaveTest::TearDown()
{
	// A test may have quit a window already, so a stored pointer is looked up among the living
	// windows before it is used. Windows go first, while the loop still runs, then the runner,
	// then the application.
	std::vector<BWindow*> alive = TestDriver::Windows();
	for (CMainWnd* window : fMainWindows) {
		if (std::find(alive.begin(), alive.end(), window) == alive.end())
			continue;
		if (window->Lock())
			window->QuitWithPickers();
	}
	fMainWindows.clear();
	delete fRunner;
	fRunner = nullptr;
	delete fApp;
	fApp = nullptr;
}

CMainWnd*
HuewaveTest::MakeMainWindow()
{
	CMainWnd* window = new CMainWnd(BScreen(B_MAIN_SCREEN_ID).Frame());
	// Listed before it is shown, so TearDown finds the window even if a later step fails.
	fMainWindows.push_back(window);
	window->SetPickersOwner();
	window->Show();
	TestDriver::ActivateWindow(window);
	Idle(window);
	return window;
}

void
HuewaveTest::Idle(BWindow* window)
{
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK) << window->Title();
}

std::string
HuewaveTest::TextOf(BWindow* window, BTextView* view)
{
	EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
	return Locked(window, [&] { return std::string(view->Text(), size_t(view->TextLength())); });
}

std::string
HuewaveTest::Html(CMainWnd* window)
{
	return TextOf(window, window->HtmlView());
}

std::string
HuewaveTest::InputText(CMainWnd* window)
{
	return TextOf(window, window->ColorView());
}
