// The colour swatch in real windows: its drawing, its drag out and the drops it takes.
#include "DragView.h"
#include "DropViews.h"

#include <app/AppDefs.h>
#include <interface/Bitmap.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Two swatches one pixel apart, A above B, and a third further down; a window that drags
// given messages and one that records drops.
class SwatchTest : public ::testing::Test
{
protected:
	// Views are added while the windows are still unshown, so no lock is needed yet. A failed
	// assertion here skips the test body, but TearDown still runs.
	void SetUp() override
	{
		// The frames of both windows matter to the mouse tests: this one ends at x = 299 and the
		// other starts at x = 400, so neither covers a point that the other is pressed or released
		// at.
		fWindow = new BWindow(BRect(100, 100, 299, 249), "Swatches", B_TITLED_WINDOW, 0);
		// BRect edges are inclusive, so 10 to 140 and 10 to 35 give a view of 131 by 26 pixels.
		// The next swatch starts at row 36, directly below this one's last row, 35; the one-pixel
		// drag test depends on that.
		fUpper = new DragView(BRect(10, 10, 140, 35), "Upper");
		fLower = new DragView(BRect(10, 36, 140, 61), "Lower");
		fThird = new DragView(BRect(10, 80, 140, 105), "Text Color");
		fWindow->AddChild(fUpper);
		fWindow->AddChild(fLower);
		fWindow->AddChild(fThird);

		fOthers = new BWindow(BRect(400, 100, 599, 249), "Others", B_TITLED_WINDOW, 0);
		fSource = new DropSource(BRect(10, 10, 60, 40));
		fRecorder = new DropRecorder(BRect(10, 60, 160, 120));
		fOthers->AddChild(fSource);
		fOthers->AddChild(fRecorder);

		// From here on each window runs its own thread, so views are touched under the window's
		// lock. Waiting for both to go idle lets the first drawing finish before a test sends
		// input.
		fWindow->Show();
		fOthers->Show();
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(fOthers), B_OK);
	}

	void TearDown() override
	{
		// Quit must be called with the window locked and deletes the window together with its
		// views, so there is no Unlock afterwards and the view pointers are dead from then on.
		for (BWindow* window : {fWindow, fOthers}) {
			if (window->Lock())
				window->Quit();
		}
	}

	// An assertion that fails inside a helper returns from the helper only; the calling test
	// records the failure and runs on.
	void WaitIdle()
	{
		ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(fOthers), B_OK);
	}

	void SetColor(DragView* swatch, rgb_color color)
	{
		// The swatch belongs to a running window, so the change is made under that window's lock.
		// The redraw may still be pending on return; a test that reads pixels has to wait for idle
		// first.
		fWindow->Lock();
		swatch->SetColor(color);
		fWindow->Unlock();
	}

	rgb_color ColorOf(DragView* swatch)
	{
		// The colour is copied out while the lock is held, so the caller compares a value that
		// later drops can't alter.
		fWindow->Lock();
		rgb_color color = swatch->GetColor();
		fWindow->Unlock();
		return color;
	}

	// Drags from one view's point to another's and waits until both windows are done: the
	// source's window first, since the drop is posted when it handles the release.
	void DragBetween(BView* from, BPoint fromPoint, BView* to, BPoint toPoint)
	{
		// View points are turned into screen points here, so callers can give positions in each
		// view's own coordinates whatever window it is in.
		TestDriver::Drag(TestDriver::ScreenPoint(from, fromPoint),
		                 TestDriver::ScreenPoint(to, toPoint), 6);
		ASSERT_EQ(TestDriver::WaitIdle(from->Window()), B_OK);
		ASSERT_EQ(TestDriver::WaitIdle(to->Window()), B_OK);
	}

	// Drops a message on a swatch from the stand-in application.
	void DropOn(DragView* swatch, const BMessage& message)
	{
		// The message has to be in place before the press, because the drag that follows is what
		// carries it. The release point (12, 12) is the middle of the swatch's colour square.
		fSource->SetMessage(message);
		DragBetween(fSource, BPoint(20, 15), swatch, BPoint(12, 12));
	}

	// The windows own the views attached to them; these pointers are only for access and are never
	// deleted by the fixture itself.
	BWindow* fWindow;
	BWindow* fOthers;
	DragView* fUpper;
	DragView* fLower;
	DragView* fThird;
	DropSource* fSource;
	DropRecorder* fRecorder;
};

