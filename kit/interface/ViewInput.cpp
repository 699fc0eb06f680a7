// Views: the pointer as seen from a view, and starting drags.
#include <interface/View.h>

#include <app/Message.h>
#include <app/MessageQueue.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <interface/private/DragSession.h>
#include <interface/private/WindowState.h>
#include <kernel/OS.h>

void
BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	if (fWindow == nullptr) {
		if (location != nullptr)
			*location = BPoint(0, 0);
		if (buttons != nullptr)
			*buttons = 0;
		return;
	}
	BPrivate::WindowState* state = fWindow->fState;
	if (checkMessageQueue && fWindow->Thread() == find_thread(nullptr)) {
		// Take the oldest queued move, so that a polling loop sees every position; a queued
		// release is reported but left for MouseUp.
		BMessageQueue* queue = fWindow->MessageQueue();
		queue->Lock();
		for (int32 index = 0;; index++) {
			BMessage* message = queue->MessageAt(index);
			if (message == nullptr || message->what == B_MOUSE_DOWN)
				break;
			if (message->what != B_MOUSE_MOVED && message->what != B_MOUSE_UP)
				continue;
			BPoint screen;
			int32 pressed = 0;
			if (message->FindPoint("screen_where", &screen) == B_OK) {
				message->FindInt32("buttons", &pressed);
				state->mouseScreen = screen;
				state->mouseButtons = (uint32)pressed;
			}
			if (message->what == B_MOUSE_MOVED) {
				queue->RemoveMessage(message);
				delete message;
			}
			break;
		}
		queue->Unlock();
	}
	if (location != nullptr)
		*location = ConvertFromScreen(state->mouseScreen);
	if (buttons != nullptr)
		*buttons = state->mouseButtons;
}

void
BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo)
{
	(void)dragRect;
	DragMessage(message, nullptr, B_OP_COPY, BPoint(0, 0), replyTo);
}

void
BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo)
{
	DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}

void
BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode dragMode, BPoint offset,
                   BHandler* replyTo)
{
	if (message == nullptr || fWindow == nullptr) {
		// The drag owns the bitmap whatever happens to it.
		delete bitmap;
		return;
	}
	BPrivate::DragSession::Start(message, bitmap, dragMode, offset,
	                             replyTo != nullptr ? replyTo : fWindow);
	// A release already seen ends the drag at once.
	if (fWindow->fState->mouseButtons == 0) {
		bool releaseQueued = fWindow->MessageQueue()->FindMessage(B_MOUSE_UP) != nullptr;
		if (!releaseQueued)
			BPrivate::DragSession::Drop(fWindow->fState->mouseScreen);
	}
}
