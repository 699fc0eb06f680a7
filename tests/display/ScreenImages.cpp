// Reading the images the display tests compare: X window dumps and PNG files.
#include "ScreenImages.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Turns X window dumps and PNG files into PixelImages with one pixel layout, 0xAARRGGBB, so that
// pictures from either source can be compared. ReadXwd checks the header before it touches a row,
// then brings each channel to 8 bits through its mask; ReadPng leaves the decoding to libpng. Both
// assign the caller's image only once these steps have succeeded, so a failed read leaves it as it
// was. CountDifferences then compares two images pixel by pixel.
enum {
	FIELD_HEADER_SIZE = 0,
	FIELD_PIXMAP_FORMAT = 2,
	FIELD_WIDTH = 4,
	FIELD_HEIGHT = 5,
	FIELD_BYTE_ORDER = 7,
	FIELD_BITS_PER_PIXEL = 11,
	FIELD_BYTES_PER_LINE = 12,
	FIELD_RED_MASK = 14,
	FIELD_GREEN_MASK = 15,
	FIELD_BLUE_MASK = 16,
	FIELD_COLOR_COUNT = 19,
	HEADER_FIELDS = 25,
};

const uint32 Z_PIXMAP = 2;
const size_t COLOR_ENTRY_SIZE = 12;

uint32
BigEndian(const std::string& data, size_t offset)
{
	const uint8* bytes = (const uint8*)data.data() + offset;
	return (uint32)bytes[0] << 24 | (uint32)bytes[1] << 16 | (uint32)bytes[2] << 8 | bytes[3];
}

// The byte of a channel under its mask, as 0 to 255.
uint32
Channel(uint32 pixel, uint32 mask)
{
	// __builtin_ctz is undefined for 0, so an empty mask has to return first.
	if (mask == 0)
		return 0;
	// The 5-bit mask 0xf800 gives a shift of 11 and a maximum of 31, so a value of 16 becomes 16 *
	// 255 / 31 = 131.
	int shift = __builtin_ctz(mask);
	uint32 value = (pixel & mask) >> shift;
	uint32 maximum = mask >> shift;
	return maximum == 255 ? value : value * 255 / maximum;
}

} // namespace

status_t
ReadXwd(const std::string& data, PixelImage* image)
{
	if (data.size() < HEADER_FIELDS * 4)
		return B_BAD_DATA;
	uint32 field[HEADER_FIELDS];
	// Field numbers count 32-bit words: FIELD_WIDTH, 4, is read at byte 16.
	for (int i = 0; i < HEADER_FIELDS; i++)
		field[i] = BigEndian(data, (size_t)i * 4);
	uint32 width = field[FIELD_WIDTH], height = field[FIELD_HEIGHT];
	uint64 bytesPerLine = field[FIELD_BYTES_PER_LINE];
	if (field[FIELD_PIXMAP_FORMAT] != Z_PIXMAP || field[FIELD_BITS_PER_PIXEL] != 32 || width == 0 ||
	    height == 0 || width > 16384 || height > 16384 || bytesPerLine < (uint64)width * 4)
		return B_BAD_DATA;
	uint64 start =
	        (uint64)field[FIELD_HEADER_SIZE] + (uint64)field[FIELD_COLOR_COUNT] * COLOR_ENTRY_SIZE;
	// The sum is made in 64 bits, where these 32-bit fields cannot wrap it; it keeps the row
	// pointers below inside the data.
	if (start + bytesPerLine * height > data.size())
		return B_BAD_DATA;
	bool mostSignificantFirst = field[FIELD_BYTE_ORDER] != 0;
	*image = PixelImage((int32)width, (int32)height);
	for (uint32 y = 0; y < height; y++) {
		const uint8* row = (const uint8*)data.data() + start + bytesPerLine * y;
		for (uint32 x = 0; x < width; x++) {
			const uint8* bytes = row + x * 4;
			uint32 pixel = mostSignificantFirst ? (uint32)bytes[0] << 24 | (uint32)bytes[1] << 16 |
			                                              (uint32)bytes[2] << 8 | bytes[3]
			                                    : (uint32)bytes[3] << 24 | (uint32)bytes[2] << 16 |
			                                              (uint32)bytes[1] << 8 | bytes[0];
			uint32 color = 0xff000000 | Channel(pixel, field[FIELD_RED_MASK]) << 16 |
			               Channel(pixel, field[FIELD_GREEN_MASK]) << 8 |
			               Channel(pixel, field[FIELD_BLUE_MASK]);
			image->SetPixel((int32)x, (int32)y, color);
		}
	}
	return B_OK;
}

status_t
ReadPng(const char* path, PixelImage* image)
{
	png_image png = {};
	png.version = PNG_IMAGE_VERSION;
	if (png_image_begin_read_from_file(&png, path) == 0)
		return B_BAD_DATA;
	// Bytes in the order B, G, R, A read as 0xAARRGGBB on a little-endian machine, the layout
	// ReadXwd builds.
	png.format = PNG_FORMAT_BGRA;
	std::vector<uint32> pixels((size_t)png.width * png.height);
	if (png_image_finish_read(&png, nullptr, pixels.data(), (png_int_32)png.width * 4, nullptr) ==
	    0) {
		png_image_free(&png);
		return B_BAD_DATA;
	}
	*image = PixelImage((int32)png.width, (int32)png.height);
	for (uint32 y = 0; y < png.height; y++) {
		for (uint32 x = 0; x < png.width; x++)
			image->SetPixel((int32)x, (int32)y, pixels[(size_t)y * png.width + x]);
	}
	return B_OK;
}

int32
CountDifferences(const PixelImage& first, const PixelImage& second, int32 tolerance)
{
	// The larger extent on each axis is walked: 3x1 against 1x3 covers 3x3, where one pixel is
	// shared and the other eight count.
	int32 width = std::max(first.Width(), second.Width());
	int32 height = std::max(first.Height(), second.Height());
	int32 differences = 0;
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++) {
			rgb_color a = first.ColorAt(x, y), b = second.ColorAt(x, y);
			bool inside = x < first.Width() && y < first.Height() && x < second.Width() &&
			              y < second.Height();
			if (!inside || abs(a.red - b.red) > tolerance || abs(a.green - b.green) > tolerance ||
			    abs(a.blue - b.blue) > tolerance)
				differences++;
		}
	}
	return differences;
}
