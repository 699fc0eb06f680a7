// What a text view draws: each run in its colour, the selection highlighted, the caret, and
// the lines scrolled into view.
#include "TextViewFixture.h"

namespace {

// The limits leave out the soft edges of letters: red blended half and half with white is (255,
// 128, 128), which matches neither this nor the blue test.
bool
IsReddish(rgb_color color)
{
	return color.red > 150 && color.green < 90 && color.blue < 90;
}

bool
IsBluish(rgb_color color)
{
	return color.blue > 150 && color.red < 90 && color.green < 90;
}

bool
IsDark(rgb_color color)
{
	return color.red < 100 && color.green < 100 && color.blue < 100;
}

} // namespace

using TextViewDrawTest = TextViewWindowTest;

TEST_F(TextViewDrawTest, RunsAreDrawnInTheirColours)
{
	BRect first, second;
	Locked([&] {
		fView->SetStylable(true);
		fView->SetText("MMMM WWWW");
		BFont font(be_plain_font);
		font.SetSize(20);
		rgb_color red = {255, 0, 0, 255};
		rgb_color blue = {0, 0, 255, 255};
		fView->SetFontAndColor(0, 4, &font, B_FONT_ALL, &red);
		fView->SetFontAndColor(4, 9, &font, B_FONT_ALL, &blue);
		// The boxes are measured after the fonts are set, because the size of 20 changes where the
		// characters stand.
		first = TextBox(fView, 0, 4);
		second = TextBox(fView, 4, 9);
	});
	Idle();
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
	// A low limit instead of an exact count, since the number of solid pixels depends on the font.
	// The zero counts are the strict part: no ink of one run may lie in the other's box.
	EXPECT_GT(CountMatching(image, first, IsReddish), 40);
	EXPECT_EQ(CountMatching(image, first, IsBluish), 0);
	EXPECT_GT(CountMatching(image, second, IsBluish), 40);
	EXPECT_EQ(CountMatching(image, second, IsReddish), 0);
	// Nothing is drawn below the only line.
	BRect below(0, second.bottom + 2, image.Width() - 1, image.Height() - 1);
	EXPECT_EQ(CountMatching(image, below, IsReddish) + CountMatching(image, below, IsBluish), 0);
}

TEST_F(TextViewDrawTest, TheSelectionIsHighlighted)
{
	BRect selected = Locked([&] {
		fView->SetText("aaaa bbbb");
		fView->Select(5, 9);
		return TextBox(fView, 5, 9);
	});
	// The same box below the text, where nothing is drawn.
	BRect plain = selected.OffsetByCopy(0, selected.Height() + 10);
	Idle();
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
	rgb_color background = Locked([&] { return fView->ViewColor(); });
	// The edges of a BRect are inclusive, so a box from 0 to 9 has a Width() of 9 but covers 10
	// pixels. Hence the + 1 on both sides.
	int32 pixels = (int32)((selected.Width() + 1) * (selected.Height() + 1));
	// The highlight must cover the spaces between the letters too, so no background pixel may
	// remain. The plain box proves that the colour looked for is the one really drawn.
	EXPECT_EQ(image.CountColor(background, selected), 0);
	EXPECT_EQ(image.CountColor(background, plain), pixels);
}

TEST_F(TextViewDrawTest, TheCaretShowsWhileFocusedAndEditable)
{
	// One pixel is added on each side of the offset's position, so the caret is found even if it
	// is not drawn exactly on it.
	BRect caret = Locked([&] {
		float height;
		BPoint point = fView->PointAt(0, &height);
		return BRect(point.x - 1, point.y, point.x + 1, point.y + height - 1);
	});
	struct Row
	{
		const char* name;
		bool focused;
		bool editable;
		bool shown;
	} rows[] = {
	        {"focused and editable", true, true, true},
	        {"not focused", false, true, false},
	        {"not editable", true, false, false},
	};
	// Each row sets both properties, so nothing carries over from the row before.
	for (const Row& row : rows) {
		Locked([&] {
			fView->MakeFocus(row.focused);
			fView->MakeEditable(row.editable);
		});
		Idle();
		PixelImage image;
		ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
		EXPECT_EQ(CountMatching(image, caret, IsDark) > 0, row.shown) << row.name;
	}
}

