// Works out the colour of every byte of a document from a colorer's ranges.
#ifndef _RANGE_PAINTER_H
#define _RANGE_PAINTER_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <unordered_map>
#include <vector>

// Ranges are added in walk order; each colours the bytes from its start to its end, both
// included, clipped to the document, over whatever earlier ranges gave them. A range whose
// end lies before its start colours nothing.
//
// Resolve() paints the ranges from the last to the first, each only onto bytes that no later
// range has taken, skipping taken runs through a table of "next free byte" links. That keeps
// the cost near one step per byte and per range even when thousands of ranges cover the same
// long line (a comment range is added for every word of the comment).
class RangePainter
{
public:
	static constexpr uint32 NO_COLOR = 0xffffffff;

	// Ranges are clipped to the first textLength bytes, the text the colorer was given;
	// the document may go on behind it (after a NUL byte).
	RangePainter(size_t length, size_t textLength);

	void Add(int32 start, int32 end, rgb_color color);
	void Resolve();

	size_t Length() const { return fLength; }
	// After Resolve(): an index into Palette() for each byte, or NO_COLOR.
	const std::vector<uint32>& ColorIndexes() const { return fColorIndexes; }
	// The distinct colours, in the order first seen.
	const std::vector<rgb_color>& Palette() const { return fPalette; }

private:
	struct Range
	{
		uint32 start;
		uint32 end;
		uint32 colorIndex;
	};

	uint32 _ColorIndex(rgb_color color);
	uint32 _NextFree(uint32 index);

	size_t fLength;
	size_t fTextLength;
	std::vector<Range> fRanges;
	std::vector<rgb_color> fPalette;
	std::vector<uint32> fColorIndexes;
	std::vector<uint32> fNextFree;
	std::unordered_map<uint32, uint32> fIndexByColor;
	uint32 fLastColorIndex;
	uint32 fLastKey;
};

#endif // _RANGE_PAINTER_H
