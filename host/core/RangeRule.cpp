// Turning a delivered range into the bytes it colours.
#include "RangeRule.h"

#include <cstring>

bool
RangeRule::Apply(const char* text, int32 length, int32 start, int32 end, int32& first,
                 int32& last) const
{
	if (start >= length || end < start || end < 0)
		return false;
	const std::string& marker = fFacts.LineComment();
	bool endsLine = end >= length || text[end] == '\n';
	if (fFacts.HasLineComment() && endsLine && start >= 0 &&
	    size_t(length - start) >= marker.size() &&
	    memcmp(text + start, marker.data(), marker.size()) == 0) {
		first = start;
		last = (end < length ? end : length) - 1;
		if (last >= first && last + 1 < length && text[last] == '\r')
			last--;
		return last >= first;
	}
	if (start >= 0 && end < length && end > start && text[start] == '"' && text[end] == '"') {
		first = start;
		last = end;
		return true;
	}
	// The colorer starts the first word's range at 0 also when no delimiter stands there.
	first = start == 0 && !fFacts.IsDelimiter(uint8(text[0])) ? 0 : start + 1 > 0 ? start + 1 : 0;
	last = end < length ? end : length - 1;
	return last >= first;
}
