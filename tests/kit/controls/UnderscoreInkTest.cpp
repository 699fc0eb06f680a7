// Underscores in static text and in an alert: the ink below the baseline is drawn, not cut
// at the bottom of the line.
#include "ControlsFixture.h"

#include <interface/Alert.h>
#include <interface/StringView.h>
#include <interface/TextView.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

namespace {

// Compares the underscore as a real view draws it with the same text drawn where nothing can cut
// it. ReferenceView supplies the uncut drawing, InkRowsBelow lists the pixel rows below a baseline
// that hold ink in the underscore's columns, and RowsText makes two such lists comparable and
// readable. One test does this for string views in several fonts and sizes within one window. The
// other photographs an alert first, closes it, and then draws its text again in a window of its
// own.
const float REFERENCE_BASELINE = 30;
// Leaves 30 rows from the baseline down, ample for the descent of the largest size used, 24.
const float REFERENCE_HEIGHT = 60;

bool
IsInk(rgb_color pixel, rgb_color background)
{
	// The three channels together must be darker by more than 60, which ignores faint smoothing at
	// glyph edges. Against the panel's 3 * 216 = 648, a grey of 195 (585) is ink and 196 (588) is
	// not. This works for dark text on a light ground only.
	return pixel.red + pixel.green + pixel.blue + 60 <
	       background.red + background.green + background.blue;
}

// Draws one string far from its edges, so nothing of the glyphs is cut: what the font's
// glyphs look like where no line box is in the way.
class ReferenceView : public BView
{
public:
	ReferenceView(BRect frame, const BFont& font, const char* text)
	    : BView(frame, "reference", B_FOLLOW_NONE, B_WILL_DRAW), fText(text)
	{
		SetFont(&font);
	}

