// Style runs of a text view: per-byte restyling, partial font modes, merging and the runs
// that SetText, Insert and undo bring.
#include "TestColors.h"
#include "TextViewFixture.h"

#include <cstdlib>

namespace {

// Sets styles on small texts and reads them back, byte by byte through GetFontAndColor or as a
// whole through RunArray. Runs are turned into strings, so one comparison covers where they start,
// their colours and their sizes. Most tests use a view made stylable on construction; the others
// show what a view with a single style does, or how a font given before the text reaches it. Each
// test builds its own views, so no styles carry over between tests.
const rgb_color RED = {255, 0, 0, 255};
const rgb_color GREEN = {0, 160, 0, 255};
const rgb_color BLUE = {0, 0, 255, 255};

std::string
FamilyOf(const BFont& font)
{
	// The style name is part of the result, as plain and bold fonts may share a family and would
	// otherwise compare equal.
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return std::string(family) + " " + style;
}

// The runs as "offset:red,green,blue,alpha/size" for comparison.
std::string
RunsText(const BTextView& view, int32 start, int32 end)
{
	// The caller of RunArray has to free the array, which is done below once the text is built.
	// Offsets in it count from start, not from the beginning of the view's text.
	text_run_array* runs = view.RunArray(start, end);
	std::string text;
	for (int32 index = 0; index < runs->count; index++) {
		const text_run& run = runs->runs[index];
		// A space goes before every run but the first. Sizes lose their fraction, so 13.25 would
		// read as 13.
		text += (text.empty() ? "" : " ") + std::to_string(run.offset) + ":" +
		        ColorText(run.color) + "/" + std::to_string((int)run.font.Size());
	}
	BTextView::FreeRunArray(runs);
	return text;
}

struct StyledView : public RecordingTextView
{
	StyledView() { SetStylable(true); }
};

} // namespace

TEST(TextViewStyleTest, RestylingEachByteGivesEachItsOwnStyle)
{
	StyledView view;
	view.SetText("Hello world");
	BFont big(be_plain_font);
	big.SetSize(34);
	int32 length = view.TextLength();
	for (int32 offset = 0; offset < length; offset++) {
		// With 11 bytes the offset ends at 10, so red reaches 200 and green falls to 55, all
		// within a byte. No two offsets share a colour, so no runs can merge and the count below
		// must equal the length.
		rgb_color color = make_color(offset * 20, 255 - offset * 20, offset, 0);
		view.SetFontAndColor(offset, offset + 1, &big, B_FONT_SIZE, &color);
	}
	for (int32 offset = 0; offset < length; offset++) {
		BFont font;
		rgb_color color;
		view.GetFontAndColor(offset, &font, &color);
		EXPECT_EQ(ColorText(color),
		          ColorText(make_color(offset * 20, 255 - offset * 20, offset, 0)))
		        << "offset " << offset;
		EXPECT_EQ(font.Size(), 34) << "offset " << offset;
		EXPECT_EQ(FamilyOf(font), FamilyOf(*be_plain_font)) << "offset " << offset;
	}
	text_run_array* runs = view.RunArray(0, length);
	EXPECT_EQ(runs->count, length);
	BTextView::FreeRunArray(runs);
}

TEST(TextViewStyleTest, FontModesChangeOnlyWhatTheyName)
{
	BFont bold(be_bold_font);
	BFont sized(be_plain_font);
	sized.SetSize(20);
	struct Row
	{
		const char* name;
		uint32 mode;
		const BFont* font;
		const rgb_color* color;
		// Null means the restyled bytes keep the starting bold family; any other value stands for
		// the plain one.
		const char* family; // of the restyled bytes
		float size;
		rgb_color expectedColor;
	} rows[] = {
	        {"size only", B_FONT_SIZE, &sized, nullptr, nullptr, 20, RED},
	        {"family only", B_FONT_FAMILY_AND_STYLE, &sized, nullptr, "plain", 12, RED},
	        {"colour only", B_FONT_SIZE, nullptr, &BLUE, nullptr, 12, BLUE},
	        {"all", B_FONT_ALL, &sized, &GREEN, "plain", 20, GREEN},
	};
	for (const Row& row : rows) {
		StyledView view;
		view.SetText("abcdef");
		// Starts from bold, 12 and red, which differ from the fonts and colours in the rows, so a
		// part wrongly changed or wrongly kept shows.
		BFont start(bold);
		start.SetSize(12);
		view.SetFontAndColor(0, 6, &start, B_FONT_ALL, &RED);
		view.SetFontAndColor(2, 4, row.font, row.mode, row.color);
		BFont font;
		rgb_color color;
		view.GetFontAndColor(2, &font, &color);
		std::string family = row.family == nullptr ? FamilyOf(start) : FamilyOf(*be_plain_font);
		EXPECT_EQ(FamilyOf(font), family) << row.name;
		EXPECT_EQ(font.Size(), row.size) << row.name;
		EXPECT_EQ(ColorText(color), ColorText(row.expectedColor)) << row.name;
		// The bytes outside the range keep their style.
		view.GetFontAndColor(4, &font, &color);
		EXPECT_EQ(FamilyOf(font), FamilyOf(start)) << row.name;
		EXPECT_EQ(font.Size(), 12) << row.name;
		EXPECT_EQ(ColorText(color), ColorText(RED)) << row.name;
	}
}

