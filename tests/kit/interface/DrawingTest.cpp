// Drawing into bitmaps: pixel geometry with both edges included, clipping, modes and text.
#include "WindowFixture.h"

#include <interface/Font.h>

#include <gtest/gtest.h>

namespace {

// Draws into off-screen bitmaps through views and checks the result pixel by pixel. Apart from the
// last test, which looks at the geometry and ownership of bitmaps, the tests draw on a small white
// canvas and then count the pixels of a colour, look at single ones or take the box around
// everything not white. The canvas holds its bitmap's lock from construction to destruction, so
// tests draw without locking it. Rectangles include their right and bottom edges, so a width is
// one more than the difference of the coordinates.
const rgb_color WHITE = {255, 255, 255, 255};
const rgb_color BLACK = {0, 0, 0, 255};
const rgb_color RED = {255, 0, 0, 255};
const rgb_color BLUE = {0, 0, 255, 255};

// A bitmap with one view over it, cleared to white, drawn into under the bitmap's lock.
class Canvas
{
public:
	Canvas(int32 width, int32 height)
	    : fBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32, true),
	      fView(new BView(BRect(0, 0, width - 1, height - 1), "canvas", B_FOLLOW_NONE, B_WILL_DRAW))
	{
		fBitmap.Lock();
		fBitmap.AddChild(fView);
		fView->SetHighColor(WHITE);
		fView->FillRect(fView->Bounds());
		// Black stays set after the white fill, so a test draws in black unless it picks another
		// colour.
		fView->SetHighColor(BLACK);
	}
	~Canvas() { fBitmap.Unlock(); }

	BView* View() { return fView; }
	BBitmap& Bitmap() { return fBitmap; }
	rgb_color At(int32 x, int32 y) { return BitmapColor(fBitmap, x, y); }

	// Adds each comparison as 0 or 1. IntegerHeight and IntegerWidth are one less than the number
	// of rows and columns, hence the <= in both loops.
	int32 Count(rgb_color color)
	{
		int32 count = 0;
		BRect bounds = fBitmap.Bounds();
		for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
			for (int32 x = 0; x <= bounds.IntegerWidth(); x++)
				count += SameRgb(At(x, y), color);
		}
		return count;
	}

	// The smallest rectangle holding every pixel that is not white.
	BRect Ink()
	{
		// A default BRect is invalid, which here means that no ink was found yet. The first pixel
		// replaces it instead of being joined to it, and a canvas that is all white returns it as
		// it is.
		BRect ink;
		BRect bounds = fBitmap.Bounds();
		for (int32 y = 0; y <= bounds.IntegerHeight(); y++) {
			for (int32 x = 0; x <= bounds.IntegerWidth(); x++) {
				if (SameRgb(At(x, y), WHITE))
					continue;
				BRect pixel(x, y, x, y);
				ink = ink.IsValid() ? ink | pixel : pixel;
			}
		}
		return ink;
	}

private:
	BBitmap fBitmap;
	BView* fView;
};

TEST(DrawingTest, StrokeRectCoversBothEdges)
{
	Canvas canvas(40, 40);
	canvas.View()->StrokeRect(BRect(0, 0, 25, 25));
	// A 26 by 26 frame: 4 * 26 - 4 pixels, the corners once.
	EXPECT_EQ(canvas.Count(BLACK), 4 * 26 - 4);
	EXPECT_EQ(canvas.Ink(), BRect(0, 0, 25, 25));
	EXPECT_TRUE(SameRgb(canvas.At(25, 25), BLACK));
	// (13,13) lies inside the frame and (26,0) one column past it: a stroke neither fills nor
	// spills over.
	EXPECT_TRUE(SameRgb(canvas.At(13, 13), WHITE));
	EXPECT_TRUE(SameRgb(canvas.At(26, 0), WHITE));
}

