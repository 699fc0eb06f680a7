// The colour pickers, through real clicks and keys: live changes, Default, Cancel, Ok, the
// close box and Enter.
#include "ColorPickerWnd.h"
#include "ColorTextView.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"

#include <app/AppDefs.h>
#include <interface/Button.h>
#include <interface/ColorControl.h>

namespace {

const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};
// Two cells of the grid whose colours differ from red, blue and each other.
const int32 FIRST_CELL = 40;
const int32 SECOND_CELL = 100;

class ColorPickerTest : public HuewaveTest
{
protected:
	void SetUp() override
	{
		HuewaveTest::SetUp();
		fWindow = MakeMainWindow();
		// Two visible bytes: the first shows the start colour, the second the end colour.
		TestDriver::TypeText("AB");
		Idle(fWindow);
	}

	// Opens a picker through the Edit menu and waits until it is up and in front.
	CColorPickerWnd* Open(bool start)
	{
		EXPECT_EQ(TestDriver::ChooseMenuItem(
		                  fWindow, {"Edit", start ? "Edit start color..." : "Edit end color..."}),
		          B_OK);
		Idle(fWindow);
		CColorPickerWnd* picker = start ? fWindow->StartPicker() : fWindow->EndPicker();
		EXPECT_FALSE(picker->IsHidden());
		TestDriver::ActivateWindow(picker);
		Idle(picker);
		return picker;
	}

