// The lines of a text view: where each line starts and how tall it is, kept up to date
// edit by edit.
#ifndef _LINE_LAYOUT_H
#define _LINE_LAYOUT_H

#include <interface/private/OffsetTable.h>

#include <functional>
#include <vector>

namespace BPrivate {

// Lines split at line feeds and, with word wrap, where a word would cross the width. An edit
// shifts the later line starts and marks the paragraphs it touched; they are laid out again
// only when a line is next asked for, so restyling a text byte by byte costs one layout,
// not one a byte. Each line keeps its top, in whole pixels; a line that grows or shrinks
// shifts the tops after it through the table's pending delta, so that an edit costs the
// same near the end of a long document as near its start.
//
// The owner supplies what the layout cannot know: the bytes, the width of a piece of a line
// starting at the line's left edge, and the height of a piece of text.
//
// Not thread safe: it belongs to its text view.
class LineLayout
{
public:
	struct Source
	{
		std::function<char(int32)> byteAt;
		std::function<int32()> length;
		// The width of bytes [from, to), from being the start of a line.
		std::function<float(int32, int32)> width;
		// The height in whole pixels of a line holding bytes [from, to) (to == from for an
		// empty line).
		std::function<float(int32, int32)> height;
		// Told of every change, with the first offset whose measurements it may alter; may
		// be empty.
		std::function<void(int32)> changed = nullptr;
		// The offset of the first line feed at or after an offset, or the length; may be
		// empty.
		std::function<int32(int32)> nextLineFeed = nullptr;
		// Copies bytes [from, from + length) into a buffer; may be empty.
		std::function<void(int32, int32, char*)> copy = nullptr;
		// Wraps the paragraph [from, to) at the width given as BreakParagraph does, with
		// widths equal to width's but measured faster; may be empty, then width serves.
		std::function<void(int32, int32, float, std::vector<int32>&)> wrap = nullptr;
	};

	explicit LineLayout(Source source);

	// A width of zero or less wraps nowhere.
	void SetWrapWidth(float width);
	float WrapWidth() const { return fWrapWidth; }

	// The text changed: length bytes inserted at offset, or bytes [start, finish) removed.
	void TextInserted(int32 offset, int32 length);
	void TextRemoved(int32 start, int32 finish);
	// The look of bytes [start, finish) changed, which may change widths and heights.
	void Restyled(int32 start, int32 finish);
	// Everything is laid out again.
	void Invalidate();

	// Around a replacement of the whole text: RememberLines before it notes the lines of
	// the first bytes, which the new text may share; KeepLines after it keeps those that
	// the first keep bytes decide (keep no more than was remembered),
	// which the caller has found to be the same bytes in the same styles as before. Nothing
	// is kept when anything but the text changed the layout between the two.
	void RememberLines(int32 keep);
	void KeepLines(int32 keep);

	int32 CountLines();
	int32 LineStart(int32 line);
	// One past the last byte of the line, its line feed included.
	int32 LineEnd(int32 line);
	int32 LineAt(int32 offset);
	float LineTop(int32 line);
	float LineHeight(int32 line);
	// The line at vertical position y (the first or last when y lies outside).
	int32 LineAtY(float y);
	float TotalHeight();

	// Appends the starts of the wrapped lines of the paragraph [start, end) after its first;
	// text holds its bytes, text[0] the one at start. width(lineStart, to) is the width of
	// the bytes [lineStart, to) of a line. A word that would cross the edge goes to a line of
	// its own; the spaces after a word may hang past it.
	template <typename Width>
	static void BreakParagraph(const char* text, int32 start, int32 end, float wrapWidth,
	                           Width&& width, std::vector<int32>& starts);

private:
	void MarkDirty(int32 start, int32 finish);
	void Validate();
	void LayOut(int32 start, int32 finish);
	int32 ParagraphStart(int32 offset);
	int32 ParagraphEnd(int32 offset);
	// Appends the starts of the wrapped lines of the paragraph [start, end) after its first.
	void Wrap(int32 start, int32 end, std::vector<int32>& starts);
	int32 Top(int32 line) const;

	Source fSource;
	float fWrapWidth = 0;
	// Line starts, each with its line's top.
	OffsetTable fLines;
	int32 fTotalHeight = 0;
	int32 fDirtyStart = -1;
	int32 fDirtyEnd = -1;
	int32 fFinger = 0;
	// What RememberLines noted: line starts and tops, while fRemembering holds.
	struct Line
	{
		int32 start;
		int32 top;
	};
	std::vector<Line> fRemembered;
	bool fRemembering = false;
	// A kept line inside a paragraph that the layout goes on from, while nothing else is
	// dirty; -1 when none.
	int32 fResumeAt = -1;
};

template <typename Width>
void
LineLayout::BreakParagraph(const char* text, int32 start, int32 end, float wrapWidth, Width&& width,
                           std::vector<int32>& starts)
{
	auto byteAt = [&](int32 offset) { return text[size_t(offset - start)]; };
	auto isBreakSpace = [](char byte) { return byte == ' ' || byte == '\t'; };
	int32 lineStart = start;
	int32 position = start;
	while (position < end) {
		// One word and the spaces after it.
		int32 wordEnd = position;
		while (wordEnd < end && !isBreakSpace(byteAt(wordEnd)) && byteAt(wordEnd) != '\n')
			wordEnd++;
		int32 tokenEnd = wordEnd;
		while (tokenEnd < end && isBreakSpace(byteAt(tokenEnd)))
			tokenEnd++;
		if (tokenEnd == wordEnd && tokenEnd < end)
			tokenEnd++; // the line feed
		if (wordEnd > position && width(lineStart, wordEnd) > wrapWidth) {
			if (position > lineStart) {
				// The word goes to a line of its own.
				lineStart = position;
				starts.push_back(lineStart);
				continue;
			}
			// A word wider than the line is broken between characters, keeping at
			// least one on the line.
			auto nextCharacter = [&](int32 offset) {
				offset++;
				while (offset < wordEnd && (byteAt(offset) & 0xC0) == 0x80)
					offset++;
				return offset;
			};
			int32 cut = nextCharacter(position);
			while (cut < wordEnd && width(lineStart, nextCharacter(cut)) <= wrapWidth)
				cut = nextCharacter(cut);
			if (cut < wordEnd) {
				lineStart = position = cut;
				starts.push_back(lineStart);
				continue;
			}
		}
		position = tokenEnd;
	}
}

} // namespace BPrivate

#endif // _LINE_LAYOUT_H