TEST(DrawingTest, ShapesTouchExactlyTheirPixels)
{
	struct Case
	{
		const char* name;
		void (*draw)(BView*);
		int32 pixels;
		BRect ink;
	};
	// Counts follow from the included edges: 1 to 24 is 24 pixels a side, so 576 in all, and a
	// line from x 3 to 12 has 10. The lambdas capture nothing, which lets them convert to the
	// plain function pointer in Case.
	const Case cases[] = {
	        {"fill 1,1,24,24", [](BView* v) { v->FillRect(BRect(1, 1, 24, 24)); }, 24 * 24,
	         BRect(1, 1, 24, 24)},
	        {"single pixel rect", [](BView* v) { v->FillRect(BRect(5, 5, 5, 5)); }, 1,
	         BRect(5, 5, 5, 5)},
	        {"stroke of one row", [](BView* v) { v->StrokeRect(BRect(2, 3, 9, 3)); }, 8,
	         BRect(2, 3, 9, 3)},
	        {"horizontal line", [](BView* v) { v->StrokeLine(BPoint(3, 7), BPoint(12, 7)); }, 10,
	         BRect(3, 7, 12, 7)},
	        {"diagonal line", [](BView* v) { v->StrokeLine(BPoint(0, 0), BPoint(9, 9)); }, 10,
	         BRect(0, 0, 9, 9)},
	        {"invalid rect draws nothing", [](BView* v) { v->FillRect(BRect(5, 5, 4, 4)); }, 0,
	         BRect()},
	        {"low pattern draws the low colour",
	         [](BView* v) {
		         // The high colour is made red so that a fill with the wrong colour shows up as a
		         // count of 0 black pixels.
		         v->SetHighColor(255, 0, 0);
		         v->SetLowColor(0, 0, 0);
		         v->FillRect(BRect(0, 0, 9, 9), B_SOLID_LOW);
	         },
	         100, BRect(0, 0, 9, 9)},
	        {"clipped at the bitmap's edge", [](BView* v) { v->FillRect(BRect(-5, -5, 2, 2)); }, 9,
	         BRect(0, 0, 2, 2)},
	};
	for (const Case& row : cases) {
		// A new canvas per row keeps the colours and ink of one case out of the next.
		Canvas canvas(30, 30);
		row.draw(canvas.View());
		EXPECT_EQ(canvas.Count(BLACK), row.pixels) << row.name;
		BRect ink = canvas.Ink();
		// Two invalid rectangles match whatever their coordinates are, which the row that draws
		// nothing needs.
		EXPECT_TRUE(ink == row.ink || (!ink.IsValid() && !row.ink.IsValid()))
		        << row.name << ": ink " << ink.left << "," << ink.top << "," << ink.right << ","
		        << ink.bottom;
	}
}

