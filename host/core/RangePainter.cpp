// Painting a colorer's ranges onto the bytes of a document.
#include "RangePainter.h"

#include <algorithm>

// Up to this many painted bytes per byte of text, painting over is the cheaper way.
static const uint64 PAINT_OVER_LIMIT = 4;

RangePainter::RangePainter(size_t length, size_t textLength)
    : fLength(length), fTextLength(std::min(textLength, length)), fPaintedBytes(0), fKeeping(false),
      fWide(false), fSmallIndexes(length, SMALL_NO_COLOR), fLastColorIndex(NO_COLOR), fLastKey(0)
{
}

void
RangePainter::Add(int32 start, int32 end, rgb_color color)
{
	int64 first = std::max<int64>(start, 0);
	int64 last = std::min<int64>(end, int64(fTextLength) - 1);
	if (last < first)
		return;
	Range range{uint32(first), uint32(last), _ColorIndex(color)};
	if (!fKeeping) {
		fPaintedBytes += last - first + 1;
		fKeeping = fPaintedBytes > PAINT_OVER_LIMIT * fTextLength;
	}
	if (fKeeping)
		fKeptRanges.push_back(range);
	else
		_Paint(range);
}

void
RangePainter::Resolve()
{
	_PaintKeptFromTheLast();
	fKeptRanges.clear();
	fKeptRanges.shrink_to_fit();
	// Every range so far is painted: ranges added from now on come after all of them and
	// are painted over them as they come, until they too cover the text many times.
	fPaintedBytes = 0;
	fKeeping = false;
}

void
RangePainter::_Paint(const Range& range)
{
	if (fWide) {
		std::fill(fWideIndexes.begin() + range.start, fWideIndexes.begin() + range.end + 1,
		          range.colorIndex);
	} else {
		memset(fSmallIndexes.data() + range.start, int(range.colorIndex),
		       range.end - range.start + 1);
	}
}

void
RangePainter::_PaintKeptFromTheLast()
{
	if (fKeptRanges.empty())
		return;
	// The kept ranges came after every painted one, so they take their bytes from those.
	// nextFree[i] leads towards the first byte at or after i that no kept range has taken
	// yet; one link past the end stands for "none left".
	std::vector<uint32> nextFree(fLength + 1);
	for (size_t index = 0; index <= fLength; index++)
		nextFree[index] = uint32(index);
	auto findFree = [&nextFree](uint32 index) {
		// Path halving keeps later searches over the same taken stretch short.
		while (nextFree[index] != index) {
			nextFree[index] = nextFree[nextFree[index]];
			index = nextFree[index];
		}
		return index;
	};

	for (size_t rangeIndex = fKeptRanges.size(); rangeIndex-- > 0;) {
		const Range& range = fKeptRanges[rangeIndex];
		for (uint32 index = findFree(range.start); index <= range.end;
		     index = findFree(index + 1)) {
			if (fWide)
				fWideIndexes[index] = range.colorIndex;
			else
				fSmallIndexes[index] = uint8(range.colorIndex);
			nextFree[index] = index + 1;
		}
	}
}

uint32
RangePainter::_ColorIndex(rgb_color color)
{
	uint32 key = uint32(color.red) << 24 | uint32(color.green) << 16 | uint32(color.blue) << 8 |
	             color.alpha;
	// Runs of one colour are the rule.
	if (fLastColorIndex != NO_COLOR && key == fLastKey)
		return fLastColorIndex;
	auto [found, added] = fIndexByColor.try_emplace(key, uint32(fPalette.size()));
	if (added) {
		fPalette.push_back(color);
		if (!fWide && fPalette.size() > SMALL_NO_COLOR)
			_Widen();
	}
	fLastKey = key;
	return fLastColorIndex = found->second;
}

void
RangePainter::_Widen()
{
	fWideIndexes.resize(fLength);
	for (size_t index = 0; index < fLength; index++) {
		uint8 colorIndex = fSmallIndexes[index];
		fWideIndexes[index] = colorIndex == SMALL_NO_COLOR ? NO_COLOR : colorIndex;
	}
	fSmallIndexes.clear();
	fSmallIndexes.shrink_to_fit();
	fWide = true;
}

size_t
RangePainter::_EndOfRun(const uint32* indexes, size_t start, size_t length, uint32 value)
{
	while (start < length && indexes[start] == value)
		start++;
	return start;
}

// One-byte indexes are compared eight at a time: runs are long where a comment or a long
// plain stretch lies.
size_t
RangePainter::_EndOfRun(const uint8* indexes, size_t start, size_t length, uint8 value)
{
	const uint64 pattern = value * 0x0101010101010101ull;
	while (start + 8 <= length) {
		uint64 word;
		memcpy(&word, indexes + start, sizeof(word));
		uint64 difference = word ^ pattern;
		if (difference != 0)
			return start + __builtin_ctzll(difference) / 8;
		start += 8;
	}
	while (start < length && indexes[start] == value)
		start++;
	return start;
}
