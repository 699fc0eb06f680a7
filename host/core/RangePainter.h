// Works out the colour of every byte of a document from a colorer's ranges.
#ifndef _RANGE_PAINTER_H
#define _RANGE_PAINTER_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <cstring>
#include <unordered_map>
#include <vector>

// Ranges are added in walk order; each colours the bytes from its start to its end, both
// included, clipped to the text, over whatever earlier ranges gave them. A range whose end
// lies before its start colours nothing.
//
// While the ranges together cover the text only a few times over, as a colorer's usually
// do, each is painted over the earlier ones as it comes. When they cover it many times (a
// comment range is added for every word of a comment, each to the end of its line), the
// rest are kept and Resolve() paints them from the last to the first, each only onto bytes
// that no later one has taken, skipping taken stretches through "next free byte" links. That
// keeps the cost near one step per byte and per range whatever the colorer gives.
//
// Each byte holds an index into the palette: one byte wide while the palette is small, four
// bytes wide once a colorer has used more than 254 colours.
class RangePainter
{
public:
	static constexpr uint32 NO_COLOR = 0xffffffff;

	// Ranges are clipped to the first textLength bytes, the text the colorer was given;
	// the document may go on behind it (after a NUL byte).
	RangePainter(size_t length, size_t textLength);

	void Add(int32 start, int32 end, rgb_color color);
	// Paints what was kept. More ranges may follow, over all those before.
	void Resolve();

	size_t Length() const { return fLength; }
	// The distinct colours, in the order first seen.
	const std::vector<rgb_color>& Palette() const { return fPalette; }

	// After Resolve(): calls write(start, end, colorIndex) for each stretch of bytes of one
	// colour, in order, end excluded; colorIndex is NO_COLOR where no range reached.
	template <typename RunWriter> void ForEachRun(RunWriter write) const
	{
		if (fWide)
			_ForEachRun(fWideIndexes, NO_COLOR, write);
		else
			_ForEachRun(fSmallIndexes, SMALL_NO_COLOR, write);
	}

private:
	static constexpr uint8 SMALL_NO_COLOR = 0xff;

	struct Range
	{
		uint32 start;
		uint32 end;
		uint32 colorIndex;
	};

	template <typename Index, typename RunWriter>
	static void _ForEachRun(const std::vector<Index>& indexes, Index noColor, RunWriter write)
	{
		size_t length = indexes.size();
		for (size_t start = 0; start < length;) {
			Index colorIndex = indexes[start];
			size_t end = _EndOfRun(indexes.data(), start + 1, length, colorIndex);
			write(start, end, colorIndex == noColor ? NO_COLOR : uint32(colorIndex));
			start = end;
		}
	}

	// The first index from start on whose value differs from value, or length.
	static size_t _EndOfRun(const uint32* indexes, size_t start, size_t length, uint32 value);
	static size_t _EndOfRun(const uint8* indexes, size_t start, size_t length, uint8 value);

	void _Paint(const Range& range);
	void _PaintKeptFromTheLast();
	uint32 _ColorIndex(rgb_color color);
	void _Widen();

	size_t fLength;
	size_t fTextLength;
	uint64 fPaintedBytes;
	bool fKeeping;
	std::vector<Range> fKeptRanges;
	bool fWide;
	std::vector<uint8> fSmallIndexes;
	std::vector<uint32> fWideIndexes;
	std::vector<rgb_color> fPalette;
	std::unordered_map<uint32, uint32> fIndexByColor;
	uint32 fLastColorIndex;
	uint32 fLastKey;
};

#endif // _RANGE_PAINTER_H
