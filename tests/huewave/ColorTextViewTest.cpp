// The input view: where its styles land, what typing does, and what the HTML view shows.
#include "ColorTextView.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"

#include <interface/Font.h>
#include <interface/TextView.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};

// A window wired as the main window wires its input view, without the rest of it.
class InputWindow : public BWindow
{
public:
	// Colours, wrapping and the HTML view are set before AddChild attaches the input view, so it
	// is never in the window without its settings. The window owns both views; the pointers are
	// good only as long as it lives.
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
		// Were the default size 34 already, the size check below could not tell styled bytes from
		// the others.
		ASSERT_NE(plainSize, 34.0f);

		fWindow->fInput->SetText(text);
		// Three visible bytes, then a tab: A, B, tab and C get steps of 85.
		struct Expected
		{
			int32 offset;
			bool visible;
			const char* color;
		};
		// Four visible bytes make three steps of 255 / 3 = 85: red falls 255, 170, 85, 0 while
		// blue rises. The spaces at 0, 2 and 3 take no step and keep the plain size.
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
		// Wrapping is on, so each space becomes one line break, two for the pair before B, while
		// the tab is tagged like a letter.
		std::string fragment = "\n" + Tag("ff0000", 'A') + "\n\n" + Tag("aa0055", 'B') +
		                       Tag("5500aa", '\t') + Tag("0000ff", 'C');
		EXPECT_EQ(std::string(fWindow->fInput->fHtml.String()), fragment);
		EXPECT_EQ(std::string(fWindow->fHtmlView->Text()), fragment);

		// The text rectangle is as wide as the text in the 34-point font.
		BFont large(be_plain_font);
		large.SetSize(34);
		// The width is measured over the whole text at 34 points, spaces included, although the
		// spaces keep the plain size in the view.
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
		// The HTML is read under the same lock as SetText, so the update must happen within the
		// call and not through a posted message.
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
	// Tabs, line ends and markup characters count; only the space does not. The count is of bytes:
	// the last text has three characters, but its two accented letters take two bytes each in
	// UTF-8, which makes five.
	const Case cases[] = {
	        {"", 0},      {"   ", 0},       {"Hello", 5},
	        {" a b ", 2}, {"\t\n<>&\"", 6}, {"\xc3\xa9t\xc3\xa9", 5},
	};
	for (const Case& row : cases)
		EXPECT_EQ(view.GetLenWithoutSpaces(row.text), row.count) << "'" << row.text << "'";
}

// The restyling as a call for each visible byte makes it, after every change of the text.
class StyledByteByByte : public BTextView
{
public:
	StyledByteByByte()
	    : BTextView(BRect(0, 0, 399, 44), "reference", BRect(0, 0, 0, 0), B_FOLLOW_LEFT_RIGHT,
	                B_WILL_DRAW)
	{
		// Without this a BTextView keeps one style for the whole text, and styling a single byte
		// would restyle all of it.
		SetStylable(true);
		SetWordWrap(false);
		fFont.SetSize(34);
	}

	// Runs the gradient over the whole text and styles each byte it returns. B_FONT_SIZE limits
	// the font change to the size, so a bold run stays bold; the colour is replaced.
	void Restyle()
	{
		gradient_result result;
		const char* text = Text();
		GenerateGradient(text, strlen(text), fStart, fEnd, GRADIENT_SPACE_AS_SPACE, result);
		for (const gradient_style& style : result.styles)
			SetFontAndColor(style.offset, style.offset + 1, &fFont, B_FONT_SIZE, &style.color);
	}

	rgb_color fStart = RED;
	rgb_color fEnd = BLUE;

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
	BFont fFont;
};

// Each byte's size, face and colour, as "size/face/rrggbb" a byte.
std::vector<std::string>
ByteStyles(const BTextView& view)
{
	std::vector<std::string> styles;
	for (int32 offset = 0; offset < view.TextLength(); offset++) {
		BFont font;
		rgb_color color;
		view.GetFontAndColor(offset, &font, &color);
		// Alpha is added as a fourth part, so two styles that differ in nothing else still compare
		// unequal.
		styles.push_back(std::to_string(font.Size()) + "/" + std::to_string(font.Face()) + "/" +
		                 HexColor(color) + "/" + std::to_string(color.alpha));
	}
	return styles;
}

