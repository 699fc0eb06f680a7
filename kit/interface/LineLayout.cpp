// The lines of a text view, laid out again only where the text or its look changed.
#include <interface/private/LineLayout.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace BPrivate {

LineLayout::LineLayout(Source source) : fSource(std::move(source))
{
	fLines.Insert(0, 0, 0);
	Invalidate();
}

void
LineLayout::SetWrapWidth(float width)
{
	if (width == fWrapWidth)
		return;
	fWrapWidth = width;
	Invalidate();
}

void
LineLayout::Invalidate()
{
	fRemembering = false;
	MarkDirty(0, fSource.length());
}

void
LineLayout::RememberLines(int32 keep)
{
	fRemembered.clear();
	fRemembering = true;
	// Only the lines before what waits to be laid out are known.
	if (fDirtyStart >= 0)
		keep = std::min(keep, fDirtyStart);
	for (int32 line = 0; line < fLines.Count() && fLines.OffsetAt(line) <= keep; line++)
		fRemembered.push_back(Line{fLines.OffsetAt(line), Top(line)});
}

void
LineLayout::KeepLines(int32 keep)
{
	std::vector<Line> remembered;
	remembered.swap(fRemembered);
	bool remembering = fRemembering;
	fRemembering = false;
	// Kept only onto a text wholly waiting to be laid out, as the replacement left it.
	if (!remembering || fDirtyStart != 0 || fLines.Count() != 1 || keep <= 0)
		return;
	// A line inside a paragraph starts where the wrapping met a word that did not fit, or
	// cut one: where it starts depends on the bytes up to that word's end, and where the
	// lines after it start on nothing before it. So a line is kept when the byte that ends
	// its first word lies in the shared start, and the layout goes on from there.
	int32 lastWordEnd = keep - 1;
	while (lastWordEnd >= 0) {
		char byte = fSource.byteAt(lastWordEnd);
		if (byte == ' ' || byte == '\t' || byte == '\n')
			break;
		lastWordEnd--;
	}
	auto settled = [&](int32 start) {
		return fSource.byteAt(start - 1) == '\n' || lastWordEnd >= start;
	};
	int32 last = int32(remembered.size()) - 1;
	while (last >= 0 && remembered[last].start > keep)
		last--;
	while (last > 0 && !settled(remembered[last].start))
		last--;
	if (last <= 0)
		return;
	fLines.Clear();
	for (int32 line = 0; line <= last; line++)
		fLines.Insert(line, remembered[line].start, uint32(remembered[line].top));
	fTotalHeight = remembered[last].top;
	fDirtyStart = remembered[last].start;
	fDirtyEnd = std::max(fDirtyEnd, fDirtyStart);
	fFinger = 0;
	fResumeAt = fDirtyStart;
}

void
LineLayout::MarkDirty(int32 start, int32 finish)
{
	fResumeAt = -1;
	if (fSource.changed)
		fSource.changed(start);
	if (fDirtyStart < 0) {
		fDirtyStart = start;
		fDirtyEnd = finish;
		return;
	}
	fDirtyStart = std::min(fDirtyStart, start);
	fDirtyEnd = std::max(fDirtyEnd, finish);
}

void
LineLayout::TextInserted(int32 offset, int32 length)
{
	if (length <= 0)
		return;
	if (fDirtyStart >= 0) {
		if (fDirtyStart > offset)
			fDirtyStart += length;
		if (fDirtyEnd >= offset)
			fDirtyEnd += length;
	}
	int32 line = fLines.LastNotAfter(offset, fFinger);
	fLines.ShiftFrom(line + 1, length);
	MarkDirty(offset, offset + length);
}

void
LineLayout::TextRemoved(int32 start, int32 finish)
{
	int32 length = finish - start;
	if (length <= 0)
		return;
	auto adjust = [&](int32& position) {
		if (position > finish)
			position -= length;
		else if (position > start)
			position = start;
	};
	if (fDirtyStart >= 0) {
		adjust(fDirtyStart);
		adjust(fDirtyEnd);
	}
	int32 first = fLines.LastNotAfter(start, fFinger) + 1;
	int32 last = fLines.LastNotAfter(finish, first);
	fLines.Erase(first, last - first + 1);
	fLines.ShiftFrom(first, -length);
	// The tops after the removed lines stay as they were until the layout: it measures the
	// change from the top of the next line it keeps.
	MarkDirty(start, start);
}

void
LineLayout::Restyled(int32 start, int32 finish)
{
	MarkDirty(start, finish);
}

int32
LineLayout::ParagraphStart(int32 offset)
{
	// Everything before the dirty region is laid out, so every paragraph start there is a
	// line start.
	int32 line = fLines.LastNotAfter(offset, fFinger);
	while (line > 0) {
		int32 start = fLines.OffsetAt(line);
		if (fSource.byteAt(start - 1) == '\n')
			break;
		line--;
	}
	return fLines.OffsetAt(line < 0 ? 0 : line);
}