	// Text starts at x 4, which the tests add when they work out the underscore's columns.
	void Draw(BRect) override { DrawString(fText.c_str(), BPoint(4, REFERENCE_BASELINE)); }

private:
	std::string fText;
};

// The rows below the baseline (0 the first) that hold ink of the area's columns.
std::vector<int32>
InkRowsBelow(const PixelImage& image, float baseline, float left, float right, float bottom,
             rgb_color background)
{
	std::vector<int32> rows;
	// Stops at the image's last row, so a caller may pass a bottom beyond it; the columns are not
	// limited and must lie inside the image. With baseline 30, ink in rows 32 and 33 gives 2 and
	// 3.
	for (int32 y = (int32)baseline; y <= (int32)bottom && y < image.Height(); y++) {
		for (int32 x = (int32)left; x <= (int32)right; x++) {
			if (IsInk(image.ColorAt(x, y), background)) {
				rows.push_back(y - (int32)baseline);
				// One dark pixel is enough, and stopping here lists each row once.
				break;
			}
		}
	}
	return rows;
}

// Turns 2 and 3 into "[2 3]" and an empty list into "[]", so a failed comparison shows the rows.
std::string
RowsText(const std::vector<int32>& rows)
{
	std::string text;
	for (int32 row : rows)
		text += (text.empty() ? "" : " ") + std::to_string(row);
	return "[" + text + "]";
}

class UnderscoreInkTest : public ControlsTest
{
};

TEST_F(UnderscoreInkTest, StringViewsDrawTheUnderscoreWholeInEachFontAndSize)
{
	struct Case
	{
		const char* name;
		const BFont* font;
		float size;
	};
	// The alert's and the views' size, the editor's fixed font, the alert icon's bold one,
	// and the sizes between.
	const Case cases[] = {
	        {"plain at 9", be_plain_font, 9},   {"plain at 10", be_plain_font, 10},
	        {"bold at 10", be_bold_font, 10},   {"fixed at 10", be_fixed_font, 10},
	        {"plain at 11", be_plain_font, 11}, {"plain at 12", be_plain_font, 12},
	        {"bold at 12", be_bold_font, 12},   {"fixed at 12", be_fixed_font, 12},
	        {"plain at 14", be_plain_font, 14}, {"bold at 14", be_bold_font, 14},
	        {"fixed at 14", be_fixed_font, 14}, {"bold at 18", be_bold_font, 18},
	        {"fixed at 18", be_fixed_font, 18}, {"plain at 24", be_plain_font, 24},
	        {"bold at 24", be_bold_font, 24},
	};
	// The letters beside the underscore have no descenders, so ink well below the baseline is its
	// own.
	const char* text = "sa_x";
	const rgb_color panel = make_color(216, 216, 216);
	for (const Case& row : cases) {
		BFont font(row.font);
		font.SetSize(row.size);
		RecordingWindow* window = MakeWindow(BRect(100, 100, 299, 219), row.name);
		BView* background = new BView(window->Bounds(), "background", B_FOLLOW_ALL, 0);
		background->SetViewColor(panel);
		window->AddChild(background);
		ReferenceView* reference =
		        new ReferenceView(BRect(100, 0, 199, REFERENCE_HEIGHT - 1), font, text);
		reference->SetViewColor(panel);
		reference->SetLowColor(panel);
		background->AddChild(reference);
		// A string view as a layout makes it: its preferred size, with the panel below.
		BStringView* view = new BStringView(BRect(10, 10, 11, 11), "text", text);
		// Set before ResizeToPreferred, because the preferred size depends on the font.
		view->SetFont(&font);
		view->ResizeToPreferred();
		background->AddChild(view);
		ShowAndWait(window);

		font_height height;
		font.GetHeight(&height);
		float prefix = font.StringWidth("sa");
		float underscore = font.StringWidth("_");
		PixelImage image = WindowPixels(window);
		BRect frame = Locked(window, [&] { return view->Frame(); });
		std::vector<int32> expected =
		        InkRowsBelow(image, REFERENCE_BASELINE, 100 + 4 + prefix,
		                     100 + 4 + prefix + underscore - 1, REFERENCE_HEIGHT - 1, panel);
		// Without this, two empty lists would count as equal and the test would pass with nothing
		// drawn.
		ASSERT_FALSE(expected.empty()) << row.name << ": the underscore has no ink to compare";
		// The baseline is a whole pixel row: a view at 10 with an ascent of 11.1 has it at 10 + 12
		// = 22.
		float baseline = frame.top + std::ceil(height.ascent);
		std::vector<int32> drawn = InkRowsBelow(image, baseline, frame.left + prefix,
		                                        frame.left + prefix + underscore - 1,
		                                        baseline + REFERENCE_HEIGHT, panel);
		EXPECT_EQ(RowsText(drawn), RowsText(expected))
		        << row.name << ": rows of the underscore's ink below the baseline (view "
		        << frame.Height() + 1 << " high, ascent " << height.ascent << ", descent "
		        << height.descent << ")";
	}
}

TEST_F(UnderscoreInkTest, TheAlertDrawsTheUnderscoresOfAPath)
{
	const char* text = "Recovered as sa_x";
	BAlert* alert =
	        new BAlert("Underscores", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	// Go() does not return until a button is chosen, so it runs on another thread while this one
	// looks at the window.
	std::future<int32> answer = std::async(std::launch::async, [&] { return alert->Go(); });
	BWindow* window = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Underscores", &window), B_OK);
	ASSERT_EQ(TestDriver::WaitFor([&] { return !window->IsHidden(); }), B_OK);
	PixelImage image = WindowPixels(window);

	BTextView* textView = alert->TextView();
	BFont font;
	BPoint start, end;
	rgb_color background;
	Locked(window, [&] {
		textView->GetFont(&font);
		// The underscore is at offset 15, so the points at 15 and 16 are its left edge and that of
		// the x after it. They are taken at the top of the line, which is why the ascent is added
		// below.
		int32 offset = (int32)std::string(text).find('_');
		start = textView->ConvertToParent(textView->PointAt(offset));
		end = textView->ConvertToParent(textView->PointAt(offset + 1));
		background = textView->ViewColor();
	});
	font_height height;
	font.GetHeight(&height);
	float baseline = start.y + std::ceil(height.ascent);
	std::vector<int32> drawn =
	        InkRowsBelow(image, baseline, start.x, end.x - 1, baseline + 20, background);
	// Answering ends Go(), which deletes the alert, so the pixels, font, positions and colour are
	// all taken before this. Neither window nor textView may be used afterwards.
	EXPECT_EQ(TestDriver::AnswerNextAlert(0), B_OK);
	EXPECT_EQ(answer.get(), 0);

	// The same font drawn where nothing cuts it.
	RecordingWindow* referenceWindow = MakeWindow(BRect(100, 100, 399, 199), "Reference");
	ReferenceView* reference = new ReferenceView(referenceWindow->Bounds(), font, text);
	reference->SetViewColor(background);
	reference->SetLowColor(background);
	referenceWindow->AddChild(reference);
	ShowAndWait(referenceWindow);
	PixelImage referenceImage = WindowPixels(referenceWindow);
	float prefix = font.StringWidth("Recovered as sa");
	// Uses the underscore's width as measured in the alert, so both scans cover equally many
	// columns.
	std::vector<int32> expected =
	        InkRowsBelow(referenceImage, REFERENCE_BASELINE, 4 + prefix,
	                     4 + prefix + (end.x - start.x) - 1, REFERENCE_HEIGHT - 1, background);
	ASSERT_FALSE(expected.empty());
	EXPECT_EQ(RowsText(drawn), RowsText(expected))
	        << "rows of the underscore's ink below the baseline, descent " << height.descent;
}

} // namespace
