// Turns a line of text into gradient-coloured HTML: one font tag a visible byte, the colours
// running from a start colour to an end colour across the visible bytes.
#include "GradientGenerator.h"

#include <cstring>

namespace {

const char SPACE = ' ';
const char TAG_OPEN[] = "<font color=#";
const char TAG_CLOSE[] = "</font>";
const size_t TAG_OPEN_LENGTH = sizeof(TAG_OPEN) - 1;
const size_t TAG_CLOSE_LENGTH = sizeof(TAG_CLOSE) - 1;
// "<font color=#", six digits, ">", the byte, "</font>".
const size_t TAG_LENGTH = TAG_OPEN_LENGTH + 6 + 1 + 1 + TAG_CLOSE_LENGTH;

const char HEX_DIGITS[] = "0123456789abcdef";

// The step of one channel: the difference divided by the count of steps, truncated toward
// zero in integer arithmetic.
int32
ChannelStep(uint8 start, uint8 end, int32 steps)
{
	return (int32(end) - int32(start)) / steps;
}

// The channel of the k-th visible byte. The step is whole and nonzero only while there are
// at most 256 visible bytes (the difference is at most 255), so k * step stays far inside the
// range where a float product is exact: computing it in integers gives the same value.
// k * step never carries the sum past the end colour, so the byte arithmetic does not wrap.
uint8
ChannelAt(uint8 start, int32 step, int32 k)
{
	return uint8((int32(start) + k * step) & 0xff);
}

char*
WriteHexByte(char* out, uint8 value)
{
	out[0] = HEX_DIGITS[value >> 4];
	out[1] = HEX_DIGITS[value & 0x0f];
	return out + 2;
}

} // namespace

size_t
CountVisibleBytes(const char* text, size_t length)
{
	size_t visible = 0;
	for (size_t i = 0; i < length; i++)
		visible += text[i] != SPACE;
	return visible;
}

void
GenerateGradient(const char* text, size_t length, rgb_color start, rgb_color end,
                 gradient_spaces spaces, gradient_result& result)
{
	size_t visible = CountVisibleBytes(text, length);
	if (visible == 0) {
		result.fragment.clear();
		result.styles.clear();
		return;
	}

	// With one visible byte the steps are never used; with more there are n - 1 of them.
	int32 steps = visible == 1 ? 1 : int32(visible - 1);
	int32 redStep = ChannelStep(start.red, end.red, steps);
	int32 greenStep = ChannelStep(start.green, end.green, steps);
	int32 blueStep = ChannelStep(start.blue, end.blue, steps);

	// The fragment's size is known up front, so it is written in place without regrowing;
	// every byte of it and every style is written below, so the buffers of the last run are
	// not cleared first (on a keystroke, clearing and refilling would touch them twice).
	size_t spaceCount = length - visible;
	result.fragment.resize(visible * TAG_LENGTH + spaceCount);
	result.styles.resize(visible);
	char* out = result.fragment.data();
	gradient_style* style = result.styles.data();
	char separator = spaces == GRADIENT_SPACE_AS_LINE_FEED ? '\n' : SPACE;

	int32 k = 0;
	for (size_t offset = 0; offset < length; offset++) {
		char byte = text[offset];
		if (byte == SPACE) {
			*out++ = separator;
			continue;
		}
		rgb_color color;
		color.red = ChannelAt(start.red, redStep, k);
		color.green = ChannelAt(start.green, greenStep, k);
		color.blue = ChannelAt(start.blue, blueStep, k);
		color.alpha = 0;
		k++;

		memcpy(out, TAG_OPEN, TAG_OPEN_LENGTH);
		out += TAG_OPEN_LENGTH;
		out = WriteHexByte(out, color.red);
		out = WriteHexByte(out, color.green);
		out = WriteHexByte(out, color.blue);
		*out++ = '>';
		*out++ = byte;
		memcpy(out, TAG_CLOSE, TAG_CLOSE_LENGTH);
		out += TAG_CLOSE_LENGTH;

		style->offset = int32(offset);
		style->color = color;
		style++;
	}
}
