// The colour control: packed values, its drawn cells and ramps, and messages on user changes.
#include "ControlsFixture.h"

#include <interface/ColorControl.h>

namespace {

// The colour control is checked first without a window, for how it packs its value and lays out
// its cells and ramps, and then in a shown window with real clicks, drags and drawn pixels. The
// window records each change message, and SentColors turns the recorded values back into colours.
// It decodes the whole log each time, so tests compare totals to show that an action sent nothing.
const uint32 COLOR_CHANGED = 'COLO';

TEST(ColorControlValue, PacksRedGreenBlueWithoutAlpha)
{
	BColorControl control(BPoint(0, 0), B_CELLS_32x8, 4, "control", nullptr);
	struct Case
	{
		rgb_color color;
		uint32 packed;
	};
	// Red takes the top byte, then green, then blue, and the low byte is zero. So 0x12, 0x34, 0x56
	// with alpha 0x78 packs to 0x12345600, and the alpha is lost.
	const Case cases[] = {
	        {{255, 0, 0, 0}, 0xff000000},
	        {{0, 0, 255, 0}, 0x0000ff00},
	        {{0x12, 0x34, 0x56, 0x78}, 0x12345600},
	        {{255, 255, 255, 255}, 0xffffff00},
	        {{0, 0, 0, 255}, 0},
	};
	for (const Case& row : cases) {
		control.SetValue(row.color);
		// Value() is signed and a red of 128 or more sets its sign bit, so the comparison is made
		// unsigned.
		EXPECT_EQ((uint32)control.Value(), row.packed) << ColorText(row.color);
		rgb_color back = control.ValueAsColor();
		EXPECT_TRUE(SameRgb(back, row.color))
		        << ColorText(row.color) << " came back as " << ColorText(back);
		// Alpha reads back as 255 whatever was put in, 0 and 0x78 included.
		EXPECT_EQ(back.alpha, 255);

		// The packed form set directly gives the same colour; the low byte is not a colour.
		control.SetValue((int32)(row.packed | 0x7f));
		EXPECT_TRUE(SameRgb(control.ValueAsColor(), row.color)) << ColorText(row.color);
		// The stored value has its low byte cleared: 0x1234567f set directly reads back as
		// 0x12345600.
		EXPECT_EQ((uint32)control.Value(), row.packed);
	}
}

TEST(ColorControlLayout, EveryLayoutHoldsItsCellsAndRampsInItsFrame)
{
	struct Case
	{
		color_control_layout layout;
		int32 columns;
		float cellSize;
	};
	const Case cases[] = {
	        {B_CELLS_4x64, 4, 3},  {B_CELLS_8x32, 8, 4},  {B_CELLS_16x16, 16, 5},
	        {B_CELLS_32x8, 32, 4}, {B_CELLS_64x4, 64, 2},
	};
	for (const Case& row : cases) {
		BColorControl control(BPoint(5, 5), row.layout, row.cellSize, "control", nullptr);
		BRect bounds = control.Bounds();
		EXPECT_EQ(control.Frame().LeftTop(), BPoint(5, 5));
		int32 rows = BColorControl::CELL_COUNT / row.columns;
		BRect last = control.CellFrame(BColorControl::CELL_COUNT - 1);
		// BRect edges are inclusive, hence the minus one. With 32 columns of 4 pixels the last
		// cell ends at right = 127, and its 8 rows end at bottom = 31.
		EXPECT_EQ(last.right, row.columns * row.cellSize - 1) << row.columns;
		EXPECT_EQ(last.bottom, rows * row.cellSize - 1) << row.columns;
		EXPECT_EQ(control.CellFrame(row.columns).top, row.cellSize)
		        << "cell " << row.columns << " should start the second row";
		for (int32 component = 0; component < 3; component++) {
			BRect ramp = control.RampFrame(component);
			EXPECT_TRUE(bounds.Contains(ramp)) << row.columns << " ramp " << component;
			EXPECT_FALSE(ramp.Intersects(last)) << row.columns << " ramp " << component;
		}
		float width, height;
		control.GetPreferredSize(&width, &height);
		// The constructor takes only a position, so the control must have sized itself to its
		// preferred size.
		EXPECT_EQ(bounds.Width(), width);
		EXPECT_EQ(bounds.Height(), height);
	}

	// The picker's layout: 32 by 8 cells of 4 pixels fits its 280 by 100 window above its
	// buttons at y = 70.
	BColorControl picker(BPoint(5, 5), B_CELLS_32x8, 4, nullptr, nullptr, true);
	EXPECT_LT(picker.Frame().bottom, 70);
	EXPECT_LT(picker.Frame().right, 280);
}

class ColorControlTest : public ControlsTest
{
protected:
	void SetUp() override
	{
		ControlsTest::SetUp();
		fWindow = MakeWindow(BRect(100, 100, 379, 199), "Picker");
		fControl = new BColorControl(BPoint(5, 5), B_CELLS_32x8, 4, nullptr,
		                             new BMessage(COLOR_CHANGED), true);
		fWindow->AddChild(fControl);
	}

	// Waits for the window first, so that changes from input already delivered are in the log. The
	// result covers every message since the window was made, in order, and any message with
	// another code fails the test.
	std::vector<rgb_color> SentColors()
	{
		Idle(fWindow);
		std::vector<rgb_color> colors;
		for (const BMessage& message : fWindow->log.Messages()) {
			EXPECT_EQ(message.what, COLOR_CHANGED) << WhatText(message.what);
			int32 value = 0;
			EXPECT_EQ(message.FindInt32("be:value", &value), B_OK);
			colors.push_back(BColorControl::UnpackColor(value));
		}
		return colors;
	}
	BPoint Screen(BPoint controlPoint) { return TestDriver::ScreenPoint(fControl, controlPoint); }
	// Cut to whole pixels so that the click lands on a real one: a cell from 0 to 3 has its middle
	// at 1.5 and is clicked at 1.
	BPoint Centre(BRect rect)
	{
		return BPoint((float)(int32)((rect.left + rect.right) / 2),
		              (float)(int32)((rect.top + rect.bottom) / 2));
	}