TEST(TextViewStyleTest, EqualNeighboursMerge)
{
	StyledView view;
	view.SetText("abcdefgh");
	BFont font(be_plain_font);
	// Styles eight bytes in eight calls, yet only two runs may remain, changing at 4. Seen from
	// offset 2, that change is reported at 4 - 2 = 2.
	for (int32 offset = 0; offset < 8; offset++)
		view.SetFontAndColor(offset, offset + 1, &font, B_FONT_ALL, offset < 4 ? &RED : &BLUE);
	EXPECT_EQ(RunsText(view, 0, 8), "0:" + ColorText(RED) + "/10 4:" + ColorText(BLUE) + "/10");
	// A range inside the text reports offsets from its start.
	EXPECT_EQ(RunsText(view, 2, 6), "0:" + ColorText(RED) + "/10 2:" + ColorText(BLUE) + "/10");
	// Making the second half red removes the last difference, so the two runs must become one.
	view.SetFontAndColor(4, 8, &font, B_FONT_ALL, &RED);
	EXPECT_EQ(RunsText(view, 0, 8), "0:" + ColorText(RED) + "/10");
}

TEST(TextViewStyleTest, TextTakesTheRunsItCameWithOrItsNeighbours)
{
	StyledView view;
	text_run_array* runs = BTextView::AllocRunArray(2);
	runs->runs[0].offset = 0;
	runs->runs[0].font = *be_plain_font;
	runs->runs[0].color = RED;
	// Runs have a start but no length: the first covers bytes 0 to 2 and ends where this one
	// begins, and this one goes on to the end of the text.
	runs->runs[1].offset = 3;
	runs->runs[1].font = *be_bold_font;
	runs->runs[1].color = BLUE;
	view.SetText("redblue", runs);
	EXPECT_EQ(RunsText(view, 0, 7), "0:" + ColorText(RED) + "/10 3:" + ColorText(BLUE) + "/10");

	// Plain inserted text continues the run before it.
	view.Insert(7, "!!", 2);
	// The dash lands exactly between the runs and takes the red one before it, which moves the
	// blue start from 3 to 4. The three bytes put at the front below move it on to 7.
	view.Insert(3, "-", 1);
	EXPECT_EQ(RunsText(view, 0, 10), "0:" + ColorText(RED) + "/10 4:" + ColorText(BLUE) + "/10");
	view.Insert(0, "xyz", 3, runs);
	// The second run starts past the inserted bytes, so only the first applies.
	EXPECT_EQ(RunsText(view, 0, 8), "0:" + ColorText(RED) + "/10 7:" + ColorText(BLUE) + "/10");
	BTextView::FreeRunArray(runs);
}

TEST(TextViewStyleTest, UndoBringsDeletedBytesBackInTheirStyles)
{
	StyledView view;
	view.SetText("abcdef");
	BFont font(be_plain_font);
	view.SetFontAndColor(1, 3, &font, B_FONT_ALL, &RED);
	view.SetFontAndColor(3, 5, &font, B_FONT_ALL, &BLUE);
	// Four runs: unstyled, red, blue and unstyled again. Deleting everything leaves no neighbour
	// to take a style from, so undo has to bring the styles back itself.
	std::string before = RunsText(view, 0, 6);
	view.Delete(0, 6);
	EXPECT_EQ(view.TextLength(), 0);
	view.Undo();
	EXPECT_STREQ(view.Text(), "abcdef");
	EXPECT_EQ(RunsText(view, 0, 6), before);
}

