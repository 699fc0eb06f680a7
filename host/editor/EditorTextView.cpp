// Passing the text view's changes on to its listener.
#include "EditorTextView.h"

#include <interface/Font.h>

#include <algorithm>

namespace {

const rgb_color TEXT_COLOR = {0, 0, 0, 255};

BRect
TextRectFor(BRect frame)
{
	// The text rectangle is in the view's own coordinates, so it starts from 0, not from the
	// frame's corner: a frame 300 wide and 200 high gives (4, 2) to (296, 198).
	BRect rect(0, 0, frame.Width(), frame.Height());
	rect.InsetBy(4, 2);
	return rect;
}

} // namespace

EditorTextView::Listener::~Listener()
{
}

EditorTextView::EditorTextView(BRect frame, Listener& listener)
    : BTextView(frame, "document", TextRectFor(frame), be_fixed_font, &TEXT_COLOR,
                B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fListener(listener)
{
	// Without this the whole text would share one font and colour, and parts of it could not be
	// coloured on their own.
	SetStylable(true);
	// A program's lines are kept as they are; the horizontal bar reaches their ends.
	SetWordWrap(false);
}

void
EditorTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	int32 before = TextLength();
	// Clamped here so that the listener is told the offset that was used.
	offset = std::clamp(offset, int32(0), before);
	BTextView::InsertText(text, length, offset, runs);
	int32 inserted = TextLength() - before;
	if (inserted > 0)
		fListener.TextInserted(offset, text, inserted);
}

void
EditorTextView::DeleteText(int32 start, int32 finish)
{
	int32 before = TextLength();
	start = std::clamp(start, int32(0), before);
	// With 10 bytes of text, 8 to 15 becomes 8 to 10. A finish before the start becomes the start,
	// which deletes nothing and reports nothing.
	finish = std::clamp(finish, start, before);
	BTextView::DeleteText(start, finish);
	if (TextLength() < before)
		fListener.TextDeleted(start, start + (before - TextLength()));
}

void
EditorTextView::Select(int32 start, int32 end)
{
	BTextView::Select(start, end);
	// Called after the base class, so the listener can read the new selection.
	fListener.SelectionChanged();
}

void
EditorTextView::Draw(BRect updateRect)
{
	BTextView::Draw(updateRect);
	fListener.TextViewDrawn();
}
