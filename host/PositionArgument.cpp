// Reading a text position given on the command line.
#include "PositionArgument.h"

#include <charconv>
#include <cstring>

bool
PositionArgument::Parse(const char* text, int& position)
{
	size_t length = strlen(text);
	// from_chars takes a minus sign, which no position has.
	if (length == 0 || text[0] < '0' || text[0] > '9')
		return false;
	std::from_chars_result result = std::from_chars(text, text + length, position);
	return result.ec == std::errc() && result.ptr == text + length;
}
