// Colour comparisons the tests share.
#include "TestColors.h"

#include <cstdio>

// Compares colours by channel and writes them as text, in decimal with alpha or in hexadecimal
// without it.
bool
SameRgb(rgb_color first, rgb_color second)
{
	return first.red == second.red && first.green == second.green && first.blue == second.blue;
}

std::string
ColorText(rgb_color color)
{
	char text[32];
	snprintf(text, sizeof(text), "(%d, %d, %d, %d)", color.red, color.green, color.blue,
	         color.alpha);
	return text;
}

std::string
HexColor(rgb_color color)
{
	// Six digits and the ending zero need 7 bytes; red 255, green 128, blue 0 gives "ff8000".
	char text[8];
	snprintf(text, sizeof(text), "%02x%02x%02x", color.red, color.green, color.blue);
	return text;
}
