// BTextView: typing, the mouse, the clipboard and undo.
#include <interface/TextView.h>

#include <app/AppDefs.h>
#include <app/Clipboard.h>
#include <app/Message.h>
#include <interface/Window.h>

#include <algorithm>
#include <cctype>
#include <string>

using BPrivate::TextUndoStack;

namespace {

// Turns keys, mouse events, messages and clipboard requests into selections and edits of the
// view's text. Caret moves and drags end in Select, where _SelectFromAnchor keeps fAnchor in place
// so that a selection can grow to either side of it. Edits by key, drop, cut and paste go through
// _Replace with a kind for the undo stack, while _UndoStep replays a recorded change with
// DeleteText and InsertText. Offsets count bytes, so the character helpers step over whole UTF-8
// sequences. A drag lives in fTracking, from MouseDown through MouseMoved to MouseUp.
const char* const TEXT_PLAIN = "text/plain";

// The code point of the UTF-8 character that starts the bytes.
uint32
DecodeCharacter(const char* bytes, int32 length)
{
	const uint8* data = (const uint8*)bytes;
	if (length <= 0)
		return 0;
	if (data[0] < 0x80 || length == 1)
		return data[0];
	int32 count = data[0] >= 0xF0 ? 4 : data[0] >= 0xE0 ? 3 : 2;
	// A sequence cut short yields its lead byte alone, so the loop below never reads past length.
	if (count > length)
		return data[0];
	// The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
	// For C3 A9, C3 gives 3, and 3 << 6 | 0x29 is 0xE9.
	uint32 character = data[0] & (0x3F >> (count - 1));
	for (int32 index = 1; index < count; index++)
		character = (character << 6) | (data[index] & 0x3F);
	return character;
}

bool
IsWordByte(char byte)
{
	// Every byte of a multi-byte character counts as part of a word, so the word walks never stop
	// inside one. The cast keeps a negative char away from isalnum, which is undefined for it.
	return (uint8)byte >= 0x80 || isalnum((uint8)byte) || byte == '_';
}

} // namespace

uint32
BTextView::_CurrentModifiers() const
{
	int32 value;
	BWindow* window = Window();
	// The message holds the modifiers as they were when the event was made; modifiers() gives
	// those held now, which may differ once the event has waited in the queue.
	if (window != nullptr && window->CurrentMessage() != nullptr &&
	    window->CurrentMessage()->FindInt32("modifiers", &value) == B_OK)
		return (uint32)value;
	return modifiers();
}

int32
BTextView::_PreviousCharacter(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset--;
	// Bytes of the form 10xxxxxx continue a character. In "aé", three bytes long, offset 3 goes to
	// 2, a continuation byte, and on to 1, where the é starts.
	while (offset > 0 && (fText.ByteAt(offset) & 0xC0) == 0x80)
		offset--;
	return offset;
}

int32
BTextView::_NextCharacter(int32 offset) const
{
	int32 length = TextLength();
	if (offset >= length)
		return length;
	offset++;
	while (offset < length && (fText.ByteAt(offset) & 0xC0) == 0x80)
		offset++;
	return offset;
}

int32
BTextView::_WordStart(int32 offset) const
{
	// Looks at the byte before offset, while _WordEnd looks at the one at it. In "foo bar" offset
	// 3 therefore gives 0 and 3, the word just before the space; between two spaces both return
	// the offset unchanged.
	while (offset > 0 && IsWordByte(fText.ByteAt(offset - 1)))
		offset--;
	return offset;
}

int32
BTextView::_WordEnd(int32 offset) const
{
	while (offset < TextLength() && IsWordByte(fText.ByteAt(offset)))
		offset++;
	return offset;
}

int32
BTextView::_PreviousWordStart(int32 offset) const
{
	// Over the gap before the word, then to the word's start.
	while (offset > 0 && !IsWordByte(fText.ByteAt(offset - 1)))
		offset--;
	return _WordStart(offset);
}

int32
BTextView::_NextWordEnd(int32 offset) const
{
	// Over the gap first, then to the word's end: in "foo  bar" offset 3 goes to 5 and then to 8.
	while (offset < TextLength() && !IsWordByte(fText.ByteAt(offset)))
		offset++;
	return _WordEnd(offset);
}

void
BTextView::_SelectFromAnchor(int32 offset)
{
	// Saved and put back around Select, so the anchor outlives each step of a drag. With the
	// anchor at 5, moving to 9 selects 5 to 9, and moving on to 2 selects 2 to 5.
	int32 anchor = fAnchor;
	Select(std::min(anchor, offset), std::max(anchor, offset));
	fAnchor = anchor;
}