	void ClickCell(CColorPickerWnd* picker, int32 cell)
	{
		BColorControl* control = picker->ColorControl();
		BRect frame = Locked(picker, [&] { return control->CellFrame(cell); });
		TestDriver::ClickView(
		        control, BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
		Settle(picker);
	}

	void ClickButton(CColorPickerWnd* picker, const char* name)
	{
		BView* button = Locked(picker, [&] { return picker->FindView(name); });
		ASSERT_NE(button, nullptr) << name;
		TestDriver::ClickView(button);
		Settle(picker);
	}

	// The picker has handled the input, and the main window the 'REFR' it posted.
	void Settle(CColorPickerWnd* picker)
	{
		Idle(picker);
		Idle(fWindow);
	}

	rgb_color ControlColor(CColorPickerWnd* picker)
	{
		return Locked(picker, [&] { return picker->ColorControl()->ValueAsColor(); });
	}

	// The colours of the two tags, as the HTML view shows them.
	std::string Shown() { return Html(fWindow); }
	std::string Expect(rgb_color first, rgb_color second)
	{
		return Tag(HexColor(first).c_str(), 'A') + Tag(HexColor(second).c_str(), 'B');
	}

	CMainWnd* fWindow = nullptr;
};

TEST_F(ColorPickerTest, OpensWithTheColourItEditsAndItsLayout)
{
	CColorPickerWnd* start = Open(true);
	CColorPickerWnd* end = Open(false);
	EXPECT_TRUE(SameRgb(ControlColor(start), RED));
	EXPECT_TRUE(SameRgb(ControlColor(end), BLUE));
	Locked(start, [&] {
		EXPECT_STREQ(start->Title(), "Edit start color");
		EXPECT_EQ(start->Type(), B_FLOATING_WINDOW);
		// (371.5, 333.5) to (651.5, 433.5), centred on the screen, on whole pixels.
		EXPECT_EQ(start->Frame(), BRect(372, 334, 652, 434));
		struct Button
		{
			const char* name;
			const char* label;
			BRect frame;
		};
		const Button buttons[] = {
		        {"OkBtn", "Ok", BRect(200, 70, 270, 85)},
		        {"CancelBtn", "Cancel", BRect(120, 70, 190, 85)},
		        {"DefaultBtn", "Default", BRect(40, 70, 110, 85)},
		};
		for (const Button& row : buttons) {
			BButton* button = dynamic_cast<BButton*>(start->FindView(row.name));
			ASSERT_NE(button, nullptr) << row.name;
			EXPECT_STREQ(button->Label(), row.label);
			EXPECT_EQ(button->Frame(), row.frame) << row.name;
		}
		EXPECT_EQ(start->DefaultButton(), start->FindView("OkBtn"));
		EXPECT_EQ(start->ColorControl()->Frame().LeftTop(), BPoint(5, 5));
	});
	Locked(end, [&] { EXPECT_STREQ(end->Title(), "Edit end color"); });
}

TEST_F(ColorPickerTest, EachChangeShowsAtOnceAndDefaultGoesBackToTheOpeningColour)
{
	rgb_color first = BColorControl::CellColor(FIRST_CELL);
	rgb_color second = BColorControl::CellColor(SECOND_CELL);
	CColorPickerWnd* picker = Open(true);
	ClickCell(picker, FIRST_CELL);
	EXPECT_EQ(Shown(), Expect(first, BLUE));
	ClickCell(picker, SECOND_CELL);
	EXPECT_EQ(Shown(), Expect(second, BLUE));

	// Default, twice: back to red and still open; the second changes nothing.
	for (int round = 0; round < 2; round++) {
		ClickButton(picker, "DefaultBtn");
		EXPECT_EQ(Shown(), Expect(RED, BLUE)) << "round " << round;
		EXPECT_TRUE(SameRgb(ControlColor(picker), RED)) << "round " << round;
		EXPECT_FALSE(picker->IsHidden()) << "round " << round;
	}
}

TEST_F(ColorPickerTest, CancelRestoresAndHides)
{
	CColorPickerWnd* picker = Open(false);
	ClickCell(picker, FIRST_CELL);
	EXPECT_EQ(Shown(), Expect(RED, BColorControl::CellColor(FIRST_CELL)));
	ClickButton(picker, "CancelBtn");
	EXPECT_TRUE(picker->IsHidden());
	EXPECT_EQ(Shown(), Expect(RED, BLUE));
	picker = Open(false);
	EXPECT_TRUE(SameRgb(ControlColor(picker), BLUE));
}

TEST_F(ColorPickerTest, OkTheCloseBoxAndEnterKeepTheColourForTheNextOpening)
{
	enum Closing { OK_BUTTON, CLOSE_BOX, ENTER_KEY };
	const Closing closings[] = {OK_BUTTON, CLOSE_BOX, ENTER_KEY};
	const int32 cells[] = {FIRST_CELL, SECOND_CELL, FIRST_CELL + 7};
	for (int index = 0; index < 3; index++) {
		rgb_color chosen = BColorControl::CellColor(cells[index]);
		CColorPickerWnd* picker = Open(true);
		ClickCell(picker, cells[index]);
		switch (closings[index]) {
		case OK_BUTTON:
			ClickButton(picker, "OkBtn");
			break;
		case CLOSE_BOX:
			TestDriver::PressCloseBox(picker);
			Settle(picker);
			break;
		case ENTER_KEY:
			TestDriver::PressKey(B_ENTER);
			Settle(picker);
			break;
		}
		ASSERT_EQ(TestDriver::WaitFor([&] { return picker->IsHidden(); }), B_OK)
		        << "closing " << index;
		EXPECT_EQ(Shown(), Expect(chosen, BLUE)) << "closing " << index;

		// Reopened, Default goes back to the kept colour, not to red.
		picker = Open(true);
		EXPECT_TRUE(SameRgb(ControlColor(picker), chosen)) << "closing " << index;
		ClickCell(picker, SECOND_CELL + 20);
		ClickButton(picker, "DefaultBtn");
		EXPECT_EQ(Shown(), Expect(chosen, BLUE)) << "closing " << index;
		ClickButton(picker, "OkBtn");
		ASSERT_TRUE(picker->IsHidden());
	}
}

TEST_F(ColorPickerTest, TwoCloseRequestsInARowStillLeaveOneShowToOpenIt)
{
	// As two Enter presses queued before the first is handled would do.
	for (uint32 what : {uint32(B_QUIT_REQUESTED), uint32('CANC')}) {
		CColorPickerWnd* picker = Open(true);
		picker->PostMessage(what);
		picker->PostMessage(what);
		Settle(picker);
		ASSERT_TRUE(picker->IsHidden());
		fWindow->PostMessage('CRST');
		Idle(fWindow);
		EXPECT_FALSE(picker->IsHidden()) << WhatText(what);
		ClickButton(picker, "OkBtn");
	}
}

} // namespace
