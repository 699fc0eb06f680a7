// BTextView: the styles of the text, kept as runs of font and colour.
#include <interface/TextView.h>

#include <algorithm>
#include <cstdlib>
#include <new>

using BPrivate::TextUndoStack;

// Turns fonts and colours into small style numbers and keeps the text as runs of those numbers.
// Setters get a number from the palette through _StyleFor, write it into fRuns, mark the layout or
// view for an update, and finish with _ReclaimStyles. That last step may renumber the palette, so
// a style number held in a local variable must not be used after it. Without stylable text, the
// whole text has one style, which follows the view's own font.
void
BTextView::SetStylable(bool stylable)
{
	// Only the flag changes: runs already in the text keep their styles until the next styling
	// call.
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

// Drops palette entries that nothing refers to and renumbers the rest. Style numbers live in three
// places, the runs, the pending style and the undo marks; each must be both marked in use and
// rewritten here, or it would point at the wrong entry afterwards.
void
BTextView::_ReclaimStyles()
{
	// A hold postpones the walk while someone still relies on the current numbers; the threshold
	// keeps the walk from running on each style change.
	if (fStyleHolds > 0 || fPalette.Count() < fReclaimAt)
		return;
	std::vector<bool> inUse(fPalette.Count(), false);
	for (int32 index = 0; index < fRuns.CountRuns(); index++)
		inUse[fRuns.RunAt(index).style] = true;
	if (fPendingStyle >= 0)
		inUse[fPendingStyle] = true;
	int32 marks = 0;
	fUndo.VisitStyles([&](uint32& style) {
		inUse[style] = true;
		marks++;
	});
	std::vector<uint32> renumbered = fPalette.Compact(inUse);
	fRuns.Renumber(renumbered);
	if (fPendingStyle >= 0)
		fPendingStyle = renumbered[fPendingStyle];
	fUndo.VisitStyles([&](uint32& style) { style = renumbered[style]; });
	// The next walk costs the runs and marks again: as many new styles must come first.
	int64 next = (int64)fPalette.Count() + std::max<int64>(RECLAIM_STEP, fRuns.CountRuns() + marks);
	// The sum is made in 64 bits and capped, so a huge text cannot wrap the threshold. With 10
	// styles left and 5000 runs and marks, where that is above RECLAIM_STEP, the next walk waits
	// for 5010 styles.
	fReclaimAt = (int32)std::min<int64>(next, INT32_MAX);
}

uint32
BTextView::_TypingStyle() const
{
	// Typed text takes the style of the byte before it, as the user sees the caret there.
	int32 offset = fSelectionStart > 0 ? fSelectionStart - 1 : 0;
	// A caret at 5 reads byte 4, and a caret at 0 reads byte 0. In an empty text the inner maximum
	// turns -1 into 0, so the lookup still gets a valid offset.
	return fRuns.StyleAt(std::min(offset, std::max(TextLength() - 1, (int32)0)));
}

// Lists the styles in [start, end) with offsets counted from start. With runs at 0, 10 and 20, the
// range 12 to 25 gives marks at 0 and 8: the first run began before the range, so its offset is
// pulled up to start.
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
		// Font and colour are copied out of the palette entry before _StyleFor adds to the
		// palette, so the reference is not needed after that.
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
		// The number must be stored before reclaiming, which counts fPendingStyle as in use and
		// renumbers it.
		fPendingStyle = _StyleFor(newFont, newColor);
		_ReclaimStyles();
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
		// The mask merges the font into the view's font, which is then read back whole. The call
		// must name BView: this class's SetFont comes straight back here when the text is not
		// stylable and would recurse without end.
		if (font != nullptr)
			BView::SetFont(font, mode);
		BFont viewFont;
		GetFont(&viewFont);
		rgb_color newColor = color != nullptr ? *color : fPalette.At(fRuns.StyleAt(0)).color;
		fRuns.Reset(TextLength(), _StyleFor(viewFont, newColor));
		fLayout.Invalidate();
		Invalidate();
		_ReclaimStyles();
		return;
	}
	// A reversed range becomes empty and is ignored: in a text of 10 bytes, 8 to 3 becomes 8 to 8,
	// while -2 to 50 becomes 0 to 10.
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
	if (start == end)
		return;
	_ApplyStyle(start, end, font, mode, color);
}