// Values from 0 to 255 give two digits and everything else gives XX. For example 171 is 10 * 16 +
// 11, hence AB. The rows 256 and -1 sit just outside the range, and their low bytes, 00 and FF,
// would look like valid digits if the value were merely cut down to a byte.
TEST(IntToHexTest, WritesTwoUpperCaseDigitsOrXX)
{
	struct Case
	{
		int value;
		const char* expected;
	};
	const Case cases[] = {
	        {0, "00"},   {1, "01"},   {10, "0A"},  {15, "0F"},   {16, "10"}, {171, "AB"},
	        {205, "CD"}, {255, "FF"}, {256, "XX"}, {4096, "XX"}, {-1, "XX"},
	};
	// This swatch is never attached to a window, so the conversion is tested without any lock or
	// message loop.
	DragView swatch(BRect(0, 0, 130, 25), "Hex");
	for (const Case& row : cases) {
		BString result = swatch.IntToHex(row.value);
		EXPECT_STREQ(result.String(), row.expected) << "IntToHex(" << row.value << ")";
	}
}

TEST_F(SwatchTest, ADragCarriesTheColourInFourFieldsInOrder)
{
	struct Case
	{
		rgb_color color;
		const char* text;
	};
	// Black shows that leading zeros are kept, and the last row gives each channel a different
	// value, so swapped channels would show: 16, 171, 205 become 10, AB, CD.
	const Case cases[] = {
	        {{255, 0, 0, 255}, "#FF0000"},
	        {{0, 0, 0, 255}, "#000000"},
	        {{16, 171, 205, 255}, "#10ABCD"},
	};
	for (const Case& row : cases) {
		SetColor(fUpper, row.color);
		// The recorder keeps what it was given, so drops of the previous row are cleared before
		// the count of exactly one is checked.
		fRecorder->Forget();
		DragBetween(fUpper, BPoint(12, 12), fRecorder, BPoint(30, 30));
		// The pointers found further down lead into this message's data, so the vector has to stay
		// alive until the end of the row.
		std::vector<BMessage> drops = fRecorder->Drops();
		ASSERT_EQ(drops.size(), 1u) << row.text;
		const BMessage& drop = drops[0];
		EXPECT_EQ(drop.what, uint32(B_PASTE)) << row.text;

		struct Field
		{
			const char* name;
			type_code type;
			int32 count;
		};
		// Fields are compared by index, so their order counts as well as their content. The two
		// actions share one name, which is why five values make only four names.
		const Field fields[] = {
		        {"RGBColor", B_RGB_COLOR_TYPE, 1},
		        {"text/plain", B_MIME_TYPE, 1},
		        {"be:types", B_STRING_TYPE, 1},
		        {"be:actions", B_INT32_TYPE, 2},
		};
		// B_ANY_TYPE counts names of every type, so an extra field of an unexpected type fails
		// here instead of passing unnoticed.
		ASSERT_EQ(drop.CountNames(B_ANY_TYPE), 4) << row.text;
		for (int32 index = 0; index < 4; index++) {
			const char* name = nullptr;
			type_code type = 0;
			int32 count = 0;
			ASSERT_EQ(drop.GetInfo(B_ANY_TYPE, index, &name, &type, &count), B_OK);
			EXPECT_STREQ(name, fields[index].name) << row.text << ", field " << index;
			EXPECT_EQ(type, fields[index].type) << row.text << ", field " << name;
			EXPECT_EQ(count, fields[index].count) << row.text << ", field " << name;
		}

		const void* data;
		ssize_t size;
		ASSERT_EQ(drop.FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size), B_OK);
		// The size is asserted first because the comparison below reads four bytes: red, green,
		// blue and alpha.
		ASSERT_EQ(size, 4);
		EXPECT_EQ(memcmp(data, &row.color, 4), 0) << row.text;
		ASSERT_EQ(drop.FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
		// The string is built from the reported size, not up to a zero, so a terminator sent along
		// would make it eight characters long and fail the comparison.
		EXPECT_EQ(std::string(static_cast<const char*>(data), size), row.text)
		        << "seven bytes, no terminating zero";
		const char* types = nullptr;
		EXPECT_EQ(drop.FindString("be:types", &types), B_OK);
		EXPECT_STREQ(types, "text/plain");
		// Zeroed so that a failed lookup compares a known value instead of reading uninitialised
		// memory.
		int32 actions[2] = {};
		EXPECT_EQ(drop.FindInt32("be:actions", 0, &actions[0]), B_OK);
		EXPECT_EQ(drop.FindInt32("be:actions", 1, &actions[1]), B_OK);
		EXPECT_EQ(actions[0], int32(B_COPY_TARGET));
		EXPECT_EQ(actions[1], int32(B_TRASH_TARGET));
		EXPECT_EQ(ColorOf(fUpper), row.color) << "dragging out leaves the swatch's colour";
	}
}

