// BTextView: the text, the selection and the edits that go through the hooks.
#include <interface/TextView.h>

#include <interface/Window.h>
#include <storage/File.h>

#include <algorithm>
#include <cstring>
#include <new>

using BPrivate::TextUndoStack;

// Holds the text of an editable view with its selection and applies edits to them. The public
// edits end in _Replace, which goes through the virtual hooks DeleteText and InsertText and
// records the change for undo. The hooks update the buffer, the style runs, the layout and the
// selection in that order, and these must agree in length once a hook returns. Setting the whole
// text goes through _ReplaceAll, which also keeps the lines of an unchanged start. While a step
// holds style numbers of its own, fStyleHolds is raised so that the palette is not renumbered
// under it.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fLayout(_LayoutSource())
{
	_Init(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLayout(_LayoutSource())
{
	_Init(textRect, initialFont, initialColor);
}

BTextView::~BTextView()
{
}

// The functions capture this and read the members when called, so fLayout can be built before
// _Init has run, but must not be asked for lines until then.
BPrivate::LineLayout::Source
BTextView::_LayoutSource()
{
	return BPrivate::LineLayout::Source{
	        [this](int32 offset) { return fText.ByteAt(offset); },
	        [this]() { return fText.Length(); },
	        [this](int32 from, int32 to) { return _Width(from, to); },
	        [this](int32 from, int32 to) { return _LineHeight(from, to); },
	        [this](int32 offset) {
		        fWidths.Changed(offset);
		        fLastWidth = LastWidth{};
	        },
	        [this](int32 offset) { return fText.Find('\n', offset); },
	        [this](int32 from, int32 length, char* buffer) { fText.Copy(from, length, buffer); },
	        [this](int32 from, int32 to, float width, std::vector<int32>& starts) {
		        _WrapParagraph(from, to, width, starts);
	        }};
}

void
BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	fSelectionStart = fSelectionEnd = fAnchor = 0;
	fPendingStyle = -1;
	fStyleHolds = 0;
	fTextChanges = 0;
	fReclaimAt = RECLAIM_STEP;
	fEditable = true;
	fSelectable = true;
	fStylable = false;
	fWordWrap = true;
	fTracking = false;
	fAlignment = B_ALIGN_LEFT;
	fTabWidth = 28;
	fWidestLine = 0;
	fMaxBytes = INT32_MAX;

	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
	// BView's SetFont is called by name, as this class overrides it and the palette has no style
	// yet.
	if (font != nullptr)
		BView::SetFont(font);
	BFont viewFont;
	GetFont(&viewFont);
	rgb_color textColor = color != nullptr ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	fRuns.Reset(0, fPalette.Add(viewFont, textColor));
	_UpdateWrapWidth();
}

// #pragma mark - The text

void
BTextView::SetText(const char* text, const text_run_array* runs)
{
	SetText(text, text != nullptr ? (int32)strlen(text) : 0, runs);
}

void
BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
	if (text == nullptr || length < 0)
		length = 0;
	_ReplaceAll(text, length, runs);
}

status_t
BTextView::SetText(BFile* file, int32 offset, int32 length, const text_run_array* runs)
{
	if (file == nullptr || offset < 0 || length < 0)
		return B_BAD_VALUE;
	char* bytes = new (std::nothrow) char[length > 0 ? length : 1];
	if (bytes == nullptr)
		return B_NO_MEMORY;
	// The whole piece is read before anything changes, so that a failed read leaves the
	// text as it was instead of half replaced.
	int32 done = 0;
	while (done < length) {
		ssize_t read = file->ReadAt(offset + done, bytes + done, length - done);
		// A read of 0 means that the file ended before length bytes, which counts as a failure
		// too.
		if (read <= 0) {
			delete[] bytes;
			return read < 0 ? (status_t)read : B_IO_ERROR;
		}
		done += (int32)read;
	}
	_ReplaceAll(bytes, length, runs);
	delete[] bytes;
	return B_OK;
}