// Restyles a range that the caller has already clamped. Parts not named by the mask, and the
// colour if none is given, stay as each run had them.
void
BTextView::_ApplyStyle(int32 start, int32 end, const BFont* font, uint32 mode,
                       const rgb_color* color)
{
	bool changesFont = font != nullptr && (mode & B_FONT_ALL) != 0;
	font_family family;
	font_style style;
	// Looked up once here rather than for each run; the lambda below uses the two names under the
	// same condition, so they are set whenever it reads them.
	if (font != nullptr && (mode & B_FONT_FAMILY_AND_STYLE))
		font->GetFamilyAndStyle(&family, &style);
	// A whole font and a colour need no look at the old style; the rest keep parts of it.
	if (font != nullptr && (mode & B_FONT_ALL) == B_FONT_ALL && color != nullptr)
		fRuns.Apply(start, end, _StyleFor(*font, *color));
	else {
		// The lambda maps an old style number to its new one, so a range of mixed styles stays
		// mixed: setting only the size leaves bold runs bold.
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
	_ReclaimStyles();
}

void
BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
	// The offset just past the text reports the last byte's style, and an empty text reports the
	// style kept at 0.
	offset = std::clamp(offset, (int32)0, std::max(TextLength() - 1, (int32)0));
	const BPrivate::TextStylePalette::Style& style = fPalette.At(fRuns.StyleAt(offset));
	if (font != nullptr)
		*font = style.font;
	if (color != nullptr)
		*color = style.color;
}

// Makes an array that must be released with FreeRunArray, as its fonts are constructed in raw
// memory. The length handed back is in bytes, not runs, and is left untouched on failure.
text_run_array*
BTextView::AllocRunArray(int32 count, int32* length)
{
	if (count < 1)
		count = 1;
	// The struct already holds one run, so three runs need room for two more; this is why count is
	// raised to at least 1.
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
	// The destructors run by hand because free() knows nothing of them. The count must still be
	// the one allocated.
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
	// The end is exclusive, so the last run is the one holding byte end - 1: for 0 to 10 with a
	// run starting at 10, looking at 10 would add a run too many. An empty range still gives one
	// run, the style at start.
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

// Run offsets count from start, and each run reaches to the next one's offset or the range's end.
// Offsets 0 and 4 on the range 10 to 20 style 10 to 14 and 14 to 20. Without stylable text, the
// first run styles everything.
void
BTextView::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
	if (runs == nullptr || runs->count <= 0)
		return;
	if (!fStylable) {
		SetFontAndColor(0, TextLength(), &runs->runs[0].font, B_FONT_ALL, &runs->runs[0].color);
		return;
	}
	start = std::clamp(start, (int32)0, TextLength());
	end = std::clamp(end, start, TextLength());
	if (start == end)
		return;
	int32 length = end - start;
	for (int32 index = 0; index < runs->count; index++) {
		const text_run& run = runs->runs[index];
		int32 runStart = std::clamp(run.offset, (int32)0, length);
		int32 runEnd = index + 1 < runs->count ? runs->runs[index + 1].offset : length;
		// Offsets that are out of order or past the range give an empty piece, which is skipped.
		runEnd = std::clamp(runEnd, runStart, length);
		if (runStart < runEnd)
			fRuns.Apply(start + runStart, start + runEnd, _StyleFor(run.font, run.color));
	}
	fLayout.Restyled(start, end);
	Invalidate();
	_ReclaimStyles();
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
		_ReclaimStyles();
		return;
	}
	// No colour is passed, so each run keeps its own.
	_ApplyStyle(0, TextLength(), font, mask, nullptr);
}
