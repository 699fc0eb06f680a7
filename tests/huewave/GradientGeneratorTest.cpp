// The gradient generator: its arithmetic, its separators and the bytes it styles.
#include "GradientGenerator.h"
#include "HuewaveFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks GenerateGradient by comparing both of its outputs, the tagged fragment and the list of
// styles, with expected values. A table of worked rows covers edge cases such as empty text, lone
// spaces and bytes outside ASCII. Random texts are then checked against ReferenceColors, which
// computes the colours here without calling the generator. StylesText brings actual and expected
// styles into one text format, so a mismatch prints readable offsets and colours.
const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};
const rgb_color TEAL = {0x20, 0x80, 0x80, 0};

// One expected style. The offset counts spaces too: in "Hi you" the y is at 3, although only two
// visible bytes precede it.
struct Styled
{
	int32 offset;
	const char* color;
};

struct Case
{
	const char* name;
	std::string text;
	rgb_color start;
	rgb_color end;
	gradient_spaces spaces;
	std::string fragment;
	std::vector<Styled> styles;
};

// Writes {1, "c0003f"} as "1:c0003f ". The overload below must keep this format, or equal styles
// would compare as different.
std::string
StylesText(const std::vector<gradient_style>& styles)
{
	std::string text;
	for (const gradient_style& style : styles)
		text += std::to_string(style.offset) + ":" + HexColor(style.color) + " ";
	return text;
}

std::string
StylesText(const std::vector<Styled>& styles)
{
	std::string text;
	for (const Styled& style : styles)
		text += std::to_string(style.offset) + ":" + style.color + " ";
	return text;
}

// The expected colours follow from whole-number steps. "Hello" has 5 visible bytes and so 4 steps:
// red moves by -255 / 4 = -63 and blue by 63, which gives c0003f at the second byte and 0300fc at
// the last, 3 short of the end colour. "Hi you" gets the same five colours, because its space
// takes up an offset but no step.
TEST(GradientGenerator, ProducesTheTagsSeparatorsAndStylesOfEachText)
{
	const Case cases[] = {
	        {"the worked example",
	         "Hello",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_LINE_FEED,
	         Tag("ff0000", 'H') + Tag("c0003f", 'e') + Tag("81007e", 'l') + Tag("4200bd", 'l') +
	                 Tag("0300fc", 'o'),
	         {{0, "ff0000"}, {1, "c0003f"}, {2, "81007e"}, {3, "4200bd"}, {4, "0300fc"}}},
	        {"an empty text", "", RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, "", {}},
	        {"spaces only are not copied", "   ", RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, "", {}},
	        {"one byte gets the start colour",
	         "A",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_LINE_FEED,
	         Tag("ff0000", 'A'),
	         {{0, "ff0000"}}},
	        {"two bytes meet both ends",
	         "AB",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_LINE_FEED,
	         Tag("ff0000", 'A') + Tag("0000ff", 'B'),
	         {{0, "ff0000"}, {1, "0000ff"}}},
	        {"a leading space wraps",
	         " A",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_LINE_FEED,
	         "\n" + Tag("ff0000", 'A'),
	         {{1, "ff0000"}}},
	        {"a leading space kept",
	         " A",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_SPACE,
	         " " + Tag("ff0000", 'A'),
	         {{1, "ff0000"}}},
	        {"spaces wrap between words",
	         "Hi you",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_LINE_FEED,
	         Tag("ff0000", 'H') + Tag("c0003f", 'i') + "\n" + Tag("81007e", 'y') +
	                 Tag("4200bd", 'o') + Tag("0300fc", 'u'),
	         {{0, "ff0000"}, {1, "c0003f"}, {3, "81007e"}, {4, "4200bd"}, {5, "0300fc"}}},
	        {"spaces kept between words",
	         "Hi you",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("ff0000", 'H') + Tag("c0003f", 'i') + " " + Tag("81007e", 'y') +
	                 Tag("4200bd", 'o') + Tag("0300fc", 'u'),
	         {{0, "ff0000"}, {1, "c0003f"}, {3, "81007e"}, {4, "4200bd"}, {5, "0300fc"}}},
	        {"equal colours everywhere",
	         "a b",
	         TEAL,
	         TEAL,
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("208080", 'a') + " " + Tag("208080", 'b'),
	         {{0, "208080"}, {2, "208080"}}},
	        {"markup is copied unescaped",
	         "<&\"",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("ff0000", '<') + Tag("80007f", '&') + Tag("0100fe", '"'),
	         {{0, "ff0000"}, {1, "80007f"}, {2, "0100fe"}}},
	        {"each byte of a two-byte character",
	         "\xc3\xa9",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("ff0000", '\xc3') + Tag("0000ff", '\xa9'),
	         {{0, "ff0000"}, {1, "0000ff"}}},
	        {"tabs and line feeds are visible",
	         "\t\n",
	         RED,
	         BLUE,
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("ff0000", '\t') + Tag("0000ff", '\n'),
	         {{0, "ff0000"}, {1, "0000ff"}}},
	        {"alpha is never read and always 0",
	         "AB",
	         {255, 0, 0, 255},
	         {0, 0, 255, 7},
	         GRADIENT_SPACE_AS_SPACE,
	         Tag("ff0000", 'A') + Tag("0000ff", 'B'),
	         {{0, "ff0000"}, {1, "0000ff"}}},
	};
	for (const Case& row : cases) {
		gradient_result result;
		GenerateGradient(row.text.data(), row.text.size(), row.start, row.end, row.spaces, result);
		EXPECT_EQ(result.fragment, row.fragment) << row.name;
		EXPECT_EQ(StylesText(result.styles), StylesText(row.styles)) << row.name;
		// The six hex digits leave out alpha, so it is checked separately.
		for (const gradient_style& style : result.styles)
			EXPECT_EQ(style.color.alpha, 0) << row.name << " at " << style.offset;
	}
}

