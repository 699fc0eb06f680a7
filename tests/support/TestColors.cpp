// Colour comparisons the tests share.
#include "TestColors.h"

bool
SameRgb(rgb_color first, rgb_color second)
{
	return first.red == second.red && first.green == second.green && first.blue == second.blue;
}
