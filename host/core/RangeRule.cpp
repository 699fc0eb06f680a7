// Turning a delivered range into the bytes it colours.
#include "RangeRule.h"

#include <cstring>

// Compares the range's first bytes with the marker, then works out an inclusive span.
bool
RangeRule::_IsComment(const char* text, int32 length, int32 start, int32 end, int32& first,
                      int32& last) const
{
	const std::string& marker = fFacts.LineComment();
	if (!fFacts.HasLineComment() || start < 0 || size_t(length - start) < marker.size() ||
	    memcmp(text + start, marker.data(), marker.size()) != 0)
		return false;
	first = start;
	last = (end < length ? end : length) - 1;
	// For "#a\r\n" with end 3, last goes from 2 to 1.
	if (last >= first && last + 1 < length && text[last] == '\r')
		last--;
	return true;
}
