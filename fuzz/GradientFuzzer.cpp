// Fuzzes the gradient generator with arbitrary bytes and colours, against a plain reading of
// what it promises: one tag a visible byte, spaces kept or made line feeds, and the colour of
// the k-th of n visible bytes start + k * ((end - start) / (n - 1)) per channel.
#include "GradientGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void
Fail(const char* what, size_t at)
{
	fprintf(stderr, "%s (visible byte %zu)\n", what, at);
	abort();
}

uint8
Channel(uint8 start, uint8 end, size_t k, size_t n)
{
	if (n < 2)
		return start;
	int step = (int(end) - int(start)) / int(n - 1);
	return uint8(int(start) + int(k) * step);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 7)
		return 0;
	rgb_color start = {data[0], data[1], data[2], 255};
	rgb_color end = {data[3], data[4], data[5], 255};
	gradient_spaces spaces =
	        (data[6] & 1) != 0 ? GRADIENT_SPACE_AS_SPACE : GRADIENT_SPACE_AS_LINE_FEED;
	// The text in an allocation of its own size, so a read past it is caught.
	std::vector<char> text(data + 7, data + size);

	gradient_result result;
	// A reused result must not carry anything over from the run before.
	result.fragment = "left over";
	result.styles.push_back(gradient_style{-1, start});
	GenerateGradient(text.data(), text.size(), start, end, spaces, result);

	size_t visible = 0;
	for (char c : text)
		visible += c != ' ';
	if (result.styles.size() != visible)
		Fail("not one style a visible byte", result.styles.size());

	std::string expected;
	size_t k = 0;
	if (visible > 0) {
		for (size_t offset = 0; offset < text.size(); offset++) {
			if (text[offset] == ' ') {
				expected += spaces == GRADIENT_SPACE_AS_SPACE ? ' ' : '\n';
				continue;
			}
			rgb_color color = {Channel(start.red, end.red, k, visible),
			                   Channel(start.green, end.green, k, visible),
			                   Channel(start.blue, end.blue, k, visible), 0};
			const gradient_style& style = result.styles[k];
			if (style.offset != int32(offset))
				Fail("a style names the wrong byte", k);
			if (memcmp(&style.color, &color, sizeof(color)) != 0)
				Fail("a style has the wrong colour", k);
			char tag[32];
			snprintf(tag, sizeof(tag), "<font color=#%02x%02x%02x>", color.red, color.green,
			         color.blue);
			expected += tag;
			expected += text[offset];
			expected += "</font>";
			k++;
		}
	}
	if (result.fragment != expected)
		Fail("the fragment differs from its plain reading", k);
	return 0;
}
