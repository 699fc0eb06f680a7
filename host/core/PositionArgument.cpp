// Reading a text position given on the command line.
#include "PositionArgument.h"

#include <charconv>
#include <cstring>

namespace {

template <typename Number>
bool
ParseDigits(const char* text, Number& position)
{
	size_t length = strlen(text);
	// from_chars takes a minus sign, which no position has.
	if (length == 0 || text[0] < '0' || text[0] > '9')
		return false;
	std::from_chars_result result = std::from_chars(text, text + length, position);
	return result.ec == std::errc() && result.ptr == text + length;
}

} // namespace

bool
PositionArgument::Parse(const char* text, int& position)
{
	return ParseDigits(text, position);
}

bool
PositionArgument::Parse(const char* text, uint32& position)
{
	return ParseDigits(text, position);
}
