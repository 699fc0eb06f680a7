// Pen positions along a few long lines of a text view, so that a point far along a line is
// measured from a nearby known position rather than from the line's left edge.
#ifndef _LINE_WIDTH_CACHE_H
#define _LINE_WIDTH_CACHE_H

#include <support/SupportDefs.h>

#include <vector>

namespace BPrivate {

// A line's pen position is a fold over its style runs from its first byte, so the position
// the fold reached at a run boundary is where it would reach again: measuring on from there
// gives exactly the same result. Positions are kept every SPACING bytes or more, for the few
// lines long enough to need them. A change at an offset voids what lies at or after it
// (the bytes, their styles, or which runs meet there may differ), and what it moved.
//
// Not thread safe: it belongs to its text view.
class LineWidthCache
{
public:
	// Fewer bytes than this from the last known position are measured afresh.
	static const int32 SPACING = 512;

	// The last known position at or before offset on the line starting at lineStart: sets
	// *known and *x, or answers false.
	bool Before(int32 lineStart, int32 offset, int32* known, float* x) const;
	// The last known position whose x is at most x on that line.
	bool BeforeX(int32 lineStart, float x, int32* known, float* knownX) const;
	// The fold from lineStart reached the run boundary at offset with x. Kept only when it
	// lies SPACING bytes or more past the line's last known position.
	void Note(int32 lineStart, int32 offset, float x);
	// The text or its look changed from offset on.
	void Changed(int32 offset);

private:
	struct Point
	{
		int32 offset;
		float x;
	};
	struct Line
	{
		int32 start;
		uint64 lastUse;
		std::vector<Point> points; // offsets ascending
	};
	static const size_t MAX_LINES = 4;

	const Line* _Find(int32 lineStart) const;

	std::vector<Line> fLines;
	mutable uint64 fUse = 0;
};

} // namespace BPrivate

#endif // _LINE_WIDTH_CACHE_H
