// BTextView: wrapping a paragraph with one pen that moves on along the line.
#include <interface/TextView.h>

#include <display/private/FontEngine.h>

#include <cmath>
#include <cstring>
#include <string>

using BPrivate::StyleRunList;

namespace {

bool
IsContinuation(char byte)
{
	return ((uint8)byte & 0xC0) == 0x80;
}

} // namespace

void
BTextView::_WrapParagraph(int32 start, int32 end, float wrapWidth, std::vector<int32>& starts) const
{
	// The paragraph's bytes, read once.
	std::string text(size_t(end - start), '\0');
	fText.Copy(start, end - start, text.data());
	BPrivate::FontEngine& engine = BPrivate::FontEngine::Default();

	// The pen position from a line's start, folded as _Width folds it: a style run is
	// measured in one piece that starts afresh (a run ending inside a character takes the
	// character whole), tabs stop at multiples of the tab width from the line's left edge.
	// It only moves on; asked for a point behind it, it starts the line again. No line
	// feed lies before a word's end, so none is measured.
	struct Pen
	{
		const BTextView& view;
		const std::string& text;
		int32 start;
		int32 end;
		BPrivate::FontEngine& engine;
		int32 lineStart = -1;
		int32 position = -1;
		float x = 0;
		uint32 previous = 0;
		int32 pieceEnd = -1;
		const BFont* font = nullptr;
		const BPrivate::AsciiMetrics* metrics = nullptr;

		float WidthTo(int32 from, int32 to)
		{
			if (from != lineStart || to < position) {
				lineStart = position = pieceEnd = from;
				x = 0;
			}
			while (position < to) {
				if (position == pieceEnd) {
					int32 index = view.fRuns.IndexAt(position);
					StyleRunList::Run run = view.fRuns.RunAt(index);
					pieceEnd = std::min(run.offset + run.length, end);
					while (pieceEnd < end && IsContinuation(text[size_t(pieceEnd - start)]))
						pieceEnd++;
					font = &view.fPalette.At(run.style).font;
					metrics = view.fPalette.Metrics(run.style);
					previous = 0;
				}
				int32 stop = std::min(to, pieceEnd);
				const char* bytes = text.data() + (position - start);
				if (*bytes == '\t') {
					x = (std::floor(x / view.fTabWidth) + 1) * view.fTabWidth;
					previous = 0;
					position++;
					continue;
				}
				const void* tab = memchr(bytes, '\t', size_t(stop - position));
				int32 segmentEnd = tab != nullptr
				                           ? position + int32(static_cast<const char*>(tab) - bytes)
				                           : stop;
				x += engine.MeasureWithTables(metrics, font->FaceIndex(), font->Size(), bytes,
				                              segmentEnd - position, &previous);
				position = segmentEnd;
			}
			return x;
		}
	} pen{*this, text, start, end, engine};

	BPrivate::LineLayout::BreakParagraph(
	        text.data(), start, end, wrapWidth,
	        [&pen](int32 lineStart, int32 to) { return pen.WidthTo(lineStart, to); }, starts);
}
