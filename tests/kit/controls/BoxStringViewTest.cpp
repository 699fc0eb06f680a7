// Pixels of boxes in each border style, with and without a label, and of static text.
#include "ControlsFixture.h"

#include <interface/Box.h>
#include <interface/StringView.h>

namespace {

// Whether a pixel is clearly darker than the panel colour it is drawn on.
bool
IsDark(rgb_color pixel, rgb_color panel)
{
	// Compares the sums of the three channels with a margin of 60, which keeps slight shading from
	// counting. The panel's 216 per channel sums to 648, so a pixel is dark below 588: 195 per
	// channel is, 196 is not. The sums are ints, so they cannot overflow a uint8.
	return pixel.red + pixel.green + pixel.blue + 60 < panel.red + panel.green + panel.blue;
}

// Both edges are included, as in a BRect: from 1 to 58 is 58 pixels. Fractions are cut off, which
// matters for areas computed from a text width.
int32
CountDark(const PixelImage& image, BRect area, rgb_color panel)
{
	int32 count = 0;
	for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
		for (int32 x = (int32)area.left; x <= (int32)area.right; x++)
			count += IsDark(image.ColorAt(x, y), panel) ? 1 : 0;
	}
	return count;
}

class BoxStringViewTest : public ControlsTest
{
protected:
	void SetUp() override
	{
		ControlsTest::SetUp();
		fWindow = MakeWindow(BRect(100, 100, 399, 249), "Boxes");
		fPanel = make_color(216, 216, 216);
		BView* background = new BView(fWindow->Bounds(), "background", B_FOLLOW_ALL, 0);
		// Blank pixels must have exactly this colour, as every count of dark pixels is measured
		// against it.
		background->SetViewColor(fPanel);
		fWindow->AddChild(background);
		fBackground = background;
	}

	RecordingWindow* fWindow = nullptr;
	BView* fBackground = nullptr;
	rgb_color fPanel;
};

TEST_F(BoxStringViewTest, EachBorderStyleDrawsItsFrameAlongTheEdges)
{
	struct Case
	{
		border_style border;
		// Dark pixels expected on the outermost ring of the box, and one ring inside.
		bool outerDark;
		bool innerDark;
	};
	const Case cases[] = {
	        {B_PLAIN_BORDER, true, false},
	        {B_FANCY_BORDER, true, false},
	        {B_NO_BORDER, false, false},
	};
	ShowAndWait(fWindow);
	for (const Case& row : cases) {
		// From 10 to 109 and from 10 to 69, both ends included, gives the 100 by 60 pixels checked
		// below.
		BBox* box = new BBox(BRect(10, 10, 109, 69), "box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		                     B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, row.border);
		// Once the window is shown its own thread works on the views, so they are changed under
		// its lock.
		Locked(fWindow, [&] { fBackground->AddChild(box); });
		PixelImage image = ViewPixels(box);
		ASSERT_EQ(image.Width(), 100);
		ASSERT_EQ(image.Height(), 60);
		// The left edge, away from the corners: a line of 58 pixels for a drawn border.
		int32 outer = CountDark(image, BRect(0, 1, 0, 58), fPanel);
		int32 inner = CountDark(image, BRect(2, 3, 2, 56), fPanel);
		EXPECT_EQ(outer, row.outerDark ? 58 : 0) << "border " << row.border;
		EXPECT_EQ(inner, 0) << "border " << row.border;
		EXPECT_EQ(CountDark(image, BRect(3, 3, 96, 56), fPanel), 0)
		        << "the inside of a box is left plain, border " << row.border;
		// RemoveChild comes before delete, so the background keeps no pointer to the box and the
		// next row starts with an empty panel.
		Locked(fWindow, [&] {
			fBackground->RemoveChild(box);
			delete box;
		});
	}
}

TEST_F(BoxStringViewTest, LabelBreaksTheTopEdgeAndCanBeRemoved)
{
	BBox* box = new BBox(BRect(10, 10, 149, 89), "box");
	// The window is not shown yet, so the box is added without the lock.
	fBackground->AddChild(box);
	ShowAndWait(fWindow);
	EXPECT_EQ(Locked(fWindow, [&] { return box->Label(); }), nullptr);

	Locked(fWindow, [&] { box->SetLabel("Colours"); });
	EXPECT_STREQ(Locked(fWindow, [&] { return box->Label(); }), "Colours");
	PixelImage labelled = ViewPixels(box);
	// Measured with the box's own font, so the checked area fits the label whatever font is in
	// use.
	float labelWidth = Locked(fWindow, [&] { return box->StringWidth("Colours"); });
	EXPECT_GT(CountDark(labelled, BRect(6, 0, 6 + labelWidth, 12), fPanel), 15)
	        << "no label text at the top left";
	BRect inner = Locked(fWindow, [&] { return box->InnerFrame(); });
	EXPECT_GT(inner.top, 5) << "the inside should start below the label";

	Locked(fWindow, [&] { box->SetLabel(nullptr); });
	PixelImage plain = ViewPixels(box);
	// Starts at row 2 and not at 0, because without a label the top edge is drawn through here
	// again.
	EXPECT_EQ(CountDark(plain, BRect(6, 2, 6 + labelWidth, 12), fPanel), 0);
}

TEST_F(BoxStringViewTest, StringViewDrawsItsTextFromTheLeftEdgeOrAligned)
{
	BStringView* text = new BStringView(BRect(10, 20, 209, 39), "StringView", "Lexitint V1.0");
	fBackground->AddChild(text);
	ShowAndWait(fWindow);
	EXPECT_STREQ(Locked(fWindow, [&] { return text->Text(); }), "Lexitint V1.0");

	struct Case
	{
		alignment align;
		const char* name;
	};
	const Case cases[] = {
	        {B_ALIGN_LEFT, "left"}, {B_ALIGN_RIGHT, "right"}, {B_ALIGN_CENTER, "centre"}};
	float width = Locked(fWindow, [&] { return text->StringWidth("Lexitint V1.0"); });
	for (const Case& row : cases) {
		Locked(fWindow, [&] { text->SetAlignment(row.align); });
		PixelImage image = ViewPixels(text);
		// Begin outside the image on opposite sides, so that the first dark pixel sets both. With
		// no dark pixel last stays below first, which the assertion after the loops catches.
		int32 first = image.Width(), last = -1;
		for (int32 y = 0; y < image.Height(); y++) {
			for (int32 x = 0; x < image.Width(); x++) {
				if (IsDark(image.ColorAt(x, y), fPanel)) {
					first = std::min(first, x);
					last = std::max(last, x);
				}
			}
		}
		ASSERT_GE(last, first) << row.name << ": no text drawn";
		// For a text 80 pixels wide in the 200 pixel view this gives 0 on the left, 120 on the
		// right and 60 in the centre.
		float expectedFirst = row.align == B_ALIGN_LEFT    ? 0
		                      : row.align == B_ALIGN_RIGHT ? image.Width() - width
		                                                   : (image.Width() - width) / 2;
		// A few pixels are allowed because the ink of a letter does not fill its whole measured
		// width.
		EXPECT_NEAR(first, expectedFirst, 2) << row.name;
		EXPECT_NEAR(last - first + 1, width, 3) << row.name;
	}

	Locked(fWindow, [&] { text->SetText(""); });
	EXPECT_EQ(CountDark(ViewPixels(text), BRect(0, 0, 199, 19), fPanel), 0);
}

} // namespace

