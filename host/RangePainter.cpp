// Painting a colorer's ranges onto the bytes of a document.
#include "RangePainter.h"

#include <algorithm>
#include <cstring>

// Up to this many painted bytes per byte of text, painting over is the cheaper way.
static const uint64 PAINT_OVER_LIMIT = 4;

// The first index from start on whose value differs from value, or length.
template <typename Index>
static size_t
EndOfRun(const Index* indexes, size_t start, size_t length, Index value)
{
	while (start < length && indexes[start] == value)
		start++;
	return start;
}

// One-byte indexes are compared eight at a time: runs are long where a comment or a long
// plain stretch lies.
template <>
size_t
EndOfRun<uint8>(const uint8* indexes, size_t start, size_t length, uint8 value)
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

RangePainter::RangePainter(size_t length, size_t textLength)
    : fLength(length), fTextLength(std::min(textLength, length)), fCoveredBytes(0),
      fLastColorIndex(NO_COLOR), fLastKey(0)
{
}

void
RangePainter::Add(int32 start, int32 end, rgb_color color)
{
	int64 first = std::max<int64>(start, 0);
	int64 last = std::min<int64>(end, int64(fTextLength) - 1);
	if (last < first)
		return;
	fRanges.push_back(Range{uint32(first), uint32(last), _ColorIndex(color)});
	fCoveredBytes += last - first + 1;
}

void
RangePainter::Resolve()
{
	// A byte a colour index while the palette allows it: a quarter of the memory to touch.
	if (fPalette.size() < 0xff)
		_Resolve<uint8>(0xff);
	else
		_Resolve<uint32>(NO_COLOR);
	fRanges.clear();
	fRanges.shrink_to_fit();
}

template <typename Index>
void
RangePainter::_Resolve(Index noColor)
{
	std::vector<Index> indexes(fLength, noColor);
	if (fCoveredBytes <= PAINT_OVER_LIMIT * fTextLength)
		_PaintOver(indexes);
	else
		_PaintFromTheLast(indexes);

	fRuns.clear();
	fRuns.reserve(2 * fRanges.size() + 1);
	for (size_t start = 0; start < fLength;) {
		Index colorIndex = indexes[start];
		size_t end = EndOfRun(indexes.data(), start + 1, fLength, colorIndex);
		fRuns.push_back(Run{uint32(start), colorIndex == noColor ? NO_COLOR : uint32(colorIndex)});
		start = end;
	}
}

template <typename Index>
void
RangePainter::_PaintOver(std::vector<Index>& indexes) const
{
	for (const Range& range : fRanges) {
		std::fill(indexes.begin() + range.start, indexes.begin() + range.end + 1,
		          Index(range.colorIndex));
	}
}

template <typename Index>
void
RangePainter::_PaintFromTheLast(std::vector<Index>& indexes) const
{
	// nextFree[i] leads towards the first byte at or after i that no range has taken yet;
	// one link past the end stands for "none left".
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

	for (size_t rangeIndex = fRanges.size(); rangeIndex-- > 0;) {
		const Range& range = fRanges[rangeIndex];
		for (uint32 index = findFree(range.start); index <= range.end;
		     index = findFree(index + 1)) {
			indexes[index] = Index(range.colorIndex);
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
	if (added)
		fPalette.push_back(color);
	fLastKey = key;
	return fLastColorIndex = found->second;
}