	RecordingWindow* fWindow = nullptr;
	BColorControl* fControl = nullptr;
};

TEST_F(ColorControlTest, SetValueSendsNothingAndClicksOnCellsSendTheirColour)
{
	ShowAndWait(fWindow);
	// Setting the value from code is not a user change, so the log must still be empty afterwards.
	Locked(fWindow, [&] { fControl->SetValue(BColorControl::PackColor(make_color(255, 0, 0))); });
	EXPECT_TRUE(SentColors().empty());

	// Cell 0 comes last on purpose: the control then holds its colour, which the repeated click at
	// the end of the test relies on.
	const int32 cells[] = {5, 100, 255, 0};
	std::vector<rgb_color> expected;
	for (int32 cell : cells) {
		BRect frame = Locked(fWindow, [&] { return fControl->CellFrame(cell); });
		TestDriver::Click(Screen(Centre(frame)));
		expected.push_back(BColorControl::CellColor(cell));
	}
	std::vector<rgb_color> sent = SentColors();
	// An assertion that stops the test, because the loop below indexes both vectors by the same
	// position.
	ASSERT_EQ(sent.size(), expected.size());
	for (size_t index = 0; index < sent.size(); index++) {
		EXPECT_TRUE(SameRgb(sent[index], expected[index]))
		        << "click " << index << ": " << ColorText(sent[index]) << " expected "
		        << ColorText(expected[index]);
	}
	EXPECT_TRUE(
	        SameRgb(Locked(fWindow, [&] { return fControl->ValueAsColor(); }), expected.back()));

	// A click on the colour it already holds changes nothing and sends nothing.
	TestDriver::Click(Screen(Centre(Locked(fWindow, [&] { return fControl->CellFrame(0); }))));
	EXPECT_EQ(SentColors().size(), expected.size());
}

TEST_F(ColorControlTest, DraggingAlongARampSendsEveryStep)
{
	ShowAndWait(fWindow);
	// Green and blue get distinct values that are not zero, so a drag on the red ramp that
	// disturbed or swapped them would show.
	Locked(fWindow, [&] { fControl->SetValue(make_color(0, 40, 80)); });
	BRect red = Locked(fWindow, [&] { return fControl->RampFrame(0); });
	float y = (float)(int32)((red.top + red.bottom) / 2);
	TestDriver::Drag(Screen(BPoint(red.left, y)), Screen(BPoint(red.right, y)), 8);
	std::vector<rgb_color> sent = SentColors();
	ASSERT_GE(sent.size(), 5u) << "a drag across the ramp sent too few changes";
	for (size_t index = 0; index < sent.size(); index++) {
		EXPECT_EQ(sent[index].green, 40) << index;
		EXPECT_EQ(sent[index].blue, 80) << index;
		if (index > 0) {
			// Strictly greater, so no red value may be sent twice in a row, even if two pointer
			// steps give the same one.
			EXPECT_GT(sent[index].red, sent[index - 1].red) << "step " << index;
		}
	}
	EXPECT_EQ(sent.back().red, 255);

	// Dragging on past the end keeps the end value, which is no change: nothing is sent.
	size_t count = sent.size();
	// The drag starts on the last column, where red is already 255, and leaves the ramp to the
	// right and downwards. Neither the press nor the moves may send anything.
	TestDriver::Drag(Screen(BPoint(red.right, y)), Screen(BPoint(red.right + 40, y + 30)), 4);
	EXPECT_EQ(SentColors().size(), count);
	EXPECT_EQ(Locked(fWindow, [&] { return fControl->ValueAsColor().red; }), 255);
}

TEST_F(ColorControlTest, DrawsEachCellInItsColourAndTheRampsBelow)
{
	ShowAndWait(fWindow);
	Locked(fWindow, [&] { fControl->SetValue(make_color(1, 2, 3)); });
	PixelImage image = ViewPixels(fControl);
	ASSERT_FALSE(image.IsEmpty());
	const int32 cells[] = {0, 1, 42, 215, 216, 255};
	for (int32 cell : cells) {
		BRect frame = Locked(fWindow, [&] { return fControl->CellFrame(cell); });
		rgb_color expected = BColorControl::CellColor(cell);
		// A cell is 4 by 4 pixels, so 16 matches mean that its colour fills it completely, with no
		// grid line or outline inside.
		EXPECT_EQ(image.CountColor(expected, frame), 16)
		        << "cell " << cell << " " << ColorText(expected);
	}
	for (int32 component = 0; component < 3; component++) {
		BRect ramp = Locked(fWindow, [&] { return fControl->RampFrame(component); });
		rgb_color end = image.ColorAt((int32)ramp.right, (int32)ramp.top);
		// Each ramp ends in its pure component, with the other two at 0, although the control
		// holds 1, 2, 3.
		rgb_color expected = make_color(component == 0 ? 255 : 0, component == 1 ? 255 : 0,
		                                component == 2 ? 255 : 0);
		EXPECT_TRUE(SameRgb(end, expected))
		        << "ramp " << component << " ends in " << ColorText(end);
	}
}

} // namespace