TEST(DrawingTest, ChildDrawingIsClippedToItsAncestors)
{
	Canvas canvas(60, 60);
	// Parent at (10,10)-(29,29); its child sticks out to (39,39) and is scrolled-free.
	BView* parent = new BView(BRect(10, 10, 29, 29), "parent", B_FOLLOW_NONE, B_WILL_DRAW);
	// The frame is in the parent's coordinates: 10 + 5 gives 15 and 10 + 29 gives 39. Of its 25
	// columns and rows, 15 to 29 remain within the parent, 15 each way.
	BView* child = new BView(BRect(5, 5, 29, 29), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	canvas.View()->AddChild(parent);
	parent->AddChild(child);
	child->SetHighColor(RED);
	child->FillRect(child->Bounds());
	// The child starts at (15,15) in the bitmap and is cut at the parent's right and bottom.
	EXPECT_EQ(canvas.Count(RED), 15 * 15);
	EXPECT_TRUE(SameRgb(canvas.At(15, 15), RED));
	EXPECT_TRUE(SameRgb(canvas.At(29, 29), RED));
	EXPECT_TRUE(SameRgb(canvas.At(30, 30), WHITE));
	EXPECT_TRUE(SameRgb(canvas.At(14, 14), WHITE));
}

TEST(DrawingTest, DrawingModesBlendAsTheyShould)
{
	struct Case
	{
		drawing_mode mode;
		rgb_color high;
		rgb_color expected;
	};
	// All rows draw over white. Alpha 128 leaves 255 - 128 = 127 of green and blue, subtracting
	// (0,55,255) gives (255,200,0), and the minimum with 255 is the drawn colour itself. Inverting
	// ignores the high colour and turns white into black.
	const Case cases[] = {
	        {B_OP_COPY, {255, 0, 0, 255}, {255, 0, 0, 255}},
	        {B_OP_OVER, {0, 0, 255, 255}, {0, 0, 255, 255}},
	        // Half-transparent red over white.
	        {B_OP_ALPHA, {255, 0, 0, 128}, {255, 127, 127, 255}},
	        {B_OP_ALPHA, {255, 0, 0, 0}, {255, 255, 255, 255}},
	        {B_OP_INVERT, {1, 2, 3, 255}, {0, 0, 0, 255}},
	        {B_OP_SUBTRACT, {0, 55, 255, 255}, {255, 200, 0, 255}},
	        {B_OP_MIN, {100, 255, 30, 255}, {100, 255, 30, 255}},
	};
	for (const Case& row : cases) {
		Canvas canvas(4, 4);
		canvas.View()->SetDrawingMode(row.mode);
		canvas.View()->SetHighColor(row.high);
		canvas.View()->FillRect(BRect(0, 0, 3, 3));
		rgb_color found = canvas.At(2, 2);
		// Each channel may be off by one, which leaves room for rounding in the blend. Alpha is
		// not compared here.
		EXPECT_TRUE(std::abs(found.red - row.expected.red) <= 1 &&
		            std::abs(found.green - row.expected.green) <= 1 &&
		            std::abs(found.blue - row.expected.blue) <= 1)
		        << "mode " << row.mode << " high " << ColorText(row.high) << ": got "
		        << ColorText(found) << ", expected " << ColorText(row.expected);
	}
}

TEST(DrawingTest, CopyModeKeepsTheColoursAlphaInTheBitmap)
{
	Canvas canvas(4, 4);
	// The drawing mode is left at a new view's default, B_OP_COPY, so the low colour replaces the
	// white pixel, alpha included, instead of blending with it.
	canvas.View()->SetLowColor(10, 20, 30, 100);
	canvas.View()->FillRect(canvas.View()->Bounds(), B_SOLID_LOW);
	rgb_color found = canvas.At(1, 1);
	EXPECT_EQ(found.alpha, 100) << ColorText(found);
	EXPECT_TRUE(SameRgb(found, make_color(10, 20, 30))) << ColorText(found);
}

TEST(DrawingTest, BitmapsDrawWithTheirOwnAlphaInAlphaMode)
{
	// A source whose left half is opaque blue and right half blue at alpha 0.
	BBitmap source(BRect(0, 0, 3, 0), B_RGBA32, true);
	source.Lock();
	BView* sourceView = new BView(source.Bounds(), "src", B_FOLLOW_NONE, 0);
	source.AddChild(sourceView);
	sourceView->SetHighColor(0, 0, 255, 255);
	sourceView->FillRect(BRect(0, 0, 1, 0));
	// Also drawn in the default copy mode, so these pixels keep their blue next to alpha 0. The
	// B_OP_COPY row below depends on that blue being there.
	sourceView->SetHighColor(0, 0, 255, 0);
	sourceView->FillRect(BRect(2, 0, 3, 0));
	source.Unlock();

	struct Case
	{
		drawing_mode mode;
		rgb_color right;
	};
	// At alpha 0 blending leaves the white canvas as it was, while copying takes the blue over
	// regardless of alpha.
	const Case cases[] = {
	        {B_OP_ALPHA, WHITE},
	        {B_OP_COPY, BLUE},
	};
	for (const Case& row : cases) {
		Canvas canvas(4, 1);
		canvas.View()->SetDrawingMode(row.mode);
		canvas.View()->DrawBitmap(&source, BPoint(0, 0));
		EXPECT_TRUE(SameRgb(canvas.At(0, 0), BLUE)) << row.mode;
		EXPECT_TRUE(SameRgb(canvas.At(3, 0), row.right))
		        << "mode " << row.mode << ": " << ColorText(canvas.At(3, 0));
	}
}

TEST(DrawingTest, DrawBitmapScalesIntoTheDestination)
{
	BBitmap source(BRect(0, 0, 1, 1), B_RGB32, true);
	source.Lock();
	BView* view = new BView(source.Bounds(), "src", B_FOLLOW_NONE, 0);
	source.AddChild(view);
	view->SetHighColor(RED);
	// One red column on the left and a blue one on the right, each two pixels high.
	view->FillRect(BRect(0, 0, 0, 1));
	view->SetHighColor(BLUE);
	view->FillRect(BRect(1, 0, 1, 1));
	source.Unlock();

	Canvas canvas(10, 10);
	// The 2 by 2 source is stretched over 4 by 4 pixels, so a source pixel becomes a 2 by 2 block
	// and each colour fills two columns of four rows, 8 pixels.
	canvas.View()->DrawBitmap(&source, BRect(2, 2, 5, 5));
	EXPECT_EQ(canvas.Count(RED), 8);
	EXPECT_EQ(canvas.Count(BLUE), 8);
	EXPECT_TRUE(SameRgb(canvas.At(2, 2), RED));
	EXPECT_TRUE(SameRgb(canvas.At(5, 5), BLUE));
}

TEST(DrawingTest, DrawStringPutsInkOnTheBaselineFromThePen)
{
	Canvas canvas(120, 40);
	BView* view = canvas.View();
	// The low colour equals the canvas's white, so anything drawn in it does not count as ink.
	view->SetLowColor(WHITE);
	view->MovePenTo(10, 25);
	const char* text = "Hello";
	float width = view->StringWidth(text);
	view->DrawString(text);

	font_height height;
	view->GetFontHeight(&height);
	BRect ink = canvas.Ink();
	ASSERT_TRUE(ink.IsValid());
	// The ink must stay between the pen's start at x 10 and the measured width; reaching past the
	// middle shows that more than the first letters were drawn.
	EXPECT_GE(ink.left, 10);
	EXPECT_LE(ink.right, 10 + width);
	EXPECT_GT(ink.right, 10 + width / 2);
	// "Hello" has no descender: the ink ends on the baseline's row.
	EXPECT_LE(ink.bottom, 25);
	EXPECT_GE(ink.top, 25 - height.ascent);
	// Counts only nearly black pixels, with green below 64, so pale pixels at the edges of letters
	// are left out.
	int32 dark = 0;
	for (int32 y = 0; y < 40; y++) {
		for (int32 x = 0; x < 120; x++)
			dark += canvas.At(x, y).green < 64;
	}
	EXPECT_GT(dark, 20) << "the stems are drawn nearly solid";
	// The pen ends after the text.
	EXPECT_EQ(view->PenLocation(), BPoint(10 + width, 25));
}

TEST(DrawingTest, BitmapKeepsItsGeometryAndOwnsItsViews)
{
	struct Case
	{
		BRect bounds;
		color_space space;
		int32 bytesPerRow;
		int32 length;
	};
	// Four bytes per pixel and no padding: 131 columns give 524 bytes a row, and 26 rows give
	// 13624. Bounds that start at (10,10) change nothing, as 10 columns by 5 rows still make 200
	// bytes.
	const Case cases[] = {
	        {BRect(0, 0, 130, 25), B_RGB32, 131 * 4, 131 * 4 * 26},
	        {BRect(0, 0, 0, 0), B_RGBA32, 4, 4},
	        {BRect(10, 10, 19, 14), B_RGB32, 40, 200},
	};
	for (const Case& row : cases) {
		BBitmap bitmap(row.bounds, row.space);
		EXPECT_EQ(bitmap.InitCheck(), B_OK);
		EXPECT_EQ(bitmap.BytesPerRow(), row.bytesPerRow);
		EXPECT_EQ(bitmap.BitsLength(), row.length);
		EXPECT_EQ(bitmap.Bounds(), row.bounds);
		EXPECT_EQ(bitmap.ColorSpace(), row.space);
	}
	// The right edge lies left of the left one, so there is no size to allocate and Bits must
	// return null.
	BBitmap invalid(BRect(0, 0, -1, -1), B_RGB32);
	EXPECT_NE(invalid.InitCheck(), B_OK);
	EXPECT_EQ(invalid.Bits(), nullptr);

	// Has to be static for the local struct below to use it. A static keeps its value if the test
	// is repeated, hence the reset.
	static int32 sDeleted;
	sDeleted = 0;
	struct Counted : BView
	{
		Counted() : BView(BRect(0, 0, 9, 9), "_bmv", B_FOLLOW_NONE, B_WILL_DRAW) {}
		~Counted() override { sDeleted++; }
	};
	{
		BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
		bitmap.Lock();
		Counted* view = new Counted;
		view->AddChild(new Counted);
		bitmap.AddChild(view);
		// Both views carry this name, and the outer one is found. The inner one is its child, so
		// the bitmap counts a single child.
		EXPECT_EQ(bitmap.FindView("_bmv"), view);
		EXPECT_EQ(bitmap.CountChildren(), 1);
		// A view at the top of a bitmap has neither a window nor a parent view.
		EXPECT_EQ(view->Window(), nullptr);
		EXPECT_EQ(view->Parent(), nullptr);
		EXPECT_TRUE(bitmap.IsLocked());
		bitmap.Unlock();
	}
	// The end of the block destroyed the bitmap, which deleted the outer view and with it the
	// inner one.
	EXPECT_EQ(sDeleted, 2);
}

} // namespace