TEST(ColorTextView, RestylesWhatAStyleCallForEachVisibleByteWould)
{
	// A pass adds 21 bytes, 18 of them visible, so 43 passes give 903 bytes with 774 visible: far
	// more than the 255 levels between two colours.
	std::string longText;
	while (longText.size() < 900)
		longText += "Create Font-FX \xc3\xa9t\xc3\xa9 ";
	struct Case
	{
		const char* name;
		std::string text;
		std::function<void(BTextView*)> edit;
	};
	// The cases capture this pointer by reference, so it is freed only after the loop has run them
	// all.
	text_run_array* bold = BTextView::AllocRunArray(1);
	bold->runs[0].font = *be_bold_font;
	bold->runs[0].color = make_color(0, 128, 0);
	const Case cases[] = {
	        {"typed at the end of a short text", "Hello",
	         [](BTextView* view) { view->Insert(5, "!", 1); }},
	        {"typed at the end of a long text", longText,
	         [&](BTextView* view) { view->Insert(int32(longText.size()), "x", 1); }},
	        {"typed at the start of a long text", longText,
	         [](BTextView* view) { view->Insert(0, "x", 1); }},
	        {"a space typed in the middle", "Hello world",
	         [](BTextView* view) { view->Insert(3, " ", 1); }},
	        {"a space typed after a space", "Hi you",
	         [](BTextView* view) { view->Insert(3, " ", 1); }},
	        {"deleted in the middle", "Hello world", [](BTextView* view) { view->Delete(2, 7); }},
	        {"everything deleted", "Hello", [](BTextView* view) { view->Delete(0, 5); }},
	        {"bold text put in", "Hello world",
	         [&](BTextView* view) { view->Insert(6, "big ", 4, bold); }},
	        {"a text set with its own runs", "Hello",
	         [&](BTextView* view) { view->SetText("AV To", bold); }},
	};
	for (const Case& row : cases) {
		CColorTextView input(BRect(0, 0, 399, 44));
		input.fStartColor = RED;
		input.fEndColor = BLUE;
		// Matches GRADIENT_SPACE_AS_SPACE in the reference's Restyle.
		input.fWrapAfterSpace = false;
		StyledByteByByte reference;
		for (BTextView* view : {(BTextView*)&input, (BTextView*)&reference}) {
			view->SetText(row.text.c_str());
			row.edit(view);
		}
		// Styles are compared byte by byte, which means something only if the texts agree, so a
		// difference here ends the test.
		ASSERT_EQ(std::string(input.Text()), std::string(reference.Text())) << row.name;
		EXPECT_EQ(ByteStyles(input), ByteStyles(reference)) << row.name;

		// New colours restyle every visible byte.
		input.fStartColor = make_color(0, 200, 10, 0);
		reference.fStart = make_color(0, 200, 10, 0);
		input.RefreshHtml();
		reference.Restyle();
		EXPECT_EQ(ByteStyles(input), ByteStyles(reference)) << row.name << ", new colours";
	}
	BTextView::FreeRunArray(bold);
}

TEST_F(ColorTextViewTest, TypingRegeneratesAndEnterInsertsNothing)
{
	CMainWnd* window = MakeMainWindow();
	// The initial text is selected: the first key typed replaces it.
	TestDriver::TypeText("Hi you");
	TestDriver::PressKey(B_ENTER);
	Idle(window);
	EXPECT_EQ(InputText(window), "Hi you");
	// Five visible bytes take four whole steps of 255 / 4 = 63, so red goes 255, 192, 129, 66, 3
	// and the last byte stops at 0300fc, short of pure blue.
	EXPECT_EQ(Html(window), Tag("ff0000", 'H') + Tag("c0003f", 'i') + "\n" + Tag("81007e", 'y') +
	                                Tag("4200bd", 'o') + Tag("0300fc", 'u'));

	TestDriver::PressKey(B_BACKSPACE);
	TestDriver::PressKey(B_BACKSPACE);
	Idle(window);
	EXPECT_EQ(InputText(window), "Hi y");
	// With three visible bytes the step is 255 / 2 = 127, which gives 255, 128 and 1 for red.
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
	// reddest keeps the first red pixel met going down the rows, bluest the rightmost blue one; -1
	// means none was found.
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
