// BTextView: the text, its styles, the selection and the edits that go through the hooks.
#include <interface/TextView.h>

#include <interface/Window.h>
#include <storage/File.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using BPrivate::TextUndoStack;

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

BPrivate::LineLayout::Source
BTextView::_LayoutSource()
{
	return BPrivate::LineLayout::Source{
	        [this](int32 offset) { return fText.ByteAt(offset); },
	        [this]() { return fText.Length(); },
	        [this](int32 from, int32 to) { return _Width(from, to); },
	        [this](int32 from, int32 to) { return _LineHeight(from, to); }};
}

void
BTextView::_Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	fSelectionStart = fSelectionEnd = fAnchor = 0;
	fPendingStyle = -1;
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

void
BTextView::_ReplaceAll(const char* text, int32 length, const text_run_array* runs)
{
	int32 oldLength = TextLength();
	fWidestLine = 0;
	_Replace(0, oldLength, text, length, runs, TextUndoStack::OTHER);
	Select(0, 0);
	fUndo.Break();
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
	int32 start = fSelectionStart;
	int32 end = fSelectionEnd;
	_Replace(offset, offset, text, length, runs, TextUndoStack::OTHER);
	// The selection stays on the same bytes.
	if (start >= offset)
		start += length;
	if (end > offset || (end == offset && start > offset))
		end += length;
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
	finish = std::clamp(finish, start, TextLength());
	if (start == finish)
		return;
	_Replace(start, finish, nullptr, 0, nullptr, TextUndoStack::OTHER);
	Select(start, start);
}

void
BTextView::_Replace(int32 start, int32 finish, const char* text, int32 length,
                    const text_run_array* runs, TextUndoStack::Kind kind)
{
	if (fEditable) {
		TextUndoStack::Change change;
		change.kind = kind;
		change.offset = start;
		change.removed.resize(finish - start);
		fText.Copy(start, finish - start, change.removed.data());
		change.removedStyles = _StyleMarks(start, finish);
		if (length > 0)
			change.inserted.assign(text, length);
		change.selectionStart = fSelectionStart;
		change.selectionEnd = fSelectionEnd;
		fUndo.Record(std::move(change));
	}
	if (finish > start)
		DeleteText(start, finish);
	if (length > 0)
		InsertText(text, length, start, runs);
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
	if (length > fMaxBytes - TextLength())
		length = std::max(fMaxBytes - TextLength(), (int32)0);
	if (length == 0 || !fText.Insert(offset, text, length))
		return;
	// New bytes continue the style of the byte before them.
	uint32 style = fRuns.StyleAt(offset > 0 ? offset - 1 : 0);
	if (fPendingStyle >= 0 && offset == fSelectionStart && fSelectionStart == fSelectionEnd)
		style = (uint32)fPendingStyle;
	fPendingStyle = -1;
	fRuns.Insert(offset, length, style);
	if (runs != nullptr && fStylable) {
		for (int32 index = 0; index < runs->count; index++) {
			const text_run& run = runs->runs[index];
			int32 runEnd = index + 1 < runs->count ? runs->runs[index + 1].offset : length;
			int32 runStart = std::clamp(run.offset, (int32)0, length);
			runEnd = std::clamp(runEnd, runStart, length);
			fRuns.Apply(offset + runStart, offset + runEnd, _StyleFor(run.font, run.color));
		}
	}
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
	fText.Remove(start, finish);
	fRuns.Remove(start, finish);
	fLayout.TextRemoved(start, finish);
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

// #pragma mark - Styles

void
BTextView::SetStylable(bool stylable)
{
	fStylable = stylable;
}

bool
BTextView::IsStylable() const
{
	return fStylable;
}

uint32
BTextView::_StyleFor(const BFont& font, const rgb_color& color)
{
	return fPalette.Add(font, color);
}

uint32
BTextView::_TypingStyle() const
{
	// Typed text takes the style of the byte before it, as the user sees the caret there.
	int32 offset = fSelectionStart > 0 ? fSelectionStart - 1 : 0;
	return fRuns.StyleAt(std::min(offset, std::max(TextLength() - 1, (int32)0)));
}

std::vector<TextUndoStack::StyleMark>
BTextView::_StyleMarks(int32 start, int32 end) const
{
	std::vector<TextUndoStack::StyleMark> marks;
	if (start >= end)
		return marks;
	for (int32 index = fRuns.IndexAt(start); index < fRuns.CountRuns(); index++) {
		BPrivate::StyleRunList::Run run = fRuns.RunAt(index);
		if (run.offset >= end)
			break;
		marks.push_back({std::max(run.offset, start) - start, run.style});
	}
	return marks;
}

void
BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
	if (fStylable && fSelectionStart == fSelectionEnd) {
		// Nothing to restyle: the style waits for what is typed next at the caret.
		const BPrivate::TextStylePalette::Style& base = fPalette.At(_TypingStyle());
		BFont newFont(base.font);
		rgb_color newColor = color != nullptr ? *color : base.color;
		if (font != nullptr) {
			if (mode & B_FONT_FAMILY_AND_STYLE) {
				font_family family;
				font_style style;
				font->GetFamilyAndStyle(&family, &style);
				newFont.SetFamilyAndStyle(family, style);
			}
			if (mode & B_FONT_SIZE)
				newFont.SetSize(font->Size());
			if (mode & B_FONT_FACE)
				newFont.SetFace(font->Face());
		}
		fPendingStyle = _StyleFor(newFont, newColor);
		return;
	}
	SetFontAndColor(fSelectionStart, fSelectionEnd, font, mode, color);
}

