// Turns a line of text into gradient-coloured HTML: one font tag a visible byte, the colours
// running from a start colour to an end colour across the visible bytes.
#ifndef _GRADIENT_GENERATOR_H
#define _GRADIENT_GENERATOR_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#include <string>
#include <vector>

// What a space of the text becomes in the fragment.
enum gradient_spaces {
	GRADIENT_SPACE_AS_LINE_FEED,
	GRADIENT_SPACE_AS_SPACE,
};

// The colour given to the byte at offset, a visible byte of the text.
struct gradient_style
{
	int32 offset;
	rgb_color color;
};

struct gradient_result
{
	std::string fragment;
	std::vector<gradient_style> styles;
};

// A visible byte is any byte but the space 0x20: tabs, line feeds and each byte of a
// multi-byte character count, and none is escaped. Spaces get no tag and no colour; a text
// with no visible byte gives an empty fragment with no spaces in it either. The colour of the
// k-th visible byte of n is start + k * ((end - start) / (n - 1)) per channel, the step
// truncated toward zero once, so the last one reaches end only when the difference divides
// evenly. Alpha is 0 in every colour; the alpha of start and end is not read.
//
// Offsets are int32, so length must be below INT32_MAX. result is overwritten, and its buffers are
// reused, so a caller that regenerates often keeps one. Runs in time linear in length and touches
// nothing but its arguments.
void GenerateGradient(const char* text, size_t length, rgb_color start, rgb_color end,
                      gradient_spaces spaces, gradient_result& result);

// The number of bytes of text that are not the space 0x20.
size_t CountVisibleBytes(const char* text, size_t length);

#endif // _GRADIENT_GENERATOR_H