TEST_F(SwatchTest, APressAndReleaseWithoutMovementSendsNothing)
{
	// The two swatches get different colours, so a stray drop from one onto the other would be
	// visible at the end.
	SetColor(fUpper, make_color(1, 2, 3));
	SetColor(fLower, make_color(9, 9, 9));
	// The counter may already hold drags of earlier tests, so only its difference from this
	// starting value is meaningful.
	const int64 dragsBefore = TestDriver::CountDragsStarted();
	TestDriver::Click(TestDriver::ScreenPoint(fUpper, BPoint(12, 12)));
	WaitIdle();
	// A drag started by the press alone would drop back on the swatch with its own colour,
	// so the drag itself is watched for.
	EXPECT_EQ(TestDriver::CountDragsStarted(), dragsBefore) << "a click started a drag";
	// Released on the swatch, and then a move onto the recorder: no drag is left going.
	TestDriver::MoveMouse(TestDriver::ScreenPoint(fRecorder, BPoint(30, 30)));
	// Releasing the button over the recorder would deliver a drag that was still going, and the
	// recorder would then hold a drop.
	TestDriver::Click(TestDriver::ScreenPoint(fRecorder, BPoint(30, 30)));
	WaitIdle();
	EXPECT_EQ(TestDriver::CountDragsStarted(), dragsBefore);
	EXPECT_TRUE(fRecorder->Drops().empty());
	EXPECT_EQ(ColorOf(fLower), make_color(9, 9, 9));
	EXPECT_EQ(ColorOf(fUpper), make_color(1, 2, 3));
}

TEST_F(SwatchTest, TheSlightestMovementWithTheButtonHeldStartsADrag)
{
	// The lower swatch starts black, so it can only end with this colour if the drop reached it.
	SetColor(fUpper, make_color(16, 171, 205));
	SetColor(fLower, make_color(0, 0, 0));
	// The upper swatch's last row lies one pixel above the lower swatch's first: a move of
	// one pixel, released there, drops on the lower one.
	BPoint press = TestDriver::ScreenPoint(fUpper, BPoint(12, 25));
	// The steps are sent one by one instead of through DragBetween, so that exactly one move of
	// one pixel happens with the button down. The press is at row 25 of the upper swatch, window
	// row 35; one pixel further is row 36, the lower swatch's row 0.
	TestDriver::MoveMouse(press);
	TestDriver::PressButtons();
	TestDriver::MoveMouse(press + BPoint(0, 1));
	TestDriver::ReleaseButtons();
	WaitIdle();
	EXPECT_EQ(ColorOf(fLower), make_color(16, 171, 205));
}

