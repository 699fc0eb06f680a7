// The one drag and drop of the process in progress: what is dragged and where it goes.
#ifndef _KIT_DRAG_SESSION_H
#define _KIT_DRAG_SESSION_H

#include <app/Messenger.h>
#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

#include <vector>

class BBitmap;
class BHandler;
class BMessage;
class BWindow;

namespace BPrivate {

// DragSession: there is one pointer, so there is at most one drag. A view starts it on its
// window's thread; the window that receives the release ends it there and posts the drop to
// the window under the pointer, which hands it to its view under the drop point on its own
// thread. Safe from any thread.
class DragSession
{
public:
	// Takes a copy of the message and the bitmap (which may be null). A drag already in
	// progress is ended without a drop.
	static void Start(const BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
	                  BHandler* replyTo);
	static bool IsActive();
	// The message being dragged, for MouseMoved; valid on the calling window's thread until
	// the drag ends there.
	static const BMessage* Message();
	// Ends the drag at a screen point: the dropped copy goes to the window there, if any.
	// The bitmap is deleted with its views.
	static void Drop(BPoint screenPoint);
	static void Cancel();

	// What the latest drag carried as it started: the picture under the pointer as
	// 0xAARRGGBB pixels (none for a drag without a bitmap), its drawing mode and offset.
	struct Record
	{
		// Drags started in the process so far; 0 when none has been.
		int64 serial = 0;
		int32 width = 0;
		int32 height = 0;
		std::vector<uint32> pixels;
		drawing_mode mode = B_OP_COPY;
		BPoint offset;
	};
	static Record LastStarted();
};

} // namespace BPrivate

#endif // _KIT_DRAG_SESSION_H
