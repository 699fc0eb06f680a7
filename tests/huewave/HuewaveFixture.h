// What Huewave's tests share: expected tags, an application running on a thread of its own,
// and locked access to the windows the tests drive through real input.
#ifndef TESTS_HUEWAVE_FIXTURE_H
#define TESTS_HUEWAVE_FIXTURE_H

#include "TestColors.h"

#include <app/Application.h>
#include <interface/GraphicsDefs.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CMainWnd;
class BTextView;

// One visible byte's tag as the fragment holds it.
std::string Tag(const char* hexColor, char byte);
// A what-code as its four characters in quotes.
std::string WhatText(uint32 what);

// Stands in for the host's application object: it records what reaches it and never quits
// on request, as the host would not quit because a tool asked during a test.
class RecordingApp : public BApplication
{
public:
	RecordingApp();
	void AboutRequested() override;
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	std::vector<uint32> Seen();

private:
	void _Record(uint32 what);

	std::mutex fLock;
	std::vector<uint32> fSeen;
};

// Runs an application's loop on a thread of its own for as long as it lives.
class AppRunner
{
public:
	explicit AppRunner(BApplication* application);
	~AppRunner();
	// Waits until Run has returned, for an application that quits by itself.
	bool WaitForEnd(bigtime_t timeout = TestDriver::DEFAULT_TIMEOUT);

private:
	BApplication* fApplication;
	std::thread fThread;
	std::mutex fLock;
	bool fEnded = false;
};

class HuewaveTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A main window as the adapter and the application make one: owner of its pickers,
	// shown, active and idle. TearDown quits it.
	CMainWnd* MakeMainWindow();
	void Idle(BWindow* window);

	template <typename Function> auto Locked(BWindow* window, Function function)
	{
		struct Unlocker
		{
			BWindow* window;
			~Unlocker() { window->Unlock(); }
		};
		EXPECT_TRUE(window->Lock());
		Unlocker unlocker{window};
		return function();
	}

	// The text of a view of the window, read under the window's lock once it is idle.
	std::string TextOf(BWindow* window, BTextView* view);
	std::string Html(CMainWnd* window);
	std::string InputText(CMainWnd* window);

	RecordingApp* fApp = nullptr;
	AppRunner* fRunner = nullptr;
	std::vector<CMainWnd*> fMainWindows;
};

#endif // TESTS_HUEWAVE_FIXTURE_H
