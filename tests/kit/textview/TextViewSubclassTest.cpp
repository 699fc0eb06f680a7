// Subclasses that restyle from the hooks, the way a colouring input field does, and a text
// view inside a scroll view.
#include "TextViewFixture.h"

#include <interface/ScrollView.h>

namespace {

// Gives every byte its own colour, derived from its offset, and a big size on every change,
// and sizes its text rectangle to the text.
class GradientTextView : public BTextView
{
public:
	GradientTextView()
	    : BTextView(BRect(0, 0, 299, 59), "gradient", BRect(0, 0, 0, 0), B_FOLLOW_LEFT_RIGHT,
	                B_WILL_DRAW),
	      fFont(be_plain_font)
	{
		SetStylable(true);
		SetWordWrap(false);
		fFont.SetSize(34);
		DisallowChar('\n');
	}

	static rgb_color ColorFor(int32 offset)
	{
		return make_color(255 - offset * 40, 0, offset * 40, 0);
	}

	int32 fRestyles = 0;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override
	{
		BTextView::InsertText(text, length, offset, runs);
		Restyle();
	}
	void DeleteText(int32 start, int32 finish) override
	{
		BTextView::DeleteText(start, finish);
		Restyle();
	}

private:
	void Restyle()
	{
		SetTextRect(BRect(0, 0, fFont.StringWidth(Text()), 0));
		for (int32 offset = 0; offset < TextLength(); offset++) {
			rgb_color color = ColorFor(offset);
			SetFontAndColor(offset, offset + 1, &fFont, B_FONT_SIZE, &color);
			fRestyles++;
		}
		Invalidate();
	}

	BFont fFont;
};

std::string
ColorsOf(BTextView* view)
{
	std::string colors;
	for (int32 offset = 0; offset < view->TextLength(); offset++) {
		BFont font;
		rgb_color color;
		view->GetFontAndColor(offset, &font, &color);
		colors += std::to_string(color.red) + "/" + std::to_string(color.blue) + "@" +
		          std::to_string((int)font.Size()) + " ";
	}
	return colors;
}

std::string
ExpectedColors(int32 count)
{
	std::string colors;
	for (int32 offset = 0; offset < count; offset++) {
		rgb_color color = GradientTextView::ColorFor(offset);
		colors += std::to_string(color.red) + "/" + std::to_string(color.blue) + "@34 ";
	}
	return colors;
}

class TextViewSubclassTest : public TextViewWindowTest
{
protected:
	void SetUp() override
	{
		TextViewWindowTest::SetUp();
		Locked([&] {
			fGradient = new GradientTextView();
			fWindow->AddChild(fGradient);
			fGradient->MakeFocus(true);
		});
		Idle();
	}

	GradientTextView* fGradient = nullptr;
};

} // namespace

TEST_F(TextViewSubclassTest, TypingRestylesEveryByteFromTheHooks)
{
	Type("abc");
	EXPECT_EQ(Locked([&] { return ColorsOf(fGradient); }), ExpectedColors(3));
	Press(B_ENTER);
	EXPECT_EQ(Locked([&] { return std::string(fGradient->Text()); }), "abc");
	Press(B_LEFT_ARROW);
	Press(B_BACKSPACE);
	EXPECT_EQ(Locked([&] { return std::string(fGradient->Text()); }), "ac");
	// The bytes after the deleted one took the colours of their new offsets.
	EXPECT_EQ(Locked([&] { return ColorsOf(fGradient); }), ExpectedColors(2));
	Locked([&] {
		BFont big(be_plain_font);
		big.SetSize(34);
		EXPECT_FLOAT_EQ(fGradient->TextRect().right, big.StringWidth("ac"));
		// One line, as tall as the big font.
		EXPECT_EQ(fGradient->CountLines(), 1);
		font_height height;
		big.GetHeight(&height);
		EXPECT_GE(fGradient->LineHeight(0), height.ascent + height.descent);
	});

	// What it shows: the first byte in its red, the last in its blue.
	Locked([&] { fGradient->MakeFocus(false); });
	Idle();
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(fGradient, &image), B_OK);
	BRect first = Locked([&] { return TextBox(fGradient, 0, 1); });
	BRect last = Locked([&] { return TextBox(fGradient, 1, 2); });
	auto count = [&](BRect area, rgb_color color) { return image.CountColor(color, area); };
	EXPECT_GT(count(first, GradientTextView::ColorFor(0)), 10);
	EXPECT_GT(count(last, GradientTextView::ColorFor(1)), 10);
	EXPECT_EQ(count(last, GradientTextView::ColorFor(0)), 0);
}

TEST_F(TextViewSubclassTest, PasteGoesThroughTheOverriddenHooks)
{
	Type("xy");
	Press('a', B_COMMAND_KEY);
	Press('c', B_COMMAND_KEY);
	Press(B_RIGHT_ARROW);
	Press('v', B_COMMAND_KEY);
	EXPECT_EQ(Locked([&] { return std::string(fGradient->Text()); }), "xyxy");
	EXPECT_EQ(Locked([&] { return ColorsOf(fGradient); }), ExpectedColors(4));
}

using TextViewScrollTest = TextViewWindowTest;

TEST_F(TextViewScrollTest, TheScrollBarsSpanTheText)
{
	BScrollView* scrollView = nullptr;
	BTextView* view = nullptr;
	Locked([&] {
		view = new BTextView(BRect(0, 0, 199, 99), "scrolled", BRect(0, 0, 199, 99), B_FOLLOW_ALL,
		                     B_WILL_DRAW);
		view->SetWordWrap(false);
		scrollView = new BScrollView("scroller", view, B_FOLLOW_ALL, 0, true, true);
		fWindow->AddChild(scrollView);
		std::string text;
		for (int32 line = 0; line < 100; line++)
			text += "line " + std::to_string(line) + "\n";
		text += std::string(200, 'w');
		view->SetText(text.c_str());
	});
	Idle();
	Locked([&] {
		float minimum, maximum;
		BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
		ASSERT_NE(vertical, nullptr);
		vertical->GetRange(&minimum, &maximum);
		float visible = view->Bounds().Height() + 1;
		EXPECT_EQ(minimum, 0);
		EXPECT_FLOAT_EQ(maximum, view->TextHeight(0, view->CountLines() - 1) - visible);
		EXPECT_GT(vertical->Proportion(), 0);
		EXPECT_LT(vertical->Proportion(), 1);

		// Moving the bar scrolls the text; the lines at the new top are the ones shown.
		vertical->SetValue(maximum);
		EXPECT_EQ(view->Bounds().top, maximum);
		view->Select(view->TextLength(), view->TextLength());
		view->ScrollToSelection();
	});
	Idle();
	Locked([&] {
		// The long last line was drawn, so the horizontal bar reaches it.
		float minimum, maximum;
		scrollView->ScrollBar(B_HORIZONTAL)->GetRange(&minimum, &maximum);
		EXPECT_GE(maximum, be_plain_font->StringWidth(std::string(200, 'w').c_str()) -
		                           view->Bounds().Width() - 1);
		BPoint end = view->PointAt(view->TextLength());
		EXPECT_TRUE(view->Bounds().Contains(end)) << end.x << "," << end.y;
	});
}