// A drop is taken only when the message is B_PASTE and has RGBColor with the colour type. Each
// rejected row breaks one of these conditions, and each carries something that would be noticed if
// it were taken.
TEST_F(SwatchTest, DropsChangeTheColourOnlyInTheSwatchesForm)
{
	const rgb_color start = make_color(50, 60, 70);
	struct Case
	{
		const char* name;
		BMessage message;
		rgb_color expected;
	};
	// AddData copies the bytes, so passing the address of the lambda's own parameter is fine. The
	// type code is a parameter so that the same four bytes can be sent under a wrong type.
	auto colorMessage = [](uint32 what, type_code type, rgb_color color) {
		BMessage message(what);
		message.AddData("RGBColor", type, &color, sizeof(color));
		return message;
	};
	BMessage textOnly(B_PASTE);
	// The same form of text that a swatch sends itself: seven bytes without a terminator. Red
	// differs from the start colour, so reading the colour from the text would show.
	textOnly.AddData("text/plain", B_MIME_TYPE, "#FF0000", 7);
	const Case cases[] = {
	        {"a colour with alpha 0 keeps it",
	         colorMessage(B_PASTE, B_RGB_COLOR_TYPE, {1, 2, 3, 0}),
	         {1, 2, 3, 0}},
	        {"a colour with alpha 128",
	         colorMessage(B_PASTE, B_RGB_COLOR_TYPE, {200, 100, 0, 128}),
	         {200, 100, 0, 128}},
	        {"only text/plain", textOnly, start},
	        {"another what-code", colorMessage('DATA', B_RGB_COLOR_TYPE, {1, 2, 3, 255}), start},
	        {"RGBColor of another type", colorMessage(B_PASTE, B_RAW_TYPE, {1, 2, 3, 255}), start},
	        {"no fields at all", BMessage(B_PASTE), start},
	};
	for (const Case& row : cases) {
		// Every row starts from the same opaque colour. Without this the alpha 128 accepted in the
		// second row would remain and the rejected rows would compare against the wrong value.
		SetColor(fThird, start);
		DropOn(fThird, row.message);
		EXPECT_EQ(ColorOf(fThird), row.expected)
		        << row.name << ": came " << ColorText(ColorOf(fThird)) << ", expected "
		        << ColorText(row.expected);
	}
}

// The colour makes two hops, source to upper and upper to third, and is then caught by the
// recorder, so the alpha is checked both in the swatches and in the message they send.
TEST_F(SwatchTest, ADroppedColourTravelsOnWithItsAlphaUntilSetColor)
{
	rgb_color clear = {10, 20, 30, 0};
	BMessage message(B_PASTE);
	message.AddData("RGBColor", B_RGB_COLOR_TYPE, &clear, sizeof(clear));
	DropOn(fUpper, message);
	// Asserted, not merely expected, because the later hops say nothing about alpha if the first
	// drop was not taken.
	ASSERT_EQ(ColorOf(fUpper), clear);

	DragBetween(fUpper, BPoint(12, 12), fThird, BPoint(12, 12));
	EXPECT_EQ(ColorOf(fThird), clear) << "swatch to swatch keeps the alpha";

	fRecorder->Forget();
	DragBetween(fThird, BPoint(12, 12), fRecorder, BPoint(30, 30));
	std::vector<BMessage> drops = fRecorder->Drops();
	ASSERT_EQ(drops.size(), 1u);
	const void* data;
	ssize_t size;
	ASSERT_EQ(drops[0].FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size), B_OK);
	EXPECT_EQ(static_cast<const rgb_color*>(data)->alpha, 0);

	// The same value that a drop left at alpha 0 is now passed to SetColor, which shows that the
	// two ways of setting a colour treat alpha differently.
	SetColor(fThird, clear);
	EXPECT_EQ(ColorOf(fThird), make_color(10, 20, 30, 255)) << "SetColor makes it opaque";
}

TEST_F(SwatchTest, DroppingASwatchOnItselfKeepsItsColour)
{
	SetColor(fUpper, make_color(77, 88, 99));
	// The drag starts in the square and ends in the label area of the same view, so it moves far
	// enough to be a real drag and the swatch receives its own message.
	DragBetween(fUpper, BPoint(12, 12), fUpper, BPoint(100, 20));
	EXPECT_EQ(ColorOf(fUpper), make_color(77, 88, 99));
}

