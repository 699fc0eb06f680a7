// Answers what a colouring step asks about the line around a position.
#include "LineScanner.h"

#include <cstring>

int32
LineScanner::LineStart(const char* text, int32 position)
{
	const void* lineFeed = memrchr(text, '\n', size_t(position));
	return lineFeed == nullptr ? 0 : int32(static_cast<const char*>(lineFeed) - text) + 1;
}

bool
LineScanner::MarkerAt(const char* text, int32 position) const
{
	// A marker cut short by the end of the text does not match; the text's terminator
	// never counts as one of its bytes.
	for (size_t i = 0; i < fMarker.size(); i++) {
		char c = text[position + int32(i)];
		if (c == '\0' || c != fMarker[i])
			return false;
	}
	return true;
}

int32
LineScanner::LastMarker(const char* text, int32 low, int32 high) const
{
	// The nearest start wins, so the search runs backwards from high down to low.
	size_t span = size_t(high - low) + 1;
	while (span > 0) {
		const void* found = memrchr(text + low, fMarker[0], span);
		if (found == nullptr)
			return -1;
		int32 index = int32(static_cast<const char*>(found) - text);
		if (MarkerAt(text, index))
			return index;
		span = size_t(index - low);
	}
	return -1;
}

int32
LineScanner::OpeningQuote(const char* text, int32 lineStart, int32 position)
{
	// Indexes 0 and 1 are never examined, so a quote there opens nothing.
	int32 low = lineStart > 2 ? lineStart : 2;
	if (position <= low)
		return -1;
	const void* found = memrchr(text + low, '"', size_t(position - low));
	return found == nullptr ? -1 : int32(static_cast<const char*>(found) - text);
}

int32
LineScanner::LineEnd(const char* text, int32 position)
{
	return int32(strchrnul(text + position, '\n') - text);
}

int32
LineScanner::ClosingQuote(const char* text, int32 position)
{
	int32 stop = position + int32(strcspn(text + position, "\"\n"));
	return text[stop] == '"' ? stop : -1;
}
