// Painting a colorer's ranges onto the bytes of a document.
#include "RangePainter.h"

#include <algorithm>

RangePainter::RangePainter(size_t length, size_t textLength)
    : fLength(length), fTextLength(std::min(textLength, length)), fLastColorIndex(NO_COLOR),
      fLastKey(0)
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
}

void
RangePainter::Resolve()
{
	fColorIndexes.assign(fLength, NO_COLOR);
	// One link past the end stands for "no free byte left".
	fNextFree.resize(fLength + 1);
	for (size_t index = 0; index <= fLength; index++)
		fNextFree[index] = uint32(index);

	for (size_t rangeIndex = fRanges.size(); rangeIndex-- > 0;) {
		const Range& range = fRanges[rangeIndex];
		for (uint32 index = _NextFree(range.start); index <= range.end;
		     index = _NextFree(index + 1)) {
			fColorIndexes[index] = range.colorIndex;
			fNextFree[index] = index + 1;
		}
	}
	fRanges.clear();
	fRanges.shrink_to_fit();
	fNextFree.clear();
	fNextFree.shrink_to_fit();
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

uint32
RangePainter::_NextFree(uint32 index)
{
	// Path halving keeps later searches over the same taken run short.
	while (fNextFree[index] != index) {
		fNextFree[index] = fNextFree[fNextFree[index]];
		index = fNextFree[index];
	}
	return index;
}