// Returns the number of equal leading bytes: 2 for "abcd" against "abxd". text must not be null,
// but may be shorter or longer than the view's.
int32
BTextView::_SharedStart(const char* text, int32 length) const
{
	// Compared a block at a time, as most of a long text set again is what it was.
	const char* current = fText.Text();
	int32 limit = std::min(length, TextLength());
	const int32 BLOCK = 4096;
	int32 same = 0;
	while (same < limit) {
		int32 count = std::min(BLOCK, limit - same);
		if (memcmp(current + same, text + same, size_t(count)) != 0) {
			while (current[same] == text[same])
				same++;
			return same;
		}
		same += count;
	}
	return same;
}

// Walks both lists of marks to the first difference and returns the smaller offset there. With
// styles A at 0 and B at 5 before, and A at 0 and B at 7 now, the result is 5. The numbers compare
// only if no compaction came between, hence the caller's hold.
int32
BTextView::_SameStylesUpTo(const std::vector<TextUndoStack::StyleMark>& before, int32 limit) const
{
	std::vector<TextUndoStack::StyleMark> now = _StyleMarks(0, limit);
	size_t index = 0;
	for (; index < before.size() && index < now.size(); index++) {
		if (before[index].offset != now[index].offset || before[index].style != now[index].style)
			return std::min({before[index].offset, now[index].offset, limit});
	}
	if (index < before.size())
		return std::min(before[index].offset, limit);
	if (index < now.size())
		return std::min(now[index].offset, limit);
	return limit;
}

void
BTextView::_ReplaceAll(const char* text, int32 length, const text_run_array* runs)
{
	int32 oldLength = TextLength();
	// A text set again with the same start, in the same styles, keeps the lines of the
	// paragraphs that lie wholly in that start, so that a long text changed near its end is
	// not laid out whole again. Bytes of the view's own are not compared after the change,
	// which may have moved them.
	int32 shared = text != nullptr && !fText.Holds(text) ? _SharedStart(text, length) : 0;
	// sharedStyles holds style numbers.
	fStyleHolds++;
	std::vector<TextUndoStack::StyleMark> sharedStyles = _StyleMarks(0, shared);
	// Marks and lines have to be taken before _Replace changes both; KeepLines below then tells
	// how much of the remembered start still holds.
	fLayout.RememberLines(shared);
	fWidestLine = 0;
	uint32 changes = fTextChanges;
	_Replace(0, oldLength, text, length, runs, TextUndoStack::OTHER);
	Select(0, 0);
	fUndo.Break();
	// The hooks may have changed more than the text, unless they made just the removal and
	// the insertion asked for, and that took every byte given: then the comparison, a pass
	// over the whole of a long text, is spared.
	bool asGiven = fTextChanges - changes == (oldLength > 0 ? 2u : 1u) &&
	               fLastInsert.text == text && fLastInsert.length == length &&
	               fLastInsert.offset == 0;
	if (shared > 0 && !asGiven)
		shared = _SharedStart(text, std::min(shared, length));
	if (shared > 0)
		shared = _SameStylesUpTo(sharedStyles, shared);
	fLayout.KeepLines(shared);
	// The hold ends after the last use of sharedStyles. The _ReclaimStyles call inside _Replace
	// had to wait for it, so it is made again here.
	fStyleHolds--;
	_ReclaimStyles();
}

void
BTextView::Insert(const char* text, const text_run_array* runs)
{
	Insert(text, text != nullptr ? (int32)strlen(text) : 0, runs);
}

void
BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
	Insert(fSelectionStart, text, length, runs);
}

void
BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
	if (text == nullptr || length <= 0)
		return;
	offset = std::clamp(offset, (int32)0, TextLength());
	// InsertText moves the selection itself, and pushes its end on even for bytes put exactly
	// there, so the old ends are saved and shifted here. With [3, 5) selected, two bytes at 5
	// leave [3, 5), at 4 give [3, 7) and at 3 give [5, 7).
	int32 start = fSelectionStart;
	int32 end = fSelectionEnd;
	int32 inserted = _Replace(offset, offset, text, length, runs, TextUndoStack::OTHER);
	// The selection stays on the same bytes.
	if (start >= offset)
		start += inserted;
	if (end > offset || start >= offset)
		end += inserted;
	Select(start, end);
}

void
BTextView::Delete()
{
	Delete(fSelectionStart, fSelectionEnd);
}