void
BTextView::_MoveCaret(int32 offset, bool extend)
{
	if (extend)
		_SelectFromAnchor(offset);
	else
		Select(offset, offset);
	// Follows the end that moved. ScrollToSelection goes to the selection's start, which is the
	// anchor when the selection grows forwards.
	ScrollToOffset(offset);
}

void
BTextView::_TypeBytes(const char* bytes, int32 length)
{
	if (!fEditable)
		return;
	_Replace(fSelectionStart, fSelectionEnd, bytes, length, nullptr, TextUndoStack::TYPING);
	ScrollToSelection();
}

void
BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	uint32 mods = _CurrentModifiers();
	bool extend = (mods & B_SHIFT_KEY) != 0 && fSelectable;
	// The end of the selection that moves: the one away from the anchor.
	int32 moving = fSelectionStart == fAnchor ? fSelectionEnd : fSelectionStart;
	bool collapsed = fSelectionStart == fSelectionEnd;
	if (mods & B_COMMAND_KEY) {
		// With the Command key the moving keys go by words and to the text's ends.
		switch ((uint8)bytes[0]) {
		case B_HOME:
			_MoveCaret(0, extend);
			return;
		case B_END:
			_MoveCaret(TextLength(), extend);
			return;
		case B_LEFT_ARROW:
			_MoveCaret(_PreviousWordStart(moving), extend);
			return;
		case B_RIGHT_ARROW:
			_MoveCaret(_NextWordEnd(moving), extend);
			return;
		default:
			// Whatever the key, this branch returns, so a key pressed with Command is never typed
			// into the text.
			_HandleCommandKey((uint8)bytes[0], mods);
			return;
		}
	}
	switch ((uint8)bytes[0]) {
	case B_LEFT_ARROW:
		// Without Shift a selection collapses to the side of the arrow and moves no further: with
		// 3 to 7 selected, Left goes to 3 and Right to 7.
		if (!collapsed && !extend)
			_MoveCaret(fSelectionStart, false);
		else
			_MoveCaret(_PreviousCharacter(moving), extend);
		return;
	case B_RIGHT_ARROW:
		if (!collapsed && !extend)
			_MoveCaret(fSelectionEnd, false);
		else
			_MoveCaret(_NextCharacter(moving), extend);
		return;
	case B_UP_ARROW:
	case B_DOWN_ARROW:
	case B_PAGE_UP:
	case B_PAGE_DOWN: {
		float height;
		BPoint point = PointAt(moving, &height);
		float distance = height;
		// A page is the view's height less one line, so a line of context stays in sight, and
		// never less than one line.
		if ((uint8)bytes[0] == B_PAGE_UP || (uint8)bytes[0] == B_PAGE_DOWN)
			distance = std::max(Bounds().Height() - height, height);
		bool up = (uint8)bytes[0] == B_UP_ARROW || (uint8)bytes[0] == B_PAGE_UP;
		int32 line = LineAt(moving);
		int32 target;
		if (up && line == 0)
			target = 0;
		else if (!up && line == CountLines() - 1)
			target = TextLength();
		else {
			// Aims half a line's height below the target's top, away from the border between
			// lines. From a line at 30 with height 15, Up aims at 22.5 and Down at 52.5.
			float y = up ? point.y - distance + height / 2 : point.y + distance + height / 2;
			// OffsetAt answers 0 for a point above the text. Holding y at the top keeps a Page Up
			// that overshoots in its column on the first line.
			target = OffsetAt(BPoint(point.x, std::max(y, fTextRect.top)));
		}
		_MoveCaret(target, extend);
		return;
	}
	case B_HOME:
		_MoveCaret(fLayout.LineStart(LineAt(moving)), extend);
		return;
	case B_END:
		// Stops before the line feed, since the offset after it belongs to the next line.
		_MoveCaret(_ContentEnd(LineAt(moving)), extend);
		return;
	case B_BACKSPACE:
		if (!fEditable)
			return;
		if (!collapsed)
			_Replace(fSelectionStart, fSelectionEnd, nullptr, 0, nullptr, TextUndoStack::OTHER);
		else if (fSelectionStart > 0) {
			_Replace(_PreviousCharacter(fSelectionStart), fSelectionStart, nullptr, 0, nullptr,
			         TextUndoStack::BACKSPACE);
		}
		ScrollToSelection();
		return;
	case B_DELETE:
		if (!fEditable)
			return;
		if (!collapsed)
			_Replace(fSelectionStart, fSelectionEnd, nullptr, 0, nullptr, TextUndoStack::OTHER);
		else if (fSelectionStart < TextLength()) {
			_Replace(fSelectionStart, _NextCharacter(fSelectionStart), nullptr, 0, nullptr,
			         TextUndoStack::FORWARD_DELETE);
		}
		ScrollToSelection();
		return;
	// Both codes lie below 0x20 and would go to BView in the default case, so they leave the
	// switch here to be typed.
	case B_ENTER:
	case B_TAB:
		break;
	default:
		// Other control keys (escape, function keys, insert) type nothing.
		if ((uint8)bytes[0] < 0x20) {
			BView::KeyDown(bytes, numBytes);
			return;
		}
		break;
	}
	// Looks up the whole code point, so a multi-byte character can be refused too. Only the first
	// character of bytes is checked.
	if (fDisallowed.count(DecodeCharacter(bytes, numBytes)) != 0)
		return;
	_TypeBytes(bytes, numBytes);
}

