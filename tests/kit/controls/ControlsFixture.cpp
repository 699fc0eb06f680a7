// The control tests' recording looper and window, and their waits.
#include "ControlsFixture.h"

#include <app/Application.h>

#include <algorithm>
#include <cstdio>

namespace {

// The window and looper threads record incoming messages in logs guarded by a mutex, and the test
// thread reads copies of them. Before reading, a test waits until the window is idle and, for the
// looper, until a marker has passed through its queue. The fixture starts a fresh looper for each
// test, and at the end quits it and those of its windows that still exist.
const uint32 FLUSH_MARKER = 'FLSH';

} // namespace

void
MessageLog::Record(const BMessage* message)
{
	std::lock_guard<std::mutex> guard(fLock);
	// Stored by value, because the looper deletes the message once it has been handled.
	fMessages.push_back(*message);
	fChanged.notify_all();
}

void
MessageLog::Clear()
{
	std::lock_guard<std::mutex> guard(fLock);
	fMessages.clear();
}

std::vector<BMessage>
MessageLog::Messages() const
{
	std::lock_guard<std::mutex> guard(fLock);
	return fMessages;
}

std::vector<uint32>
MessageLog::Whats() const
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<uint32> whats;
	for (const BMessage& message : fMessages)
		whats.push_back(message.what);
	return whats;
}

bool
MessageLog::WaitForCount(size_t count, bigtime_t timeout) const
{
	std::unique_lock<std::mutex> guard(fLock);
	// The count is the total in the log, not the number of new messages, so the wait ends at once
	// if enough are already there. It returns false on a timeout.
	return fChanged.wait_for(guard, std::chrono::microseconds(timeout),
	                         [&] { return fMessages.size() >= count; });
}

RecordingLooper::RecordingLooper() : BLooper("recorder")
{
}

void
RecordingLooper::MessageReceived(BMessage* message)
{
	if (message->what == FLUSH_MARKER) {
		std::lock_guard<std::mutex> guard(fFlushLock);
		fFlushes++;
		fFlushed.notify_all();
		return;
	}
	log.Record(message);
}

void
RecordingLooper::Flush()
{
	int32 before;
	{
		std::lock_guard<std::mutex> guard(fFlushLock);
		// Read before the marker is posted. If the marker were handled first, the count would
		// already be 1 here and the wait for 2 would time out.
		before = fFlushes;
	}
	PostMessage(FLUSH_MARKER);
	std::unique_lock<std::mutex> guard(fFlushLock);
	bool flushed = fFlushed.wait_for(
	        guard, std::chrono::microseconds((bigtime_t)TestDriver::DEFAULT_TIMEOUT),
	        [&] { return fFlushes > before; });
	EXPECT_TRUE(flushed) << "the recording looper did not go through its queue";
}

RecordingWindow::RecordingWindow(BRect frame, const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW, 0)
{
}

void
RecordingWindow::MessageReceived(BMessage* message)
{
	log.Record(message);
	BWindow::MessageReceived(message);
}

void
ControlsTest::SetUp()
{
	// The constructor sets be_app, so the first test makes the application and later tests in the
	// process reuse it.
	if (be_app == nullptr)
		new BApplication("application/x-vnd.quillet-controls-tests");
	fLooper = new RecordingLooper();
	fLooper->Run();
}

void
ControlsTest::TearDown()
{
	// A window may have closed and deleted itself during the test. Its old pointer is only
	// compared with the living windows and not followed unless it is found there.
	std::vector<BWindow*> alive = TestDriver::Windows();
	for (BWindow* window : fWindows) {
		if (std::find(alive.begin(), alive.end(), window) == alive.end())
			continue;
		// Quit must be called with the lock held and deletes the window, so there is no Unlock
		// after it.
		if (window->Lock())
			window->Quit();
	}
	fWindows.clear();
	if (fLooper->Lock())
		fLooper->Quit();
	fLooper = nullptr;
}

RecordingWindow*
ControlsTest::MakeWindow(BRect frame, const char* title)
{
	RecordingWindow* window = new RecordingWindow(frame, title);
	fWindows.push_back(window);
	return window;
}

void
ControlsTest::ShowAndWait(BWindow* window)
{
	window->Show();
	TestDriver::ActivateWindow(window);
	Idle(window);
}

void
ControlsTest::Idle(BWindow* window)
{
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
}

PixelImage
ControlsTest::WindowPixels(BWindow* window)
{
	PixelImage image;
	EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
	EXPECT_EQ(TestDriver::ReadWindowPixels(window, &image), B_OK);
	return image;
}

PixelImage
ControlsTest::ViewPixels(BView* view)
{
	PixelImage image;
	BWindow* window = Locked(view->Window(), [&] { return view->Window(); });
	EXPECT_EQ(TestDriver::WaitIdle(window), B_OK);
	EXPECT_EQ(TestDriver::ReadViewPixels(view, &image), B_OK);
	return image;
}

std::vector<uint32>
ControlsTest::Settled(RecordingWindow* window)
{
	Idle(window);
	return window->log.Whats();
}

std::vector<uint32>
ControlsTest::Settled(BWindow* window, RecordingLooper* looper)
{
	// The window goes first, since handling its events is what posts to the looper. Flushed
	// earlier, the marker could pass before those messages.
	Idle(window);
	looper->Flush();
	return looper->log.Whats();
}

std::string
WhatText(uint32 what)
{
	// The highest byte comes first, so 0x50525353 reads 'PRSS' in quotes. A zero byte would end
	// the text early.
	char text[8] = {
	        '\'', (char)(what >> 24), (char)(what >> 16), (char)(what >> 8), (char)what, '\'', 0};
	return text;
}

std::string
WhatsText(const std::vector<uint32>& whats)
{
	std::string text = "[";
	for (uint32 what : whats)
		text += (text.size() > 1 ? " " : "") + WhatText(what);
	return text + "]";
}