TEST_F(TextViewDrawTest, ScrollingBringsTheOffsetIntoView)
{
	std::string text;
	for (int32 line = 0; line < 300; line++)
		text += "line " + std::to_string(line) + "\n";
	int32 target = (int32)text.find("line 250");
	Locked([&] {
		fView->SetText(text.c_str());
		fView->Select(target, target);
		fView->ScrollToSelection();
	});
	Idle();
	Locked([&] {
		float height;
		BPoint point = fView->PointAt(target, &height);
		BRect bounds = fView->Bounds();
		// PointAt() and Bounds() both use the view's scrolled coordinates, so they compare
		// directly. The line has to be visible in full, not just touched.
		EXPECT_GE(point.y, bounds.top);
		EXPECT_LE(point.y + height - 1, bounds.bottom);
		EXPECT_EQ(fView->OffsetAt(BPoint(point.x, point.y + height / 2)), target);
	});
	// The line scrolled to is drawn where the view now shows it.
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
	BRect line = Locked([&] {
		float height;
		BPoint point = fView->PointAt(target, &height);
		BPoint end = fView->PointAt(target + 8);
		BRect bounds = fView->Bounds();
		return BRect(point.x, point.y - bounds.top, end.x - bounds.left - 1,
		             point.y - bounds.top + height - 1);
	});
	EXPECT_GT(CountMatching(image, line, IsDark), 20);
}

TEST_F(TextViewDrawTest, ACharacterWhoseBytesHaveTheirOwnStylesIsDrawnWholeInItsFirstStyle)
{
	struct Case
	{
		const char* name;
		const char* text;
	};
	const Case cases[] = {
	        {"two bytes", "a\xc3\xa9z"},
	        {"three bytes", "a\xe6\xbc\xa2z"},
	};
	// The offset modulo 3 picks the colour, so the character starting at byte 1 begins in blue and
	// its second byte is green. A third byte would be red.
	rgb_color colors[] = {{200, 0, 0, 255}, {0, 0, 200, 255}, {0, 150, 0, 255}};
	for (const Case& row : cases) {
		int32 length = (int32)strlen(row.text);
		// Each byte its own colour, as a view colouring byte by byte gives it.
		BFont font(be_plain_font);
		font.SetSize(28);
		Locked([&] {
			fView->SetStylable(true);
			fView->SetText(row.text);
			for (int32 offset = 0; offset < length; offset++)
				fView->SetFontAndColor(offset, offset + 1, &font, B_FONT_ALL, &colors[offset % 3]);
			// An empty selection and no focus keep the highlight and the caret out of the two
			// pictures compared.
			fView->Select(length, length);
			fView->MakeFocus(false);
		});
		Idle();
		PixelImage split;
		ASSERT_EQ(TestDriver::ReadViewPixels(fView, &split), B_OK);
		// The same text with each character in the colour of its first byte.
		Locked([&] {
			// Gives all bytes of the middle character the blue of its first byte. The last letter
			// gets the colour it had before, and the first is left as it was, so the pictures
			// should be equal.
			fView->SetFontAndColor(1, length - 1, &font, B_FONT_ALL, &colors[1]);
			fView->SetFontAndColor(length - 1, length, &font, B_FONT_ALL,
			                       &colors[(length - 1) % 3]);
		});
		Idle();
		PixelImage whole;
		ASSERT_EQ(TestDriver::ReadViewPixels(fView, &whole), B_OK);
		int32 differences = 0;
		for (int32 y = 0; y < whole.Height(); y++) {
			for (int32 x = 0; x < whole.Width(); x++)
				differences += whole.PixelAt(x, y) != split.PixelAt(x, y) ? 1 : 0;
		}
		EXPECT_EQ(differences, 0) << row.name;
		BRect character = Locked([&] { return TextBox(fView, 1, length - 1); });
		// Two pictures without any text would be equal as well, so the character must also be
		// seen, and in its first byte's colour.
		EXPECT_GT(CountMatching(whole, character, IsBluish), 10) << row.name;
	}
}