void
BTextView::_HandleCommandKey(uint32 key, uint32 mods)
{
	// Shift may turn the letter into a capital, and Command-Shift-Z has to reach the 'z' case to
	// redo.
	switch (tolower((int)key)) {
	case 'x':
		Cut(be_clipboard);
		break;
	case 'c':
		Copy(be_clipboard);
		break;
	case 'v':
		Paste(be_clipboard);
		break;
	case 'a':
		SelectAll();
		break;
	case 'z':
		if (mods & B_SHIFT_KEY)
			Redo();
		else
			Undo(be_clipboard);
		break;
	case 'y':
		Redo();
		break;
	default:
		break;
	}
}

void
BTextView::MessageReceived(BMessage* message)
{
	switch (message->what) {
	case B_CUT:
		Cut(be_clipboard);
		break;
	case B_COPY:
		Copy(be_clipboard);
		break;
	case B_PASTE: {
		// A drop brings its own text, such as a swatch's colour, to where it was let go; a
		// paste without any is the clipboard's.
		const void* bytes;
		ssize_t size;
		if (message->WasDropped() &&
		    message->FindData(TEXT_PLAIN, B_MIME_TYPE, &bytes, &size) == B_OK && size >= 0) {
			if (!fEditable)
				break;
			// The drop point is in screen coordinates, while OffsetAt takes the view's own.
			int32 offset = OffsetAt(ConvertFromScreen(message->DropPoint()));
			// Gives up the old selection, so the dropped text is inserted and replaces nothing.
			Select(offset, offset);
			_Replace(offset, offset, (const char*)bytes, (int32)size, nullptr,
			         TextUndoStack::OTHER);
			fUndo.Break();
			ScrollToSelection();
			break;
		}
		Paste(be_clipboard);
		break;
	}
	case B_SELECT_ALL:
		SelectAll();
		break;
	case B_UNDO:
		Undo(be_clipboard);
		break;
	case B_REDO:
		Redo();
		break;
	default:
		BView::MessageReceived(message);
		break;
	}
}

void
BTextView::MouseDown(BPoint where)
{
	if (!fSelectable)
		return;
	if (!IsFocus())
		MakeFocus(true);
	int32 offset = OffsetAt(where);
	int32 clicks = 1;
	BWindow* window = Window();
	if (window != nullptr && window->CurrentMessage() != nullptr)
		window->CurrentMessage()->FindInt32("clicks", &clicks);
	if (clicks == 2) {
		Select(_WordStart(offset), _WordEnd(offset));
		// With tracking on, the release of this same click would select from the anchor to the
		// pointer and lose the word.
		fTracking = false;
		return;
	}
	if (clicks >= 3) {
		// The whole line with its line feed, so that the next key replaces it all.
		int32 line = LineAt(offset);
		// The last line has no next line whose start could end the selection, so the text's end
		// serves.
		int32 end = line + 1 < CountLines() ? OffsetAt(line + 1) : TextLength();
		Select(OffsetAt(line), end);
		fTracking = false;
		return;
	}
	if (_CurrentModifiers() & B_SHIFT_KEY)
		_SelectFromAnchor(offset);
	else
		Select(offset, offset);
	fTracking = true;
	// Keeps moves and the release coming while the pointer is outside the view, so a drag can
	// scroll the text and fTracking is cleared at its end.
	SetMouseEventMask(B_POINTER_EVENTS);
}

void
BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fTracking) {
		BView::MouseMoved(where, transit, dragMessage);
		return;
	}
	int32 offset = OffsetAt(where);
	_SelectFromAnchor(offset);
	ScrollToOffset(offset);
}

void
BTextView::MouseUp(BPoint where)
{
	if (fTracking)
		_SelectFromAnchor(OffsetAt(where));
	fTracking = false;
}

void
BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// Draw shows the caret only while the view has the focus, so a change of focus needs a redraw.
	Invalidate();
}

void
BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	Invalidate();
}

// #pragma mark - The clipboard

