// The bars' text field: one line, its edits and its Enter and Escape keys reported.
#include "BarField.h"

#include <app/Message.h>
#include <interface/Window.h>

BarField::BarField(BRect frame, const char* name, uint32 changedWhat, uint32 enterWhat,
                   uint32 escapeWhat)
    : BTextView(frame, name, BRect(2, 2, frame.Width() - 2, frame.Height() - 2),
                B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
      fChangedWhat(changedWhat), fEnterWhat(enterWhat), fEscapeWhat(escapeWhat), fNext(nullptr)
{
	SetWordWrap(false);
}

void
BarField::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_ENTER) {
		int32 modifiers = 0;
		if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
			Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
		_Post(fEnterWhat, (modifiers & B_SHIFT_KEY) != 0);
		return;
	}
	if (numBytes == 1 && bytes[0] == B_TAB && fNext != nullptr && !fNext->IsHidden()) {
		fNext->MakeFocus(true);
		fNext->SelectAll();
		return;
	}
	if (numBytes == 1 && bytes[0] == B_ESCAPE) {
		_Post(fEscapeWhat);
		return;
	}
	BTextView::KeyDown(bytes, numBytes);
}

void
BarField::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	BTextView::InsertText(text, length, offset, runs);
	_Post(fChangedWhat);
}

void
BarField::DeleteText(int32 start, int32 finish)
{
	BTextView::DeleteText(start, finish);
	_Post(fChangedWhat);
}

void
BarField::_Post(uint32 what, bool shift)
{
	if (what == 0 || Window() == nullptr)
		return;
	BMessage message(what);
	message.AddBool("shift", shift);
	// Handled now rather than posted: keys already queued behind this one must find the
	// bar as this key left it.
	Window()->MessageReceived(&message);
}