TEST_F(SwatchTest, DrawsAFramedSquareAndTheLabelOnItsBaseline)
{
	SetColor(fThird, make_color(16, 171, 205));
	PixelImage image;
	// The redraw caused by SetColor has to be finished before the pixels are read, or the previous
	// colour would be seen.
	ASSERT_EQ(TestDriver::WaitIdle(fWindow), B_OK);
	ASSERT_EQ(TestDriver::ReadViewPixels(fThird, &image), B_OK);
	// The sizes are asserted so that the probes below, up to (130, 25), stay inside the image.
	ASSERT_EQ(image.Width(), 131);
	ASSERT_EQ(image.Height(), 26);

	const rgb_color black = make_color(0, 0, 0);
	const rgb_color fill = make_color(16, 171, 205);
	const rgb_color grey = make_color(216, 216, 216);
	struct Probe
	{
		int32 x;
		int32 y;
		rgb_color expected;
		const char* where;
	};
	// The square's frame lies on columns and rows 0 and 25, which leaves 1 to 24 for the fill.
	// Column 26 is the first one outside, and the label's pen starts at 29.
	const Probe probes[] = {
	        {0, 0, black, "frame, top left"},     {25, 0, black, "frame, top right"},
	        {0, 25, black, "frame, bottom left"}, {25, 25, black, "frame, bottom right"},
	        {12, 0, black, "frame, top"},         {12, 25, black, "frame, bottom"},
	        {1, 1, fill, "fill, first pixel"},    {24, 24, fill, "fill, last pixel"},
	        {12, 12, fill, "fill, middle"},       {26, 12, grey, "right of the frame"},
	        {28, 3, grey, "before the label"},    {130, 25, grey, "the bounds' corner"},
	};
	for (const Probe& probe : probes) {
		rgb_color color = image.ColorAt(probe.x, probe.y);
		// Only red, green and blue are compared; the alpha of pixels read from a view is not part
		// of this test.
		EXPECT_TRUE(color.red == probe.expected.red && color.green == probe.expected.green &&
		            color.blue == probe.expected.blue)
		        << probe.where << " (" << probe.x << "," << probe.y << "): came "
		        << ColorText(color) << ", expected " << ColorText(probe.expected);
	}

	// The label is the kit's own text drawn with the pen at (29, 19): the same drawing in a
	// bitmap of the same grey gives the same pixels right of the square.
	BBitmap reference(BRect(0, 0, 130, 25), B_RGB32, true);
	// The bitmap was created to accept views, and it owns this one once it is added, so the view
	// is deleted with the bitmap.
	BView* view = new BView(reference.Bounds(), "reference", B_FOLLOW_NONE, B_WILL_DRAW);
	ASSERT_TRUE(reference.Lock());
	reference.AddChild(view);
	// FillRect paints with the high colour, so grey is set for the background first and black for
	// the text afterwards. The low colour is grey too, because smoothed glyph edges are mixed with
	// it.
	view->SetHighColor(grey);
	view->FillRect(view->Bounds());
	view->SetHighColor(black);
	view->SetLowColor(grey);
	view->MovePenTo(29, 19);
	view->DrawString("Text Color");
	// Drawing commands are queued; Sync waits until they have been carried out, and only then do
	// the bitmap's bits hold the text.
	view->Sync();
	reference.Unlock();
	int32 ink = 0;
	int32 differing = 0;
	for (int32 y = 0; y < 26; y++) {
		// The row address uses BytesPerRow and not width times four, since rows may be padded.
		const uint8* row =
		        static_cast<const uint8*>(reference.Bits()) + y * reference.BytesPerRow();
		for (int32 x = 26; x < 131; x++) {
			// B_RGB32 stores each pixel as blue, green, red, alpha, so red is at offset 2 and blue
			// at 0.
			rgb_color expected = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255};
			rgb_color color = image.ColorAt(x, y);
			// Counts dark pixels; 150 lies between the black text at 0 and the grey at 216.
			// Without this count, two empty label areas would match each other and the test would
			// pass.
			ink += expected.red < 150;
			differing += !(color.red == expected.red && color.green == expected.green &&
			               color.blue == expected.blue);
		}
	}
	EXPECT_GT(ink, 20) << "the reference holds the label's ink";
	EXPECT_EQ(differing, 0) << "pixels of the label area unlike the reference";
}

