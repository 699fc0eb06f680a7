// What a text view draws: each run in its colour, the selection highlighted, the caret, and
// the lines scrolled into view.
#include "TextViewFixture.h"

namespace {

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

// Counts the pixels of the rectangle (view coordinates, both edges included) that match.
int32
CountPixels(const PixelImage& image, BRect area, bool (*matches)(rgb_color))
{
	int32 count = 0;
	for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
		for (int32 x = (int32)area.left; x <= (int32)area.right; x++)
			count += matches(image.ColorAt(x, y)) ? 1 : 0;
	}
	return count;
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
		float height;
		BPoint start = fView->PointAt(0, &height);
		BPoint middle = fView->PointAt(4);
		BPoint end = fView->PointAt(9);
		first = BRect(start.x, start.y, middle.x - 1, start.y + height - 1);
		second = BRect(middle.x, start.y, end.x - 1, start.y + height - 1);
	});
	Idle();
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
	EXPECT_GT(CountPixels(image, first, IsReddish), 40);
	EXPECT_EQ(CountPixels(image, first, IsBluish), 0);
	EXPECT_GT(CountPixels(image, second, IsBluish), 40);
	EXPECT_EQ(CountPixels(image, second, IsReddish), 0);
	// Nothing is drawn below the only line.
	BRect below(0, second.bottom + 2, image.Width() - 1, image.Height() - 1);
	EXPECT_EQ(CountPixels(image, below, IsReddish) + CountPixels(image, below, IsBluish), 0);
}

TEST_F(TextViewDrawTest, TheSelectionIsHighlighted)
{
	BRect selected, plain;
	Locked([&] {
		fView->SetText("aaaa bbbb");
		float height;
		BPoint start = fView->PointAt(5, &height);
		BPoint end = fView->PointAt(9);
		selected = BRect(start.x, start.y, end.x - 1, start.y + height - 1);
		plain = selected.OffsetByCopy(0, height + 10);
		fView->Select(5, 9);
	});
	Idle();
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
	rgb_color background = Locked([&] { return fView->ViewColor(); });
	auto isBackground = [&](rgb_color color) {
		return color.red == background.red && color.green == background.green &&
		       color.blue == background.blue;
	};
	int32 backgroundInSelection = 0;
	int32 backgroundBelow = 0;
	for (int32 y = (int32)selected.top; y <= (int32)selected.bottom; y++) {
		for (int32 x = (int32)selected.left; x <= (int32)selected.right; x++) {
			backgroundInSelection += isBackground(image.ColorAt(x, y));
			backgroundBelow +=
			        isBackground(image.ColorAt(x, y + (int32)(plain.top - selected.top)));
		}
	}
	EXPECT_EQ(backgroundInSelection, 0);
	EXPECT_EQ(backgroundBelow, (int32)((selected.Width() + 1) * (selected.Height() + 1)));
}

TEST_F(TextViewDrawTest, TheCaretShowsWhileFocusedAndEditable)
{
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
	for (const Row& row : rows) {
		Locked([&] {
			fView->MakeFocus(row.focused);
			fView->MakeEditable(row.editable);
		});
		Idle();
		PixelImage image;
		ASSERT_EQ(TestDriver::ReadViewPixels(fView, &image), B_OK);
		EXPECT_EQ(CountPixels(image, caret, IsDark) > 0, row.shown) << row.name;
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
	EXPECT_GT(CountPixels(image, line, IsDark), 20);
}
