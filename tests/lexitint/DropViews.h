// What the swatch and panel tests share: views that stand in for other applications in drag
// and drop (one drags whatever message it is given, one keeps every message dropped on it).
#ifndef _DROP_VIEWS_H
#define _DROP_VIEWS_H

#include "TestColors.h"

#include <app/Message.h>
#include <interface/View.h>
#include <kernel/OS.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// Starts a drag of its message as soon as the pointer moves with a button held. The message
// is set before the drag, from the test's thread, while the window is idle.
class DropSource : public BView
{
public:
	explicit DropSource(BRect frame) : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void SetMessage(const BMessage& message)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fMessage = message;
	}

	void MouseDown(BPoint where) override
	{
		for (;;) {
			BPoint point;
			uint32 buttons;
			GetMouse(&point, &buttons);
			if (buttons == 0)
				return;
			if (point != where)
				break;
			snooze(2000);
		}
		std::lock_guard<std::mutex> guard(fLock);
		DragMessage(&fMessage, Bounds());
	}

private:
	std::mutex fLock;
	BMessage fMessage;
};

// Keeps a copy of each message dropped on it; read from the test's thread.
class DropRecorder : public BView
{
public:
	explicit DropRecorder(BRect frame) : BView(frame, "recorder", B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fLock);
		fDrops.push_back(*message);
	}

	std::vector<BMessage> Drops()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fDrops;
	}

	void Forget()
	{
		std::lock_guard<std::mutex> guard(fLock);
		fDrops.clear();
	}

private:
	std::mutex fLock;
	std::vector<BMessage> fDrops;
};

#endif // _DROP_VIEWS_H
