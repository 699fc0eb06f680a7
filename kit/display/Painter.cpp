// Software drawing into 32-bit pixel rows.
#include <display/private/Painter.h>

#include <interface/InterfaceDefs.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BPrivate {

namespace {

// Draws rectangles, lines, triangles, glyph coverage and bitmaps into a caller's buffer of 32-bit
// pixels, within an inclusive clip area. Shapes come down to _Plot(), which picks the high or low
// colour from the pattern and hands it to _Blend(), where the drawing mode is applied.
// DrawCoverage() calls _Blend() directly with partial coverage, and DrawPixels() does so for modes
// other than copy and over. The mode and the two colours are state shared by these calls.
// Coordinates are rounded to pixels with halves going up: 2.5 becomes 3 and -0.5 becomes 0.
int32
PixelOf(float coordinate)
{
	return (int32)std::floor(coordinate + 0.5f);
}

// The weight must lie in 0 to 255; the ends give exactly from and to. Adding 127 rounds to the
// nearest value: 10 to 20 at weight 128 is (1270 + 2560 + 127) / 255 = 15.
uint8
Mix(uint8 from, uint8 to, uint32 weight)
{
	return (uint8)((from * (255 - weight) + to * weight + 127) / 255);
}

// The 8 by 8 pattern is anchored to the buffer, not to the shape, so neighbouring shapes join
// without a seam. The top bit is the leftmost pixel: x = 10 gives column 2, a shift by 5.
bool
PatternBit(const pattern& fill, int32 x, int32 y)
{
	return (fill.data[y & 7] >> (7 - (x & 7))) & 1;
}

} // namespace

Painter::Painter(uint32* bits, int32 width, int32 height, int32 pixelsPerRow, BRect clip)
    : fBits(bits), fPixelsPerRow(pixelsPerRow), fHigh{0, 0, 0, 255}, fLow{255, 255, 255, 255},
      fMode(B_OP_COPY)
{
	fClipLeft = std::max<int32>(0, PixelOf(clip.left));
	fClipTop = std::max<int32>(0, PixelOf(clip.top));
	fClipRight = std::min<int32>(width - 1, PixelOf(clip.right));
	fClipBottom = std::min<int32>(height - 1, PixelOf(clip.bottom));
	// Rounding can hide an inverted clip: left 5.4 and right 5.2 both become 5. Forcing right
	// below left keeps it empty.
	if (!clip.IsValid())
		fClipRight = fClipLeft - 1;
}

// Narrows the bounds in place, so callers that need the unclipped origin must keep it. False means
// there is nothing to draw, also when there is no buffer.
bool
Painter::_Clip(int32* left, int32* top, int32* right, int32* bottom) const
{
	*left = std::max(*left, fClipLeft);
	*top = std::max(*top, fClipTop);
	*right = std::min(*right, fClipRight);
	*bottom = std::min(*bottom, fClipBottom);
	return *left <= *right && *top <= *bottom && fBits != nullptr;
}

void
Painter::_Blend(uint32* pixel, rgb_color color, uint8 coverage)
{
	if (coverage == 0)
		return;
	rgb_color destination = unpack_color(*pixel);
	// The switch works out the colour for full coverage; the mix at the end then weakens it for
	// partly covered pixels.
	rgb_color result = color;
	switch (fMode) {
	case B_OP_COPY:
	case B_OP_ERASE:
	case B_OP_SELECT:
		// Copy blends anti-aliased edges towards the low colour, not what lies below.
		if (coverage < 255)
			destination = fMode == B_OP_COPY ? fLow : destination;
		break;
	case B_OP_OVER:
		if (color == B_TRANSPARENT_COLOR)
			return;
		break;
	case B_OP_INVERT:
		result.set_to(255 - destination.red, 255 - destination.green, 255 - destination.blue,
		              destination.alpha);
		break;
	case B_OP_ADD:
		result.set_to(std::min(255, destination.red + color.red),
		              std::min(255, destination.green + color.green),
		              std::min(255, destination.blue + color.blue), destination.alpha);
		break;
	case B_OP_SUBTRACT:
		result.set_to(std::max(0, destination.red - color.red),
		              std::max(0, destination.green - color.green),
		              std::max(0, destination.blue - color.blue), destination.alpha);
		break;
	case B_OP_BLEND:
		result.set_to((destination.red + color.red) / 2, (destination.green + color.green) / 2,
		              (destination.blue + color.blue) / 2, destination.alpha);
		break;
	case B_OP_MIN:
		result.set_to(std::min(destination.red, color.red),
		              std::min(destination.green, color.green),
		              std::min(destination.blue, color.blue), destination.alpha);
		break;
	case B_OP_MAX:
		result.set_to(std::max(destination.red, color.red),
		              std::max(destination.green, color.green),
		              std::max(destination.blue, color.blue), destination.alpha);
		break;
	case B_OP_ALPHA: {
		// Coverage is folded into the weight: alpha 128 at coverage 128 gives 64. That is why this
		// case returns early, as the final mix would apply coverage twice.
		uint32 weight = (uint32)color.alpha * coverage / 255;
		destination.set_to(
		        Mix(destination.red, color.red, weight),
		        Mix(destination.green, color.green, weight),
		        Mix(destination.blue, color.blue, weight),
		        (uint8)std::min<uint32>(255, weight + destination.alpha * (255 - weight) / 255));
		*pixel = pack_color(destination);
		return;
	}
	}
	if (coverage < 255) {
		result.set_to(Mix(destination.red, result.red, coverage),
		              Mix(destination.green, result.green, coverage),
		              Mix(destination.blue, result.blue, coverage),
		              Mix(destination.alpha, result.alpha, coverage));
	}
	*pixel = pack_color(result);
}