TEST_F(SwatchTest, TheDragImageIsABlackFrameAroundTheColourAtAlpha100)
{
	SetColor(fUpper, make_color(200, 10, 60));
	BBitmap bitmap(BRect(0, 0, 130, 25), B_RGB32, true);
	BView* view = new BView(bitmap.Bounds(), "_bmv", B_FOLLOW_NONE, B_WILL_DRAW);
	ASSERT_TRUE(bitmap.Lock());
	bitmap.AddChild(view);
	// Two locks are held: the bitmap's for the view being drawn into and the window's for the
	// swatch that does the drawing.
	fWindow->Lock();
	fUpper->make_image(view);
	fWindow->Unlock();
	view->Sync();
	bitmap.Unlock();

	// Unlike the label comparison, this keeps the fourth byte, because the alpha of the drag image
	// is what is being tested.
	auto pixel = [&](int32 x, int32 y) {
		const uint8* row = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow();
		return rgb_color{row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]};
	};
	const rgb_color frame = make_color(0, 0, 0, 255);
	const rgb_color inside = make_color(200, 10, 60, 100);
	struct Probe
	{
		int32 x;
		int32 y;
		rgb_color expected;
	};
	// The frame runs round the whole 131 by 26 image and not just round the square, so (65, 0) and
	// (130, 0) are black while both (12, 12) and (100, 12) show the translucent colour.
	const Probe probes[] = {
	        {0, 0, frame},    {130, 0, frame},   {0, 25, frame},   {130, 25, frame},
	        {65, 0, frame},   {65, 25, frame},   {1, 1, inside},   {129, 24, inside},
	        {12, 12, inside}, {100, 12, inside}, {129, 1, inside}, {1, 24, inside},
	};
	for (const Probe& probe : probes) {
		rgb_color color = pixel(probe.x, probe.y);
		EXPECT_EQ(color, probe.expected)
		        << "(" << probe.x << "," << probe.y << "): came " << ColorText(color)
		        << ", expected " << ColorText(probe.expected);
	}
}

TEST_F(SwatchTest, ARealDragCarriesTheWholeSwatchsImageInAlphaModeAtThePressPoint)
{
	SetColor(fUpper, make_color(200, 10, 60));
	const rgb_color frame = make_color(0, 0, 0, 255);
	const rgb_color inside = make_color(200, 10, 60, 100);
	struct Case
	{
		const char* name;
		BPoint press;
	};
	// Three separate press points make sure the offset follows the press and is not a fixed value.
	const Case cases[] = {
	        {"pressed in the square", BPoint(12, 12)},
	        {"pressed on the label", BPoint(100, 20)},
	        {"pressed on the corner", BPoint(0, 0)},
	};
	for (const Case& row : cases) {
		const int64 dragsBefore = TestDriver::CountDragsStarted();
		fRecorder->Forget();
		DragBetween(fUpper, row.press, fRecorder, BPoint(30, 30));
		// A drag consists of several moves with the button down; the count may rise by one only,
		// so later moves must not start another. It also proves that the record read below belongs
		// to this row.
		ASSERT_EQ(TestDriver::CountDragsStarted(), dragsBefore + 1) << row.name;
		ASSERT_EQ(fRecorder->Drops().size(), 1u) << row.name;

		DragRecord drag;
		ASSERT_EQ(TestDriver::ReadLastDrag(&drag), B_OK) << row.name;
		EXPECT_EQ(drag.mode, B_OP_ALPHA) << row.name;
		// The offset is the pointer's place within the image. For a press at (100, 20) the image
		// begins 100 pixels left of the pointer and 20 above it, exactly over the swatch.
		EXPECT_EQ(drag.offset, row.press) << row.name << ": the image starts over the swatch";
		ASSERT_EQ(drag.image.Width(), 131) << row.name << ": as wide as the swatch";
		ASSERT_EQ(drag.image.Height(), 26) << row.name;
		struct Probe
		{
			int32 x;
			int32 y;
			rgb_color expected;
			const char* where;
		};
		// Column 25 is black in the swatch's own drawing but translucent colour here, which tells
		// the drag image apart from a copy of the swatch's pixels.
		const Probe probes[] = {
		        {0, 0, frame, "frame, top left"},
		        {130, 25, frame, "frame, bottom right"},
		        {65, 0, frame, "frame, top, above the label"},
		        {12, 12, inside, "the square"},
		        {25, 12, inside, "where the square's frame is drawn on the swatch"},
		        {100, 12, inside, "the label area"},
		        {129, 24, inside, "last pixel inside"},
		};
		for (const Probe& probe : probes) {
			rgb_color color = drag.image.ColorAt(probe.x, probe.y);
			EXPECT_EQ(color, probe.expected)
			        << row.name << ", " << probe.where << " (" << probe.x << "," << probe.y
			        << "): came " << ColorText(color) << ", expected " << ColorText(probe.expected);
		}
	}
}

} // namespace
