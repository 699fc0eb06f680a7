// Colours and drawing modes.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <support/SupportDefs.h>

// Four bytes in the order red, green, blue, alpha, as stored in messages.
struct rgb_color
{
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r;
		green = g;
		blue = b;
		alpha = a;
		return *this;
	}
	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue &&
		       alpha == other.alpha;
	}
	bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

static_assert(sizeof(rgb_color) == 4, "rgb_color is stored as four bytes");

inline rgb_color
make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	return rgb_color{red, green, blue, alpha};
}

enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA,
};

enum color_space {
	B_NO_COLOR_SPACE = 0,
	B_RGB32 = 0x0008,  // bytes in memory: blue, green, red, unused
	B_RGBA32 = 0x2008, // bytes in memory: blue, green, red, alpha
};

// An 8 by 8 bit pattern: a set bit draws the high colour, a clear bit the low colour.
struct pattern
{
	uint8 data[8];
};
extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

#endif // _GRAPHICS_DEFS_H