void
BTextView::Copy(BClipboard* clipboard)
{
	// Lock comes last in the condition, so an early return never leaves the clipboard locked.
	if (clipboard == nullptr || fSelectionStart == fSelectionEnd || !clipboard->Lock())
		return;
	clipboard->Clear();
	BMessage* data = clipboard->Data();
	if (data != nullptr) {
		std::string bytes(fSelectionEnd - fSelectionStart, '\0');
		fText.Copy(fSelectionStart, (int32)bytes.size(), bytes.data());
		data->AddData(TEXT_PLAIN, B_MIME_TYPE, bytes.data(), (ssize_t)bytes.size());
		clipboard->Commit();
	}
	clipboard->Unlock();
}

void
BTextView::Cut(BClipboard* clipboard)
{
	if (!fEditable || fSelectionStart == fSelectionEnd)
		return;
	// Has to come before _Replace, which removes the bytes that Copy reads.
	Copy(clipboard);
	_Replace(fSelectionStart, fSelectionEnd, nullptr, 0, nullptr, TextUndoStack::OTHER);
	fUndo.Break();
	ScrollToSelection();
}

bool
BTextView::AcceptsPaste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == nullptr || !clipboard->Lock())
		return false;
	const void* bytes;
	ssize_t size;
	BMessage* data = clipboard->Data();
	bool accepts =
	        data != nullptr && data->FindData(TEXT_PLAIN, B_MIME_TYPE, &bytes, &size) == B_OK;
	clipboard->Unlock();
	return accepts;
}

void
BTextView::Paste(BClipboard* clipboard)
{
	if (!fEditable || clipboard == nullptr || !clipboard->Lock())
		return;
	std::string text;
	const void* bytes;
	ssize_t size;
	BMessage* data = clipboard->Data();
	bool found = data != nullptr &&
	             data->FindData(TEXT_PLAIN, B_MIME_TYPE, &bytes, &size) == B_OK && size >= 0;
	// The bytes found belong to the clipboard's message, so they are copied while the lock is
	// held. The edit then runs with the clipboard free for others.
	if (found)
		text.assign((const char*)bytes, size);
	clipboard->Unlock();
	if (!found)
		return;
	_Replace(fSelectionStart, fSelectionEnd, text.data(), (int32)text.size(), nullptr,
	         TextUndoStack::OTHER);
	fUndo.Break();
	ScrollToSelection();
}

// #pragma mark - Undo

bool
BTextView::CanUndo() const
{
	return fEditable && fUndo.CanUndo();
}

bool
BTextView::CanRedo() const
{
	return fEditable && fUndo.CanRedo();
}

void
BTextView::Undo(BClipboard*)
{
	if (CanUndo())
		_UndoStep(false);
}

void
BTextView::Redo()
{
	if (CanRedo())
		_UndoStep(true);
}

void
BTextView::_UndoStep(bool redo)
{
	// A copy: the hooks below may record nothing, but the stack's storage is not ours. It
	// holds style numbers.
	fStyleHolds++;
	TextUndoStack::Change change = redo ? fUndo.TakeRedo() : fUndo.TakeUndo();
	// gone is what the text holds now at the change's offset, back what takes its place. If "cat"
	// at 10 became "dog!", undo deletes 10 to 14 and inserts "cat"; redo deletes 10 to 13 and
	// inserts "dog!".
	const std::string& gone = redo ? change.removed : change.inserted;
	const std::string& back = redo ? change.inserted : change.removed;
	int32 offset = change.offset;
	// Deletes before inserting, because both start at offset and an insertion would shift the
	// bytes to be deleted.
	if (!gone.empty())
		DeleteText(offset, offset + (int32)gone.size());
	if (!back.empty()) {
		InsertText(back.data(), (int32)back.size(), offset, nullptr);
		if (!redo) {
			// The bytes come back in the styles they had.
			for (size_t index = 0; index < change.removedStyles.size(); index++) {
				// Mark offsets count from the start of back, and each style reaches to the next
				// mark or the end. Marks at 0 and 4 in ten bytes put back at 20 cover 20 to 24 and
				// 24 to 30.
				const TextUndoStack::StyleMark& mark = change.removedStyles[index];
				int32 end = index + 1 < change.removedStyles.size()
				                    ? change.removedStyles[index + 1].offset
				                    : (int32)back.size();
				fRuns.Apply(offset + mark.offset, offset + end, mark.style);
			}
			// The layout took the bytes in before their styles were restored, and these may change
			// widths and heights.
			fLayout.Restyled(offset, offset + (int32)back.size());
		}
	}
	// Redo leaves the caret after the bytes it brought back; undo restores the selection recorded
	// with the change.
	if (redo)
		Select(offset + (int32)back.size(), offset + (int32)back.size());
	else
		Select(change.selectionStart, change.selectionEnd);
	fUndo.Break();
	// The hold is dropped only after the last use of the change's style numbers, and before the
	// reclaim that follows.
	fStyleHolds--;
	_ReclaimStyles();
	ScrollToSelection();
}
