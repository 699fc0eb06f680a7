// Colour comparisons the tests share.
#ifndef _TEST_COLORS_H
#define _TEST_COLORS_H

#include <interface/GraphicsDefs.h>

// Whether two colours agree in red, green and blue; alpha is not compared.
bool SameRgb(rgb_color first, rgb_color second);

#endif // _TEST_COLORS_H
