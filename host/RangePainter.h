// Works out the colour of every byte of a document from a colorer's ranges.
#ifndef _RANGE_PAINTER_H
#define _RANGE_PAINTER_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <unordered_map>
#include <vector>

// Ranges are added in walk order; each colours the bytes from its start to its end, both
// included, clipped to the text, over whatever earlier ranges gave them. A range whose end
// lies before its start colours nothing.
//
// Resolve() paints them in one of two ways with the same result. While the ranges together
// cover the text only a few times over, as a colorer's usually do, each is simply painted
// over the earlier ones. When they cover it many times (a comment range is added for every
// word of a comment, each to the end of its line), they are painted from the last to the
// first, each only onto bytes that no later range has taken, skipping taken stretches
// through "next free byte" links, which keeps the cost near one step per byte and per range.
class RangePainter
{
public:
	static constexpr uint32 NO_COLOR = 0xffffffff;

	// A stretch of bytes of one colour, from start up to the next run's start.
	struct Run
	{
		uint32 start;
		uint32 colorIndex;
	};

	// Ranges are clipped to the first textLength bytes, the text the colorer was given;
	// the document may go on behind it (after a NUL byte).
	RangePainter(size_t length, size_t textLength);

	void Add(int32 start, int32 end, rgb_color color);
	void Resolve();

	size_t Length() const { return fLength; }
	// After Resolve(): the runs in order, covering the document; NO_COLOR where no range
	// reached.
	const std::vector<Run>& Runs() const { return fRuns; }
	// The distinct colours, in the order first seen.
	const std::vector<rgb_color>& Palette() const { return fPalette; }

private:
	struct Range
	{
		uint32 start;
		uint32 end;
		uint32 colorIndex;
	};

	template <typename Index> void _Resolve(Index noColor);
	template <typename Index> void _PaintOver(std::vector<Index>& indexes) const;
	template <typename Index> void _PaintFromTheLast(std::vector<Index>& indexes) const;

	uint32 _ColorIndex(rgb_color color);

	size_t fLength;
	size_t fTextLength;
	uint64 fCoveredBytes;
	std::vector<Range> fRanges;
	std::vector<Run> fRuns;
	std::vector<rgb_color> fPalette;
	std::unordered_map<uint32, uint32> fIndexByColor;
	uint32 fLastColorIndex;
	uint32 fLastKey;
};

#endif // _RANGE_PAINTER_H