TEST(GradientGenerator, TheInitialTextEndsExactlyOnTheEndColour)
{
	// 18 visible bytes: 255 / 17 is 15 exactly, so the last one lands on blue.
	const std::string text = "Enter your text here!";
	gradient_result result;
	GenerateGradient(text.data(), text.size(), RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
	// The lines below index into the styles, so a wrong count has to end the test here.
	ASSERT_EQ(result.styles.size(), 18u);
	EXPECT_EQ(HexColor(result.styles[1].color), "f0000f");
	EXPECT_EQ(HexColor(result.styles.back().color), "0000ff");
	// The text is 21 bytes long, 3 of them spaces, so its last visible byte is at offset 20.
	EXPECT_EQ(result.styles.back().offset, 20);
	EXPECT_EQ(result.fragment.substr(result.fragment.size() - Tag("0000ff", '!').size()),
	          Tag("0000ff", '!'));
	EXPECT_EQ(CountVisibleBytes(text.data(), text.size()), 18u);
}

// The colours as the arithmetic states them: a float step, truncated once, and a float
// product truncated for each byte.
std::vector<rgb_color>
ReferenceColors(const std::string& text, rgb_color start, rgb_color end)
{
	int32 visible = 0;
	for (char byte : text)
		visible += byte != ' ';
	std::vector<rgb_color> colors;
	if (visible == 0)
		return colors;
	// A single visible byte would make the divisor 0. It counts as one step instead, and with k =
	// 0 it takes the start colour whatever the step is.
	int32 steps = visible == 1 ? 1 : visible - 1;
	// Both operands are integers, so the quotient is cut towards zero before it becomes a float:
	// -255 / 4 gives -63, not -63.75. From 257 visible bytes on, the divisor exceeds the largest
	// possible difference, 255, and the steps are 0.
	float red = float((int32(end.red) - int32(start.red)) / steps);
	float green = float((int32(end.green) - int32(start.green)) / steps);
	float blue = float((int32(end.blue) - int32(start.blue)) / steps);
	// k counts visible bytes, not offsets. Its product with a step never exceeds the difference
	// between the two ends, so the sums stay within 0 to 255.
	for (int32 k = 0; k < visible; k++) {
		colors.push_back(rgb_color{uint8((start.red + int32(std::trunc(float(k) * red))) % 256),
		                           uint8((start.green + int32(std::trunc(float(k) * green))) % 256),
		                           uint8((start.blue + int32(std::trunc(float(k) * blue))) % 256),
		                           0});
	}
	return colors;
}

TEST(GradientGenerator, AgreesWithTheStatedArithmeticOnRandomTexts)
{
	// The fixed seed draws the same texts and colours in each run, so a failure can be repeated.
	std::mt19937 random(20261223);
	// Lengths around 256 visible bytes, where the steps turn to 0, matter most.
	const size_t lengths[] = {1, 2, 3, 7, 17, 255, 256, 257, 258, 600};
	for (size_t length : lengths) {
		for (int round = 0; round < 20; round++) {
			std::string text(length, ' ');
			// At least a quarter of the draws give a space. The others range from 1 to 255, so the
			// text holds no zero byte.
			for (char& byte : text)
				byte = random() % 4 == 0 ? ' ' : char(1 + random() % 255);
			rgb_color start = {uint8(random()), uint8(random()), uint8(random()), 0};
			rgb_color end = {uint8(random()), uint8(random()), uint8(random()), 0};

			gradient_result result;
			GenerateGradient(text.data(), text.size(), start, end, GRADIENT_SPACE_AS_SPACE, result);
			std::vector<rgb_color> expected = ReferenceColors(text, start, end);
			// Equal counts make next a valid index into both lists in the loop below, which
			// advances it once per visible byte.
			ASSERT_EQ(result.styles.size(), expected.size()) << "length " << length;
			std::string fragment;
			size_t next = 0;
			for (size_t offset = 0; offset < text.size(); offset++) {
				if (text[offset] == ' ') {
					fragment += ' ';
					continue;
				}
				const gradient_style& style = result.styles[next];
				ASSERT_EQ(style.offset, int32(offset)) << "length " << length;
				ASSERT_EQ(HexColor(style.color), HexColor(expected[next]))
				        << "length " << length << ", visible byte " << next << " from "
				        << HexColor(start) << " to " << HexColor(end);
				fragment += Tag(HexColor(expected[next]).c_str(), text[offset]);
				next++;
			}
			// Spaces alone are not copied either.
			if (expected.empty())
				fragment.clear();
			ASSERT_EQ(result.fragment, fragment) << "length " << length;
		}
	}
}

// The texts get shorter from call to call, so tags or styles left from an earlier one would show.
// The last has no visible byte and must still empty both members.
TEST(GradientGenerator, ReusedResultsHoldOnlyTheLastText)
{
	gradient_result result;
	GenerateGradient("Hello world", 11, RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
	GenerateGradient("AB", 2, RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
	EXPECT_EQ(result.fragment, Tag("ff0000", 'A') + Tag("0000ff", 'B'));
	EXPECT_EQ(result.styles.size(), 2u);
	GenerateGradient("  ", 2, RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
	EXPECT_EQ(result.fragment, "");
	EXPECT_TRUE(result.styles.empty());
}

} // namespace