int32
LineLayout::ParagraphEnd(int32 offset)
{
	int32 length = fSource.length();
	if (fSource.nextLineFeed) {
		int32 lineFeed = fSource.nextLineFeed(offset);
		return lineFeed < length ? lineFeed + 1 : length;
	}
	while (offset < length) {
		if (fSource.byteAt(offset++) == '\n')
			break;
	}
	return offset;
}

void
LineLayout::Wrap(int32 start, int32 end, std::vector<int32>& starts)
{
	if (fWrapWidth <= 0)
		return;
	// The paragraph's bytes, read once rather than a call for each.
	std::string bytes(size_t(end - start), '\0');
	if (fSource.copy)
		fSource.copy(start, end - start, bytes.data());
	else {
		for (int32 offset = start; offset < end; offset++)
			bytes[size_t(offset - start)] = fSource.byteAt(offset);
	}
	BreakParagraph(bytes.data(), start, end, fWrapWidth, fSource.width, starts);
}

void
LineLayout::LayOut(int32 start, int32 end)
{
	int32 length = fSource.length();
	int32 first = fLines.LastNotAfter(start, fFinger);
	// Drop the old starts after the first; they are all recomputed.
	int32 last = fLines.LastNotAfter(end, first);
	fLines.Erase(first + 1, last - first);

	std::vector<int32> starts{start};
	for (int32 paragraph = start; paragraph < end;) {
		int32 paragraphEnd = ParagraphEnd(paragraph);
		if (fSource.wrap && fWrapWidth > 0)
			fSource.wrap(paragraph, paragraphEnd, fWrapWidth, starts);
		else
			Wrap(paragraph, paragraphEnd, starts);
		if (paragraphEnd < end)
			starts.push_back(paragraphEnd);
		paragraph = paragraphEnd;
	}
	if (end > start && (end < length || fSource.byteAt(end - 1) == '\n'))
		starts.push_back(end);

	bool hasNext = first + 1 < fLines.Count();
	int32 next = hasNext ? fLines.OffsetAt(first + 1) : length;
	int32 oldBottom = hasNext ? Top(first + 1) : fTotalHeight;
	int32 top = Top(first);
	fLines.SetOffset(first, starts[0]);
	for (size_t index = 1; index < starts.size(); index++)
		fLines.Insert(first + (int32)index, starts[index]);
	int32 count = (int32)starts.size();
	for (int32 index = 0; index < count; index++) {
		int32 lineEnd = index + 1 < count ? starts[index + 1] : next;
		fLines.SetValue(first + index, (uint32)top);
		top += (int32)std::lround(fSource.height(starts[index], lineEnd));
	}
	// The lines below move by what the laid-out ones grew or shrank.
	fLines.ShiftValuesFrom(first + count, top - oldBottom);
	fTotalHeight += top - oldBottom;
}

void
LineLayout::Validate()
{
	if (fDirtyStart < 0)
		return;
	int32 length = fSource.length();
	int32 start =
	        fDirtyStart == fResumeAt ? fResumeAt : ParagraphStart(std::min(fDirtyStart, length));
	fResumeAt = -1;
	int32 end = ParagraphEnd(std::min(std::max(fDirtyEnd, start), length));
	fDirtyStart = fDirtyEnd = -1;
	LayOut(start, end);
}

int32
LineLayout::CountLines()
{
	Validate();
	return fLines.Count();
}

int32
LineLayout::LineStart(int32 line)
{
	Validate();
	if (line < 0)
		return 0;
	if (line >= fLines.Count())
		return fSource.length();
	return fLines.OffsetAt(line);
}

int32
LineLayout::LineEnd(int32 line)
{
	Validate();
	if (line + 1 >= fLines.Count())
		return fSource.length();
	return fLines.OffsetAt(line + 1 < 0 ? 0 : line + 1);
}

int32
LineLayout::LineAt(int32 offset)
{
	Validate();
	int32 line = fLines.LastNotAfter(offset, fFinger);
	fFinger = line < 0 ? 0 : line;
	return fFinger;
}

int32
LineLayout::Top(int32 line) const
{
	return line >= fLines.Count() ? fTotalHeight : (int32)fLines.ValueAt(line);
}

float
LineLayout::LineHeight(int32 line)
{
	Validate();
	line = std::clamp(line, (int32)0, fLines.Count() - 1);
	return (float)(Top(line + 1) - Top(line));
}

float
LineLayout::LineTop(int32 line)
{
	Validate();
	return (float)Top(std::clamp(line, (int32)0, fLines.Count()));
}

float
LineLayout::TotalHeight()
{
	Validate();
	return (float)fTotalHeight;
}

int32
LineLayout::LineAtY(float y)
{
	Validate();
	// The last line whose top is not below y.
	int32 low = 0;
	int32 high = fLines.Count() - 1;
	while (low < high) {
		int32 middle = low + (high - low + 1) / 2;
		if ((float)Top(middle) <= y)
			low = middle;
		else
			high = middle - 1;
	}
	return low;
}

} // namespace BPrivate