TEST_F(BoxStringViewTest, ABoxAddedLastLeavesTheLinesUnderItVisible)
{
	// An about panel: two lines of text, then a box over the whole panel, added last.
	BStringView* title = new BStringView(BRect(5, 15, 295, 25), "StringView", "Huewave V1.0");
	BStringView* credit = new BStringView(BRect(5, 29, 295, 43), "StringView", "by its authors");
	struct Case
	{
		const char* name;
		border_style border;
	};
	const Case cases[] = {{"fancy border", B_FANCY_BORDER}, {"plain border", B_PLAIN_BORDER}};
	fBackground->AddChild(title);
	fBackground->AddChild(credit);
	ShowAndWait(fWindow);
	// Taken before there is a box, as the measure for the pictures that follow.
	PixelImage lines = ViewPixels(fBackground);
	int32 titleInk = CountDark(lines, BRect(5, 15, 150, 25), fPanel);
	int32 creditInk = CountDark(lines, BRect(5, 29, 150, 43), fPanel);
	// Both lines must have been drawn, or equal counts of zero would prove nothing later.
	ASSERT_GT(titleInk, 20);
	ASSERT_GT(creditInk, 20);
	for (const Case& row : cases) {
		BBox* box = new BBox(Locked(fWindow, [&] { return fBackground->Bounds(); }), nullptr,
		                     B_FOLLOW_LEFT | B_FOLLOW_TOP,
		                     B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, row.border);
		Locked(fWindow, [&] { fBackground->AddChild(box); });
		PixelImage image = ViewPixels(fBackground);
		EXPECT_EQ(CountDark(image, BRect(5, 15, 150, 25), fPanel), titleInk) << row.name;
		EXPECT_EQ(CountDark(image, BRect(5, 29, 150, 43), fPanel), creditInk) << row.name;
		// The frame is drawn over them, along the edges, and the ground is the panel's.
		EXPECT_EQ(CountDark(image, BRect(0, 50, 0, 140), fPanel), 91) << row.name;
		EXPECT_EQ(image.ColorAt(200, 100), fPanel) << row.name;
		// Invalidating the box alone redraws what lies under it too.
		Locked(fWindow, [&] { box->Invalidate(); });
		// The redraw happens on the window's thread, so it must be finished before the pixels are
		// read.
		Idle(fWindow);
		EXPECT_EQ(CountDark(ViewPixels(fBackground), BRect(5, 15, 150, 25), fPanel), titleInk)
		        << row.name;
		Locked(fWindow, [&] {
			fBackground->RemoveChild(box);
			delete box;
		});
	}
}
