// The input view: where its styles land, what typing does, and what the HTML view shows.
#include "ColorTextView.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"

#include <interface/Font.h>
#include <interface/TextView.h>

namespace {

const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};

// A window wired as the main window wires its input view, without the rest of it.
class InputWindow : public BWindow
{
public:
	InputWindow() : BWindow(BRect(100, 100, 499, 249), "Input", B_TITLED_WINDOW, 0)
	{
		fHtmlView = new BTextView(BRect(0, 60, 399, 149), "html", BRect(0, 0, 399, 89),
		                          B_FOLLOW_ALL, B_WILL_DRAW);
		AddChild(fHtmlView);
		fInput = new CColorTextView(BRect(0, 0, 399, 44));
		fInput->fStartColor = RED;
		fInput->fEndColor = BLUE;
		fInput->fWrapAfterSpace = true;
		fInput->fHtmlView = fHtmlView;
		AddChild(fInput);
	}

	CColorTextView* fInput;
	BTextView* fHtmlView;
};

class ColorTextViewTest : public HuewaveTest
{
protected:
	void TearDown() override
	{
		if (fWindow != nullptr && fWindow->Lock())
			fWindow->Quit();
		HuewaveTest::TearDown();
	}

	InputWindow* fWindow = nullptr;
};

TEST_F(ColorTextViewTest, StylesLandOnTheVisibleBytesOnly)
{
	fWindow = new InputWindow();
	fWindow->Show();
	Idle(fWindow);
	const char* text = " A  B\tC";
	Locked(fWindow, [&] {
		BFont plain;
		fWindow->fInput->GetFontAndColor(0, &plain);
		float plainSize = plain.Size();
		ASSERT_NE(plainSize, 34.0f);

		fWindow->fInput->SetText(text);
		// Three visible bytes, then a tab: A, B, tab and C get steps of 85.
		struct Expected
		{
			int32 offset;
			bool visible;
			const char* color;
		};
		const Expected expected[] = {
		        {0, false, nullptr}, {1, true, "ff0000"}, {2, false, nullptr}, {3, false, nullptr},
		        {4, true, "aa0055"}, {5, true, "5500aa"}, {6, true, "0000ff"},
		};
		for (const Expected& row : expected) {
			BFont font;
			rgb_color color;
			fWindow->fInput->GetFontAndColor(row.offset, &font, &color);
			EXPECT_EQ(font.Size(), row.visible ? 34.0f : plainSize) << "offset " << row.offset;
			if (row.visible) {
				EXPECT_EQ(HexColor(color), row.color) << "offset " << row.offset;
			}
		}
		std::string fragment = "\n" + Tag("ff0000", 'A') + "\n\n" + Tag("aa0055", 'B') +
		                       Tag("5500aa", '\t') + Tag("0000ff", 'C');
		EXPECT_EQ(std::string(fWindow->fInput->fHtml.String()), fragment);
		EXPECT_EQ(std::string(fWindow->fHtmlView->Text()), fragment);

		// The text rectangle is as wide as the text in the 34-point font.
		BFont large(be_plain_font);
		large.SetSize(34);
		EXPECT_EQ(fWindow->fInput->TextRect(), BRect(0, 0, large.StringWidth(text), 0));
	});
}

TEST_F(ColorTextViewTest, EmptyingTheTextEmptiesTheHtml)
{
	fWindow = new InputWindow();
	fWindow->Show();
	Locked(fWindow, [&] {
		fWindow->fInput->SetText("AB");
		EXPECT_EQ(std::string(fWindow->fHtmlView->Text()), Tag("ff0000", 'A') + Tag("0000ff", 'B'));
		fWindow->fInput->SetText("");
		EXPECT_EQ(std::string(fWindow->fHtmlView->Text()), "");
		EXPECT_EQ(fWindow->fInput->fHtml.Length(), 0);
	});
}

TEST(ColorTextView, CountsEveryByteButSpaces)
{
	CColorTextView view(BRect(0, 0, 99, 44));
	struct Case
	{
		const char* text;
		int32 count;
	};
	const Case cases[] = {
	        {"", 0},      {"   ", 0},       {"Hello", 5},
	        {" a b ", 2}, {"\t\n<>&\"", 6}, {"\xc3\xa9t\xc3\xa9", 5},
	};
	for (const Case& row : cases)
		EXPECT_EQ(view.GetLenWithoutSpaces(row.text), row.count) << "'" << row.text << "'";
}

TEST_F(ColorTextViewTest, TypingRegeneratesAndEnterInsertsNothing)
{
	CMainWnd* window = MakeMainWindow();
	// The initial text is selected: the first key typed replaces it.
	TestDriver::TypeText("Hi you");
	TestDriver::PressKey(B_ENTER);
	Idle(window);
	EXPECT_EQ(InputText(window), "Hi you");
	EXPECT_EQ(Html(window), Tag("ff0000", 'H') + Tag("c0003f", 'i') + "\n" + Tag("81007e", 'y') +
	                                Tag("4200bd", 'o') + Tag("0300fc", 'u'));

	TestDriver::PressKey(B_BACKSPACE);
	TestDriver::PressKey(B_BACKSPACE);
	Idle(window);
	EXPECT_EQ(InputText(window), "Hi y");
	EXPECT_EQ(Html(window), Tag("ff0000", 'H') + Tag("80007f", 'i') + "\n" + Tag("0100fe", 'y'));
	std::string shown = Html(window);
	Locked(window, [&] { EXPECT_EQ(std::string(window->ColorView()->fHtml.String()), shown); });
}

TEST_F(ColorTextViewTest, TheInputViewDrawsItsGradient)
{
	CMainWnd* window = MakeMainWindow();
	TestDriver::TypeText("II");
	Idle(window);
	PixelImage image;
	ASSERT_EQ(TestDriver::ReadViewPixels(window->ColorView(), &image), B_OK);
	// The first I is drawn in red, the second in blue, left of it to right.
	int32 reddest = -1;
	int32 bluest = -1;
	for (int32 y = 0; y < image.Height(); y++) {
		for (int32 x = 0; x < image.Width(); x++) {
			rgb_color pixel = image.ColorAt(x, y);
			if (pixel.red > 200 && pixel.green < 60 && pixel.blue < 60 && reddest < 0)
				reddest = x;
			if (pixel.blue > 200 && pixel.red < 60 && pixel.green < 60)
				bluest = std::max(bluest, x);
		}
	}
	ASSERT_GE(reddest, 0) << "no red glyph pixels";
	ASSERT_GE(bluest, 0) << "no blue glyph pixels";
	EXPECT_LT(reddest, bluest);
}

} // namespace
