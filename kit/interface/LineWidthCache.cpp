// Known pen positions along long lines.
#include <interface/private/LineWidthCache.h>

#include <algorithm>

namespace BPrivate {

// Keeps, for a limited number of long lines, the x reached at sparse offsets, so that a lookup can
// start from the nearest known point at or before an offset or a position. Note appends points at
// least SPACING apart, which keeps each list in offset order, and the binary searches depend on
// that order. Changed drops what an edit may have made wrong. Finding a line also stamps it as
// used, and Note drops the line with the oldest stamp when it needs room.
const LineWidthCache::Line*
LineWidthCache::_Find(int32 lineStart) const
{
	for (const Line& line : fLines) {
		if (line.start == lineStart) {
			const_cast<Line&>(line).lastUse = ++fUse;
			return &line;
		}
	}
	return nullptr;
}

bool
LineWidthCache::Before(int32 lineStart, int32 offset, int32* known, float* x) const
{
	const Line* line = _Find(lineStart);
	if (line == nullptr)
		return false;
	auto after = std::upper_bound(
	        line->points.begin(), line->points.end(), offset,
	        [](int32 wanted, const Point& point) { return wanted < point.offset; });
	// The search stops at the first point beyond the offset, so a point exactly at the offset
	// counts as known.
	if (after == line->points.begin())
		return false;
	--after;
	*known = after->offset;
	*x = after->x;
	return true;
}

bool
LineWidthCache::BeforeX(int32 lineStart, float x, int32* known, float* knownX) const
{
	const Line* line = _Find(lineStart);
	if (line == nullptr)
		return false;
	// Positions only grow along a line.
	auto after =
	        std::upper_bound(line->points.begin(), line->points.end(), x,
	                         [](float wanted, const Point& point) { return wanted < point.x; });
	if (after == line->points.begin())
		return false;
	--after;
	*known = after->offset;
	*knownX = after->x;
	return true;
}

void
LineWidthCache::Note(int32 lineStart, int32 offset, float x)
{
	Line* line = const_cast<Line*>(_Find(lineStart));
	if (line == nullptr) {
		// A line gets an entry only once it has a point worth keeping, so short lines never push
		// out long ones.
		if (offset - lineStart < SPACING)
			return;
		if (fLines.size() >= MAX_LINES) {
			auto oldest = std::min_element(
			        fLines.begin(), fLines.end(),
			        [](const Line& a, const Line& b) { return a.lastUse < b.lastUse; });
			fLines.erase(oldest);
		}
		fLines.push_back(Line{lineStart, ++fUse, {}});
		line = &fLines.back();
	}
	int32 last = line->points.empty() ? lineStart : line->points.back().offset;
	if (offset - last >= SPACING)
		line->points.push_back(Point{offset, x});
}

void
LineWidthCache::Changed(int32 offset)
{
	for (Line& line : fLines) {
		// The point exactly at the change is dropped too.
		auto from = std::lower_bound(
		        line.points.begin(), line.points.end(), offset,
		        [](const Point& point, int32 wanted) { return point.offset < wanted; });
		line.points.erase(from, line.points.end());
	}
	// A line at or after the change may have moved or be gone.
	fLines.erase(std::remove_if(fLines.begin(), fLines.end(),
	                            [offset](const Line& line) {
		                            return line.start >= offset || line.points.empty();
	                            }),
	             fLines.end());
}

} // namespace BPrivate
