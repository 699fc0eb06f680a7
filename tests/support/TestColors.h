// Colour comparisons and descriptions the tests share.
#ifndef _TEST_COLORS_H
#define _TEST_COLORS_H

#include <interface/GraphicsDefs.h>

#include <string>

// Whether two colours agree in red, green and blue; alpha is not compared.
bool SameRgb(rgb_color first, rgb_color second);

// "(red, green, blue, alpha)" in decimal: for failure messages, and for comparing texts that
// describe colours in all four channels.
std::string ColorText(rgb_color color);
// "rrggbb" in lower-case hexadecimal, as HTML writes a colour; alpha is left out.
std::string HexColor(rgb_color color);

#endif // _TEST_COLORS_H