void
BTextView::Delete(int32 start, int32 finish)
{
	start = std::clamp(start, (int32)0, TextLength());
	// A finish before start is raised to it, so a reversed range deletes nothing.
	finish = std::clamp(finish, start, TextLength());
	if (start == finish)
		return;
	_Replace(start, finish, nullptr, 0, nullptr, TextUndoStack::OTHER);
	Select(start, start);
}

void
BTextView::Replace(int32 start, int32 finish, const char* text, int32 length)
{
	start = std::clamp(start, (int32)0, TextLength());
	finish = std::clamp(finish, start, TextLength());
	if (text == nullptr)
		length = 0;
	if (start == finish && length <= 0)
		return;
	int32 inserted = _Replace(start, finish, text, length, nullptr, TextUndoStack::OTHER);
	Select(start, start + inserted);
	fUndo.Break();
}

// Takes the range as it is: start and finish must lie in the text, in order. A view that is not
// editable is still changed, but nothing is recorded.
int32
BTextView::_Replace(int32 start, int32 finish, const char* text, int32 length,
                    const text_run_array* runs, TextUndoStack::Kind kind)
{
	// change holds style numbers until the history takes it.
	fStyleHolds++;
	TextUndoStack::Change change;
	if (fEditable) {
		change.kind = kind;
		change.offset = start;
		change.removed.resize(finish - start);
		fText.Copy(start, finish - start, change.removed.data());
		change.removedStyles = _StyleMarks(start, finish);
		change.selectionStart = fSelectionStart;
		change.selectionEnd = fSelectionEnd;
	}
	// Ten bytes with [2, 5) replaced keep 7; if the text then holds 8, one byte went in, however
	// many were given.
	int32 keptLength = TextLength() - (finish - start);
	if (finish > start)
		DeleteText(start, finish);
	if (length > 0)
		InsertText(text, length, start, runs);
	// What went in may be less than was given (the byte limit), so undo records what the
	// text now holds.
	int32 inserted = std::clamp(TextLength() - keptLength, (int32)0, TextLength() - start);
	if (fEditable) {
		change.inserted.resize(inserted);
		fText.Copy(start, inserted, change.inserted.data());
		fUndo.Record(std::move(change));
	}
	fStyleHolds--;
	_ReclaimStyles();
	return inserted;
}

const char*
BTextView::Text() const
{
	return fText.Text();
}

int32
BTextView::TextLength() const
{
	return fText.Length();
}

// buffer needs room for length bytes and the NUL. A range that passes the end of the text copies
// less, and a length of 0 or below gives an empty string.
void
BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
	if (buffer == nullptr)
		return;
	int32 copied = length > 0 ? fText.Copy(offset, length, buffer) : 0;
	buffer[copied] = '\0';
}

char
BTextView::ByteAt(int32 offset) const
{
	return fText.ByteAt(offset);
}

// #pragma mark - The hooks

void
BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array* runs)
{
	if (text == nullptr || length <= 0)
		return;
	offset = std::clamp(offset, (int32)0, TextLength());
	// With a limit of 10 and 8 bytes held, 5 new bytes are cut to 2; a text already over the limit
	// takes none. Subtracting avoids the overflow that adding the lengths could cause.
	if (length > fMaxBytes - TextLength())
		length = std::max(fMaxBytes - TextLength(), (int32)0);
	// When the buffer cannot take the bytes, runs, layout and selection must stay as they are to
	// match it.
	if (length == 0 || !fText.Insert(offset, text, length))
		return;
	fTextChanges++;
	// _ReplaceAll only compares this pointer, so the caller may free the bytes afterwards.
	fLastInsert = LastInsert{text, length, offset};
	// New bytes continue the style of the byte before them.
	uint32 style = fRuns.StyleAt(offset > 0 ? offset - 1 : 0);
	// The pending style counts only for bytes inserted at the caret, and an insertion elsewhere
	// discards it.
	if (fPendingStyle >= 0 && offset == fSelectionStart && fSelectionStart == fSelectionEnd)
		style = (uint32)fPendingStyle;
	fPendingStyle = -1;
	fRuns.Insert(offset, length, style);
	if (runs != nullptr && fStylable) {
		// A run ends where the next starts, the last at length. If the limit cut the bytes to 3,
		// runs at 0 and 4 become [0, 3) and the empty [3, 3).
		for (int32 index = 0; index < runs->count; index++) {
			const text_run& run = runs->runs[index];
			int32 runEnd = index + 1 < runs->count ? runs->runs[index + 1].offset : length;
			int32 runStart = std::clamp(run.offset, (int32)0, length);
			runEnd = std::clamp(runEnd, runStart, length);
			fRuns.Apply(offset + runStart, offset + runEnd, _StyleFor(run.font, run.color));
		}
	}
	// The layout reads the text and the styles through its source, so both must be up to date
	// first.
	fLayout.TextInserted(offset, length);

	if (fSelectionStart >= offset)
		fSelectionStart += length;
	if (fSelectionEnd >= offset)
		fSelectionEnd += length;
	if (fAnchor >= offset)
		fAnchor += length;
	Invalidate();
}

