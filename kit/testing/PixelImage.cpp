// Pixels read back from the screen, and writing them as PNG files.
#include <testing/TestDriver.h>

#include <cstdio>
#include <png.h>

// Holds a grid of 0xAARRGGBB pixels that starts opaque black, with negative sizes taken as zero.
// Reads outside the grid give opaque black and writes there are dropped, so callers may copy areas
// that overlap its edges. Colour lookups, counting and PNG output all read through the same
// bounds-checked path.
PixelImage::PixelImage(int32 width, int32 height)
    : fWidth(std::max<int32>(0, width)), fHeight(std::max<int32>(0, height)),
      fPixels((size_t)fWidth * fHeight, 0xff000000)
{
}

uint32
PixelImage::PixelAt(int32 x, int32 y) const
{
	if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
		return 0xff000000;
	return fPixels[(size_t)y * fWidth + x];
}

rgb_color
PixelImage::ColorAt(int32 x, int32 y) const
{
	uint32 pixel = PixelAt(x, y);
	// Each cast keeps the low byte of the shifted pixel: 0xff336699 gives red 0x33, green 0x66,
	// blue 0x99 and alpha 0xff.
	return rgb_color{(uint8)(pixel >> 16), (uint8)(pixel >> 8), (uint8)pixel, (uint8)(pixel >> 24)};
}

void
PixelImage::SetPixel(int32 x, int32 y, uint32 pixel)
{
	if (x >= 0 && y >= 0 && x < fWidth && y < fHeight)
		fPixels[(size_t)y * fWidth + x] = pixel;
}

int32
PixelImage::CountColor(rgb_color color, BRect area) const
{
	int32 count = 0;
	for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
		for (int32 x = (int32)area.left; x <= (int32)area.right; x++) {
			// Positions outside must be skipped here, because ColorAt would report them as black
			// and inflate a count of black pixels.
			if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
				continue;
			rgb_color found = ColorAt(x, y);
			if (found.red == color.red && found.green == color.green && found.blue == color.blue)
				count++;
		}
	}
	return count;
}

status_t
PixelImage::WritePng(const char* path) const
{
	if (path == nullptr || IsEmpty())
		return B_BAD_VALUE;
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return status_from_errno(errno);
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (png == nullptr || info == nullptr) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return B_NO_MEMORY;
	}
	// The row is built before setjmp, so a jump back from libpng skips no constructor and the
	// vector is still freed on return.
	std::vector<uint8> row((size_t)fWidth * 4);
	// libpng reports failures by jumping back here.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		fclose(file);
		return B_IO_ERROR;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, fWidth, fHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
	             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int32 y = 0; y < fHeight; y++) {
		for (int32 x = 0; x < fWidth; x++) {
			rgb_color color = ColorAt(x, y);
			// Writing the channels one at a time gives the R, G, B, A order that the header
			// declares, whatever the machine's byte order.
			row[x * 4] = color.red;
			row[x * 4 + 1] = color.green;
			row[x * 4 + 2] = color.blue;
			row[x * 4 + 3] = color.alpha;
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	// Buffered data may only reach the disk in fclose, so its result decides whether the write
	// succeeded.
	return fclose(file) == 0 ? B_OK : B_IO_ERROR;
}