void
Painter::_Plot(int32 x, int32 y, const pattern& fill)
{
	// StrokeLine() does no clipping of its own and relies on this test for every pixel.
	if (x < fClipLeft || x > fClipRight || y < fClipTop || y > fClipBottom || fBits == nullptr)
		return;
	bool high = PatternBit(fill, x, y);
	// Erasing paints the low colour whatever the pattern bit says.
	rgb_color color = fMode == B_OP_ERASE ? fLow : high ? fHigh : fLow;
	_Blend(fBits + (size_t)y * fPixelsPerRow + x, color, 255);
}

void
Painter::FillRect(BRect rect, const pattern& fill)
{
	int32 left = PixelOf(rect.left), top = PixelOf(rect.top);
	int32 right = PixelOf(rect.right), bottom = PixelOf(rect.bottom);
	// The rectangle is tested before rounding is trusted, since a slightly inverted one could
	// round to a single pixel.
	if (!rect.IsValid() || !_Clip(&left, &top, &right, &bottom))
		return;
	for (int32 y = top; y <= bottom; y++) {
		for (int32 x = left; x <= right; x++)
			_Plot(x, y, fill);
	}
}

void
Painter::StrokeRect(BRect rect, const pattern& fill)
{
	if (!rect.IsValid())
		return;
	FillRect(BRect(rect.left, rect.top, rect.right, rect.top), fill);
	// Each pixel is painted once, which matters in modes such as invert where a second pass would
	// undo the first. A rectangle one row high therefore gets no bottom line, and the sides leave
	// the corners to the horizontal lines.
	if (PixelOf(rect.bottom) != PixelOf(rect.top))
		FillRect(BRect(rect.left, rect.bottom, rect.right, rect.bottom), fill);
	if (PixelOf(rect.bottom) - PixelOf(rect.top) > 1) {
		FillRect(BRect(rect.left, rect.top + 1, rect.left, rect.bottom - 1), fill);
		if (PixelOf(rect.right) != PixelOf(rect.left))
			FillRect(BRect(rect.right, rect.top + 1, rect.right, rect.bottom - 1), fill);
	}
}

void
Painter::StrokeLine(BPoint from, BPoint to, const pattern& fill)
{
	// Bresenham between pixel centres: both end points are drawn.
	int32 x0 = PixelOf(from.x), y0 = PixelOf(from.y);
	int32 x1 = PixelOf(to.x), y1 = PixelOf(to.y);
	int32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
	int32 stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
	// The error term weighs the two axes against each other. From (0,0) to (3,1) it starts at 3 -
	// 1 = 2 and the line visits (0,0), (1,0), (2,1) and (3,1).
	int32 error = dx + dy;
	while (true) {
		_Plot(x0, y0, fill);
		if (x0 == x1 && y0 == y1)
			break;
		// Both tests use this one value, taken before either changes the error, so a single pass
		// can step diagonally.
		int32 doubled = 2 * error;
		if (doubled >= dy) {
			error += dy;
			x0 += stepX;
		}
		if (doubled <= dx) {
			error += dx;
			y0 += stepY;
		}
	}
}

void
Painter::FillTriangle(BPoint first, BPoint second, BPoint third, const pattern& fill)
{
	int32 left = PixelOf(std::min({first.x, second.x, third.x}));
	int32 right = PixelOf(std::max({first.x, second.x, third.x}));
	int32 top = PixelOf(std::min({first.y, second.y, third.y}));
	int32 bottom = PixelOf(std::max({first.y, second.y, third.y}));
	if (!_Clip(&left, &top, &right, &bottom))
		return;
	// The sign tells on which side of the line from a to b the point lies.
	auto edge = [](BPoint a, BPoint b, float x, float y) {
		return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
	};
	float area = edge(first, second, third.x, third.y);
	// The three points lie on one line, so there is no inside, and two strokes cover the whole
	// extent.
	if (area == 0) {
		StrokeLine(first, second, fill);
		StrokeLine(second, third, fill);
		return;
	}
	// Since the edge values below are multiplied by the area, this allows each a slack of 0.0005
	// whatever the triangle's size.
	const float tolerance = 0.5f * std::fabs(area) / 1000.0f;
	for (int32 y = top; y <= bottom; y++) {
		for (int32 x = left; x <= right; x++) {
			// Multiplying by the signed area makes inside values positive for either winding: for
			// (0,0), (4,0), (0,4) the point (1,1) gives 4 * 16, and with the last two corners
			// swapped -4 * -16, both 64.
			float a = edge(first, second, x, y) * area;
			float b = edge(second, third, x, y) * area;
			float c = edge(third, first, x, y) * area;
			if (a >= -tolerance && b >= -tolerance && c >= -tolerance)
				_Plot(x, y, fill);
		}
	}
	// The edges themselves belong to the triangle.
	StrokeLine(first, second, fill);
	StrokeLine(second, third, fill);
	StrokeLine(third, first, fill);
}