void
BTextView::DeleteText(int32 start, int32 finish)
{
	start = std::clamp(start, (int32)0, TextLength());
	finish = std::clamp(finish, start, TextLength());
	if (start == finish)
		return;
	Invalidate();
	fTextChanges++;
	fText.Remove(start, finish);
	fRuns.Remove(start, finish);
	fLayout.TextRemoved(start, finish);
	// Removing [3, 7) turns 9 into 5, pulls 5 back to 3 and leaves 2 alone.
	auto adjust = [start, finish](int32& offset) {
		if (offset >= finish)
			offset -= finish - start;
		else if (offset > start)
			offset = start;
	};
	adjust(fSelectionStart);
	adjust(fSelectionEnd);
	adjust(fAnchor);
}

// #pragma mark - Selection

void
BTextView::Select(int32 start, int32 end)
{
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
	// A call that changes nothing keeps the pending style and the open undo step.
	if (start == fSelectionStart && end == fSelectionEnd)
		return;
	fSelectionStart = start;
	fSelectionEnd = end;
	fAnchor = start;
	fPendingStyle = -1;
	fUndo.Break();
	Invalidate();
}

void
BTextView::SelectAll()
{
	Select(0, TextLength());
}

void
BTextView::GetSelection(int32* start, int32* end) const
{
	if (start != nullptr)
		*start = fSelectionStart;
	if (end != nullptr)
		*end = fSelectionEnd;
}

// #pragma mark - Behaviour

void
BTextView::MakeEditable(bool editable)
{
	fEditable = editable;
	// Edits of a view that is not editable go unrecorded, so the offsets in older changes would no
	// longer fit the text.
	if (!editable)
		fUndo.Clear();
	Invalidate();
}

bool
BTextView::IsEditable() const
{
	return fEditable;
}

void
BTextView::MakeSelectable(bool selectable)
{
	fSelectable = selectable;
	Invalidate();
}

bool
BTextView::IsSelectable() const
{
	return fSelectable;
}

void
BTextView::SetWordWrap(bool wrap)
{
	fWordWrap = wrap;
	_UpdateWrapWidth();
	Invalidate();
}

bool
BTextView::DoesWordWrap() const
{
	return fWordWrap;
}

void
BTextView::DisallowChar(uint32 character)
{
	fDisallowed.insert(character);
}

void
BTextView::AllowChar(uint32 character)
{
	fDisallowed.erase(character);
}

void
BTextView::SetAlignment(alignment flag)
{
	fAlignment = flag;
	Invalidate();
}

alignment
BTextView::Alignment() const
{
	return fAlignment;
}

void
BTextView::SetTabWidth(float width)
{
	fTabWidth = width > 0 ? width : 1;
	// Tabs change the width of the text and with it the line breaks, so a redraw alone is not
	// enough.
	fLayout.Invalidate();
	Invalidate();
}

float
BTextView::TabWidth() const
{
	return fTabWidth;
}

void
BTextView::SetMaxBytes(int32 max)
{
	// A negative limit means none. A text already longer is not cut, as InsertText applies the
	// limit to new bytes only.
	fMaxBytes = max >= 0 ? max : INT32_MAX;
}

int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}