void
BTextView::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                           const rgb_color* color)
{
	if (!fStylable) {
		// One style for all: the view's font changes with it, so typing keeps it.
		start = 0;
		end = TextLength();
		if (font != nullptr)
			BView::SetFont(font, mode);
		BFont viewFont;
		GetFont(&viewFont);
		rgb_color newColor = color != nullptr ? *color : fPalette.At(fRuns.StyleAt(0)).color;
		fRuns.Reset(TextLength(), _StyleFor(viewFont, newColor));
		fLayout.Invalidate();
		Invalidate();
		return;
	}
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
	if (start == end)
		return;
	_ApplyStyle(start, end, font, mode, color);
}

void
BTextView::_ApplyStyle(int32 start, int32 end, const BFont* font, uint32 mode,
                       const rgb_color* color)
{
	bool changesFont = font != nullptr && (mode & B_FONT_ALL) != 0;
	font_family family;
	font_style style;
	if (font != nullptr && (mode & B_FONT_FAMILY_AND_STYLE))
		font->GetFamilyAndStyle(&family, &style);
	// A whole font and a colour need no look at the old style; the rest keep parts of it.
	if (font != nullptr && (mode & B_FONT_ALL) == B_FONT_ALL && color != nullptr)
		fRuns.Apply(start, end, _StyleFor(*font, *color));
	else {
		fRuns.Restyle(start, end, [&](uint32 old) {
			const BPrivate::TextStylePalette::Style& base = fPalette.At(old);
			BFont newFont(base.font);
			if (font != nullptr) {
				if ((mode & B_FONT_ALL) == B_FONT_ALL)
					newFont = *font;
				else {
					if (mode & B_FONT_FAMILY_AND_STYLE)
						newFont.SetFamilyAndStyle(family, style);
					if (mode & B_FONT_SIZE)
						newFont.SetSize(font->Size());
					if (mode & B_FONT_FACE)
						newFont.SetFace(font->Face());
				}
			}
			return _StyleFor(newFont, color != nullptr ? *color : base.color);
		});
	}
	// A colour alone moves no line.
	if (changesFont)
		fLayout.Restyled(start, end);
	Invalidate();
}

void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	offset = std::clamp(offset, (int32)0, std::max(TextLength() - 1, (int32)0));
	const BPrivate::TextStylePalette::Style& style = fPalette.At(fRuns.StyleAt(offset));
	if (font != nullptr)
		*font = style.font;
	if (color != nullptr)
		*color = style.color;
}

text_run_array*
BTextView::AllocRunArray(int32 count, int32* length)
{
	if (count < 1)
		count = 1;
	size_t size = sizeof(text_run_array) + (size_t)(count - 1) * sizeof(text_run);
	text_run_array* array = (text_run_array*)malloc(size);
	if (array == nullptr)
		return nullptr;
	array->count = count;
	for (int32 index = 0; index < count; index++)
		new (&array->runs[index]) text_run{0, BFont(), make_color(0, 0, 0)};
	if (length != nullptr)
		*length = (int32)size;
	return array;
}

void
BTextView::FreeRunArray(text_run_array* array)
{
	if (array == nullptr)
		return;
	for (int32 index = 0; index < array->count; index++)
		array->runs[index].~text_run();
	free(array);
}

text_run_array*
BTextView::RunArray(int32 start, int32 end, int32* length) const
{
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
	int32 first = fRuns.IndexAt(start);
	int32 last = end > start ? fRuns.IndexAt(end - 1) : first;
	text_run_array* array = AllocRunArray(last - first + 1, length);
	if (array == nullptr)
		return nullptr;
	for (int32 index = first; index <= last; index++) {
		BPrivate::StyleRunList::Run run = fRuns.RunAt(index);
		text_run& out = array->runs[index - first];
		out.offset = std::max(run.offset, start) - start;
		out.font = fPalette.At(run.style).font;
		out.color = fPalette.At(run.style).color;
	}
	return array;
}

void
BTextView::SetFont(const BFont* font, uint32 mask)
{
	if (!fStylable || font == nullptr) {
		SetFontAndColor(0, TextLength(), font, mask, nullptr);
		return;
	}
	BView::SetFont(font, mask);
	if (TextLength() == 0) {
		// The empty text's one style is what text set or typed later takes.
		BFont viewFont;
		GetFont(&viewFont);
		fRuns.Reset(0, _StyleFor(viewFont, fPalette.At(fRuns.StyleAt(0)).color));
		fLayout.Invalidate();
		return;
	}
	_ApplyStyle(0, TextLength(), font, mask, nullptr);
}

// #pragma mark - Selection

void
BTextView::Select(int32 start, int32 end)
{
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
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
	fMaxBytes = max >= 0 ? max : INT32_MAX;
}

int32
BTextView::MaxBytes() const
{
	return fMaxBytes;
}