// Borrows FillRect() with the mode switched for the call. Inverting ignores the colour and keeps
// the alpha, so a second call restores the pixels.
void
Painter::InvertRect(BRect rect)
{
	drawing_mode saved = fMode;
	fMode = B_OP_INVERT;
	FillRect(rect, B_SOLID_HIGH);
	fMode = saved;
}

void
Painter::DrawCoverage(int32 left, int32 top, int32 width, int32 height, const uint8* coverage)
{
	int32 clipLeft = left, clipTop = top, clipRight = left + width - 1;
	int32 clipBottom = top + height - 1;
	if (!_Clip(&clipLeft, &clipTop, &clipRight, &clipBottom))
		return;
	rgb_color color = fMode == B_OP_ERASE ? fLow : fHigh;
	for (int32 y = clipTop; y <= clipBottom; y++) {
		// Coverage rows are packed, width bytes each, and indexed from the unclipped origin: with
		// left = -3, buffer column 0 reads coverage column 3.
		const uint8* row = coverage + (size_t)(y - top) * width;
		uint32* pixels = fBits + (size_t)y * fPixelsPerRow;
		for (int32 x = clipLeft; x <= clipRight; x++)
			_Blend(pixels + x, color, row[x - left]);
	}
}

void
Painter::DrawPixels(const uint32* source, int32 sourcePixelsPerRow, BRect sourceRect,
                    BRect destination, bool sourceHasAlpha)
{
	int32 left = PixelOf(destination.left), top = PixelOf(destination.top);
	int32 right = PixelOf(destination.right), bottom = PixelOf(destination.bottom);
	// Sizes are taken before clipping so that the scale stays the same when part of the
	// destination is cut off.
	int32 destinationWidth = right - left + 1, destinationHeight = bottom - top + 1;
	int32 sourceLeft = PixelOf(sourceRect.left), sourceTop = PixelOf(sourceRect.top);
	int32 sourceWidth = PixelOf(sourceRect.right) - sourceLeft + 1;
	int32 sourceHeight = PixelOf(sourceRect.bottom) - sourceTop + 1;
	if (destinationWidth <= 0 || destinationHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
	    !_Clip(&left, &top, &right, &bottom))
		return;
	// _Clip() has changed left and top, so the origin is worked out again from the rectangle.
	int32 originX = PixelOf(destination.left), originY = PixelOf(destination.top);
	for (int32 y = top; y <= bottom; y++) {
		// Picks the nearest source row at or before the exact position: 2 rows stretched over 4
		// are read as 0, 0, 1, 1. The 64-bit product cannot overflow. The result stays inside
		// sourceRect, which the caller must keep inside the source.
		int32 sourceY =
		        sourceTop + (int32)((int64)(y - originY) * sourceHeight / destinationHeight);
		const uint32* sourceRow = source + (size_t)sourceY * sourcePixelsPerRow;
		uint32* pixels = fBits + (size_t)y * fPixelsPerRow;
		for (int32 x = left; x <= right; x++) {
			int32 sourceX =
			        sourceLeft + (int32)((int64)(x - originX) * sourceWidth / destinationWidth);
			rgb_color color = unpack_color(sourceRow[sourceX]);
			// The mask leaves the top byte out of the comparison, so only the remaining 24 bits
			// decide.
			bool transparent = (sourceRow[sourceX] & 0x00ffffff) ==
			                   (pack_color(B_TRANSPARENT_32_BIT) & 0x00ffffff);
			// The alpha of a source without one is not meaningful and is made opaque, except in
			// alpha mode, which uses the pixel's own value.
			if (!sourceHasAlpha && fMode != B_OP_ALPHA)
				color.alpha = 255;
			switch (fMode) {
			case B_OP_COPY:
				pixels[x] = pack_color(color);
				break;
			case B_OP_OVER:
				if (!transparent && color.alpha != 0)
					pixels[x] = pack_color(color);
				break;
			default:
				_Blend(pixels + x, color, 255);
				break;
			}
		}
	}
}

} // namespace BPrivate
