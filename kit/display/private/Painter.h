// Software drawing into 32-bit pixel rows, clipped to a rectangle: what views draw with.
#ifndef _KIT_PAINTER_H
#define _KIT_PAINTER_H

#include <interface/GraphicsDefs.h>
#include <interface/Rect.h>

namespace BPrivate {

// A pixel is a uint32 0xAARRGGBB, so the bytes in memory are blue, green, red, alpha.
inline uint32
pack_color(rgb_color color)
{
	return ((uint32)color.alpha << 24) | ((uint32)color.red << 16) | ((uint32)color.green << 8) |
	       color.blue;
}

inline rgb_color
unpack_color(uint32 pixel)
{
	return rgb_color{(uint8)(pixel >> 16), (uint8)(pixel >> 8), (uint8)pixel, (uint8)(pixel >> 24)};
}

// Painter: draws with the state it is given into pixels it does not own. Coordinates are the
// target's pixels; a shape touches every pixel whose centre its edges enclose, both edges
// included. Not locked: the caller holds whatever lock guards the pixels.
class Painter
{
public:
	Painter(uint32* bits, int32 width, int32 height, int32 pixelsPerRow, BRect clip);

	void SetColors(rgb_color high, rgb_color low) { fHigh = high, fLow = low; }
	void SetMode(drawing_mode mode) { fMode = mode; }

	void FillRect(BRect rect, const pattern& fill);
	void StrokeRect(BRect rect, const pattern& fill);
	void StrokeLine(BPoint from, BPoint to, const pattern& fill);
	void FillTriangle(BPoint first, BPoint second, BPoint third, const pattern& fill);
	void InvertRect(BRect rect);
	// Blends a coverage mask (0 to 255) in the high colour; the low colour is what copy mode
	// blends anti-aliased edges towards.
	void DrawCoverage(int32 left, int32 top, int32 width, int32 height, const uint8* coverage);
	// Draws 32-bit source pixels scaled from the source rectangle onto the destination.
	void DrawPixels(const uint32* source, int32 sourcePixelsPerRow, BRect sourceRect,
	                BRect destination, bool sourceHasAlpha);

private:
	void _Plot(int32 x, int32 y, const pattern& fill);
	void _Blend(uint32* pixel, rgb_color color, uint8 coverage);
	bool _Clip(int32* left, int32* top, int32* right, int32* bottom) const;

	uint32* fBits;
	int32 fPixelsPerRow;
	int32 fClipLeft;
	int32 fClipTop;
	int32 fClipRight;
	int32 fClipBottom;
	rgb_color fHigh;
	rgb_color fLow;
	drawing_mode fMode;
};

} // namespace BPrivate

#endif // _KIT_PAINTER_H
