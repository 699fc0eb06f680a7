// The drag and drop in progress.
#include <interface/private/DragSession.h>

#include <app/Message.h>
#include <app/private/MessagePrivate.h>
#include <display/private/Display.h>
#include <interface/Bitmap.h>
#include <interface/private/WindowState.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace BPrivate {

namespace {

// Holds the process's one drag and drop in progress, together with a record of the last one
// started. Start replaces any drag under way, and Drop or Cancel ends it. Callers share a single
// state behind its mutex; Drop and Cancel empty it under the lock, then deliver, clear the
// display's image and delete the bitmap outside it.
struct DragState
{
	std::mutex lock;
	// A message being present is what makes a drag active.
	std::unique_ptr<BMessage> message;
	// Owned from Start until Drop or Cancel deletes it.
	BBitmap* bitmap = nullptr;
	drawing_mode mode = B_OP_COPY;
	BPoint offset;
	BMessenger replyTo;
	// Drop and Cancel leave this record alone, so it can still be read after the drag has ended.
	DragSession::Record lastStarted;
};

DragState&
State()
{
	// Never deleted, so the state stays usable while static objects are destroyed at exit.
	static DragState* state = new DragState;
	return *state;
}

} // namespace

void
DragSession::Start(const BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
                   BHandler* replyTo)
{
	// Cancel locks the same mutex, which is not recursive, so it has to run before the guard below
	// is taken.
	Cancel();
	DragState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	state.message = std::make_unique<BMessage>(*message);
	state.bitmap = bitmap;
	state.mode = mode;
	state.offset = offset;
	state.replyTo = replyTo != nullptr ? BMessenger(replyTo) : BMessenger();
	Record& record = state.lastStarted;
	// The serial rises for a drag without a bitmap too, so two successive drags can be told apart.
	record.serial++;
	record.width = record.height = 0;
	record.pixels.clear();
	record.mode = mode;
	record.offset = offset;
	if (bitmap != nullptr && bitmap->IsValid()) {
		BRect bounds = bitmap->Bounds();
		// Bounds include both edges: 0 to 31 is 32 pixels.
		record.width = bounds.IntegerWidth() + 1;
		record.height = bounds.IntegerHeight() + 1;
		record.pixels.resize((size_t)record.width * record.height);
		for (int32 y = 0; y < record.height; y++) {
			// Copied row by row because the bitmap's rows may be padded, while the record packs
			// them tightly.
			memcpy(&record.pixels[(size_t)y * record.width],
			       (const uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow(),
			       sizeof(uint32) * record.width);
		}
		Display::Default()->SetDragImage((const uint32*)bitmap->Bits(), bounds.IntegerWidth() + 1,
		                                 bounds.IntegerHeight() + 1, bitmap->BytesPerRow(),
		                                 bitmap->ColorSpace() == B_RGBA32, mode, offset);
	}
}

bool
DragSession::IsActive()
{
	DragState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.message != nullptr;
}

const BMessage*
DragSession::Message()
{
	DragState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	// The session keeps ownership; the pointer holds only until this drag ends or another starts.
	return state.message.get();
}

void
DragSession::Drop(BPoint screenPoint)
{
	DragState& state = State();
	std::unique_ptr<BMessage> message;
	BBitmap* bitmap;
	BPoint offset;
	BMessenger replyTo;
	{
		std::lock_guard<std::mutex> guard(state.lock);
		// Moving the message out ends the drag before the target hears of it, and a second Drop
		// finds nothing to send.
		message = std::move(state.message);
		bitmap = state.bitmap;
		state.bitmap = nullptr;
		offset = state.offset;
		replyTo = state.replyTo;
	}
	if (message != nullptr) {
		int32 surface = Display::Default()->SurfaceAt(screenPoint);
		BMessenger target = WindowRegistry::MessengerForSurface(surface);
		// With no window to receive it the message is discarded, but the image and bitmap below
		// still go.
		if (target.IsValid()) {
			MessagePrivate::SetDropped(message.get(), screenPoint, offset);
			target.SendMessage(message.get(), replyTo);
		}
	}
	Display::Default()->SetDragImage(nullptr, 0, 0, 0, false, B_OP_COPY, BPoint());
	delete bitmap;
}

void
DragSession::Cancel()
{
	DragState& state = State();
	BBitmap* bitmap;
	{
		std::lock_guard<std::mutex> guard(state.lock);
		state.message.reset();
		bitmap = state.bitmap;
		state.bitmap = nullptr;
	}
	// The display lets go of the image before the bitmap holding its pixels is deleted.
	Display::Default()->SetDragImage(nullptr, 0, 0, 0, false, B_OP_COPY, BPoint());
	delete bitmap;
}

DragSession::Record
DragSession::LastStarted()
{
	DragState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.lastStarted;
}

} // namespace BPrivate
