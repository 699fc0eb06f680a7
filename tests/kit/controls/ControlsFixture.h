// What the control tests share: a looper that records what it receives, windows that record
// the messages sent to them, and the waiting and pixel helpers around TestDriver.
#ifndef TESTS_KIT_CONTROLS_FIXTURE_H
#define TESTS_KIT_CONTROLS_FIXTURE_H

#include "TestColors.h"

#include <app/Looper.h>
#include <app/Message.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Keeps a copy of every message it receives, in order, for any thread to read.
class MessageLog
{
public:
	void Record(const BMessage* message);
	void Clear();
	std::vector<BMessage> Messages() const;
	std::vector<uint32> Whats() const;
	// Waits until at least count messages arrived.
	bool WaitForCount(size_t count, bigtime_t timeout = TestDriver::DEFAULT_TIMEOUT) const;

private:
	mutable std::mutex fLock;
	mutable std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

// A looper of its own, so that a message reaching it shows that it was sent to this target.
class RecordingLooper : public BLooper
{
public:
	RecordingLooper();
	void MessageReceived(BMessage* message) override;
	// Posts a marker to itself and waits until it has gone through, so every message posted
	// before is recorded by then; the marker itself is not recorded.
	void Flush();

	MessageLog log;

private:
	std::mutex fFlushLock;
	std::condition_variable fFlushed;
	int32 fFlushes = 0;
};

// A window that records the messages that reach its MessageReceived: the default target.
class RecordingWindow : public BWindow
{
public:
	RecordingWindow(BRect frame, const char* title);
	void MessageReceived(BMessage* message) override;

	MessageLog log;
};

class ControlsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	RecordingWindow* MakeWindow(BRect frame, const char* title = "Controls test");
	// Shows the window, makes it the active one and waits until it has drawn.
	void ShowAndWait(BWindow* window);
	void Idle(BWindow* window);

	// Runs the function with the window locked.
	template <typename Function> auto Locked(BWindow* window, Function function)
	{
		struct Unlocker
		{
			BWindow* window;
			~Unlocker() { window->Unlock(); }
		};
		window->Lock();
		Unlocker unlocker{window};
		return function();
	}

	PixelImage WindowPixels(BWindow* window);
	PixelImage ViewPixels(BView* view);
	// The what-codes that arrived at the window or the looper, once everything is handled.
	std::vector<uint32> Settled(RecordingWindow* window);
	std::vector<uint32> Settled(BWindow* window, RecordingLooper* looper);

	RecordingLooper* fLooper = nullptr;
	std::vector<BWindow*> fWindows;
};

std::string WhatText(uint32 what);
std::string WhatsText(const std::vector<uint32>& whats);

#endif // TESTS_KIT_CONTROLS_FIXTURE_H