TEST(TextViewStyleTest, AViewThatIsNotStylableHasOneStyle)
{
	RecordingTextView view;
	view.SetText("abcdef");
	BFont font(be_plain_font);
	font.SetSize(18);
	// Only byte 2 is named, but without stylable text the change applies to the whole view, as the
	// offsets on both sides of it show.
	view.SetFontAndColor(2, 3, &font, B_FONT_ALL, &GREEN);
	for (int32 offset : {0, 2, 5}) {
		BFont got;
		rgb_color color;
		view.GetFontAndColor(offset, &got, &color);
		EXPECT_EQ(got.Size(), 18) << "offset " << offset;
		EXPECT_EQ(ColorText(color), ColorText(GREEN)) << "offset " << offset;
	}
	text_run_array* runs = view.RunArray(0, 6);
	EXPECT_EQ(runs->count, 1);
	BTextView::FreeRunArray(runs);
}

TEST(TextViewStyleTest, ABiggerFontMakesItsLineTaller)
{
	StyledView view;
	view.SetText("small\nbig\nsmall");
	float plain = view.LineHeight(0);
	ASSERT_GT(plain, 0);
	BFont big(be_plain_font);
	big.SetSize(34);
	// Offset 7 is the "i" of "big", as the first line takes bytes 0 to 5. One larger byte is
	// enough to raise its line, while the line after it keeps the plain height.
	view.SetFontAndColor(7, 8, &big, B_FONT_SIZE);
	EXPECT_GT(view.LineHeight(1), plain * 2.5f);
	EXPECT_EQ(view.LineHeight(2), plain);
	// Offsets 6 and 10 begin the second and third lines, so the distance between their tops must
	// be the taller line's height.
	EXPECT_EQ(view.PointAt(10).y - view.PointAt(6).y, view.LineHeight(1));
}

TEST(TextViewStyleTest, TheViewFontIsWhatLaterTextTakes)
{
	// An editor sets the fixed font on an empty view and then loads the document.
	for (bool stylable : {false, true}) {
		RecordingTextView view;
		view.SetStylable(stylable);
		// The font is set while there is no text to restyle, so it has to be remembered for what
		// comes later.
		view.SetFont(be_fixed_font);
		view.SetText("int x;");
		BFont font;
		view.GetFontAndColor(3, &font);
		EXPECT_EQ(FamilyOf(font), FamilyOf(*be_fixed_font)) << "stylable " << stylable;
		EXPECT_EQ(font.Size(), be_fixed_font->Size()) << "stylable " << stylable;
	}
}

TEST(TextViewStyleTest, TheInitialFontAndColourStyleTheText)
{
	BFont font(be_bold_font);
	font.SetSize(14);
	BTextView view(BRect(0, 0, 99, 49), "initial", BRect(0, 0, 99, 49), &font, &GREEN, B_FOLLOW_ALL,
	               B_WILL_DRAW);
	view.SetText("ab");
	BFont got;
	rgb_color color;
	view.GetFontAndColor(1, &got, &color);
	EXPECT_EQ(FamilyOf(got), FamilyOf(font));
	EXPECT_EQ(got.Size(), 14);
	EXPECT_EQ(ColorText(color), ColorText(GREEN));
}

TEST(TextViewStyleTest, AStyleSetAtTheCaretIsWhatTypingTakes)
{
	StyledView view;
	view.SetText("ab");
	view.Select(1, 1);
	BFont font(be_plain_font);
	// With nothing selected there are no bytes to restyle; the style waits at the caret for the
	// next text typed there.
	view.SetFontAndColor(&font, B_FONT_ALL, &RED);
	view.Insert("X");
	EXPECT_STREQ(view.Text(), "aXb");
	rgb_color colors[3];
	for (int32 offset = 0; offset < 3; offset++)
		view.GetFontAndColor(offset, nullptr, &colors[offset]);
	EXPECT_EQ(ColorText(colors[1]), ColorText(RED));
	EXPECT_NE(ColorText(colors[0]), ColorText(RED));
	EXPECT_NE(ColorText(colors[2]), ColorText(RED));
	// Moving the caret forgets it.
	view.Select(0, 0);
	// Blue waits at offset 0, but the caret then moves to 3, the end of "aXb", so the "Y" typed
	// there must not be blue.
	view.SetFontAndColor(&font, B_FONT_ALL, &BLUE);
	view.Select(3, 3);
	view.Insert("Y");
	view.GetFontAndColor(3, nullptr, &colors[0]);
	EXPECT_NE(ColorText(colors[0]), ColorText(BLUE));
}
