// Buttons pressed by real clicks and keys: which presses send the message, and to whom.
#include "ControlsFixture.h"

#include <interface/Button.h>

namespace {

// Two buttons with different message codes sit in a recording window, and each test presses them
// with driver input and then compares the codes that arrived. Input passes through the display to
// the window's thread, so a test waits for the window to settle before it reads a log. Nothing
// clears the logs within a test, so later expectations repeat what was sent earlier. Calls that
// read or change a button in a shown window run under Locked.
const uint32 PRESSED = 'PRSS';
const uint32 OTHER = 'OTHR';

class ButtonTest : public ControlsTest
{
protected:
	void SetUp() override
	{
		ControlsTest::SetUp();
		fWindow = MakeWindow(BRect(100, 100, 339, 219));
		fButton = new BButton(BRect(20, 20, 99, 44), "button", "Press", new BMessage(PRESSED));
		fOther = new BButton(BRect(120, 20, 199, 44), "other", "Other", new BMessage(OTHER));
		fWindow->AddChild(fButton);
		fWindow->AddChild(fOther);
	}

	BPoint Inside(BButton* button) { return TestDriver::ScreenPoint(button, BPoint(10, 10)); }
	// Both buttons end at y = 44 in the window, so y = 100 hits neither of them.
	BPoint Outside() { return TestDriver::ScreenPoint(fWindow, BPoint(10, 100)); }

	RecordingWindow* fWindow = nullptr;
	BButton* fButton = nullptr;
	BButton* fOther = nullptr;
};

TEST_F(ButtonTest, PointerPressesSendOnlyWhenReleasedInside)
{
	ShowAndWait(fWindow);
	struct Case
	{
		const char* name;
		bool releaseInside;
		bool enabled;
		size_t expected;
	};
	const Case cases[] = {
	        {"click inside", true, true, 1},
	        {"press inside, release outside", false, true, 0},
	        {"click while disabled", true, false, 0},
	};
	// The expected count adds up over the rows as 1, 1, 1. A message wrongly sent by the second
	// row would make the count 2 and fail under that row's name.
	size_t total = 0;
	for (const Case& row : cases) {
		Locked(fWindow, [&] { fButton->SetEnabled(row.enabled); });
		TestDriver::MoveMouse(Inside(fButton));
		TestDriver::PressButtons();
		// Releasing at (15, 12) after pressing at (10, 10) shows that a small movement within the
		// button still counts as a click.
		TestDriver::MoveMouse(row.releaseInside ? Inside(fButton) + BPoint(5, 2) : Outside());
		TestDriver::ReleaseButtons();
		total += row.expected;
		std::vector<uint32> whats = Settled(fWindow);
		EXPECT_EQ(whats.size(), total) << row.name << ": " << WhatsText(whats);
		EXPECT_EQ(Locked(fWindow, [&] { return fButton->Value(); }), B_CONTROL_OFF) << row.name;
	}
}

TEST_F(ButtonTest, MessageCarriesTheButtonsFieldsAndGoesToTheSetTarget)
{
	ShowAndWait(fWindow);
	// The window is the default target, so its empty log below proves that the messages went to
	// the looper instead.
	Locked(fWindow, [&] { fButton->SetTarget(fLooper); });
	TestDriver::ClickView(fButton);
	TestDriver::ClickView(fButton);
	EXPECT_EQ(Settled(fWindow, fLooper), (std::vector<uint32>{PRESSED, PRESSED}));
	EXPECT_TRUE(fWindow->log.Whats().empty()) << WhatsText(fWindow->log.Whats());

	// Messages() returns a temporary vector, so the first message is copied out; a reference to
	// front() would dangle.
	BMessage first = fLooper->log.Messages().front();
	int64 when = 0;
	EXPECT_EQ(first.FindInt64("when", &when), B_OK);
	EXPECT_GT(when, 0);
	int32 value = -1;
	EXPECT_EQ(first.FindInt32("be:value", &value), B_OK);
	// Receivers cast the source back to the control that sent the message.
	void* source = nullptr;
	EXPECT_EQ(first.FindPointer("source", &source), B_OK);
	// A cast from void* adjusts nothing, so this holds only if the pointer was stored as a
	// BControl*.
	EXPECT_EQ(static_cast<BControl*>(source), static_cast<BControl*>(fButton));
	EXPECT_EQ(static_cast<BView*>(static_cast<BControl*>(source)), static_cast<BView*>(fButton));
	// The button keeps its own message untouched: each press sends a fresh copy.
	EXPECT_FALSE(Locked(fWindow, [&] { return fButton->Message()->HasInt64("when"); }));
}

TEST_F(ButtonTest, EnterPressesTheDefaultButtonOnly)
{
	// Made default before the window shows, then moved to another button, then to none.
	Locked(fWindow, [&] { fButton->MakeDefault(true); });
	ShowAndWait(fWindow);
	EXPECT_TRUE(Locked(fWindow, [&] { return fButton->IsDefault(); }));
	TestDriver::PressKey(B_ENTER);
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{PRESSED}));

	Locked(fWindow, [&] { fOther->MakeDefault(true); });
	EXPECT_FALSE(Locked(fWindow, [&] { return fButton->IsDefault(); }));
	TestDriver::PressKey(B_ENTER);
	// The first press is still in the log, so only the added OTHER belongs to this Enter.
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{PRESSED, OTHER}));

	Locked(fWindow, [&] { fOther->MakeDefault(false); });
	EXPECT_EQ(Locked(fWindow, [&] { return fWindow->DefaultButton(); }), nullptr);
	TestDriver::PressKey(B_ENTER);
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{PRESSED, OTHER}));
}

TEST_F(ButtonTest, SpaceBarPressesTheFocusedButtonOnly)
{
	ShowAndWait(fWindow);
	Locked(fWindow, [&] { fOther->MakeDefault(true); });
	TestDriver::PressKey(B_SPACE);
	EXPECT_TRUE(Settled(fWindow).empty());

	// The other button is still the default here, which shows that focus, not the default, decides
	// who gets the space bar.
	Locked(fWindow, [&] { fButton->MakeFocus(true); });
	TestDriver::PressKey(B_SPACE);
	EXPECT_EQ(Settled(fWindow), (std::vector<uint32>{PRESSED}));
}

TEST_F(ButtonTest, RemovedDefaultButtonIsNoLongerPressed)
{
	ShowAndWait(fWindow);
	// One lock covers both calls, so the window handles no event between them.
	Locked(fWindow, [&] {
		fButton->MakeDefault(true);
		fWindow->RemoveChild(fButton);
	});
	EXPECT_EQ(Locked(fWindow, [&] { return fWindow->DefaultButton(); }), nullptr);
	TestDriver::PressKey(B_ENTER);
	EXPECT_TRUE(Settled(fWindow).empty());
	// RemoveChild hands the button back to the caller, so the window will not delete it any more.
	delete fButton;
}

TEST_F(ButtonTest, DrawsItsLabelCentredAndARingWhenDefault)
{
	ShowAndWait(fWindow);
	PixelImage plain = ViewPixels(fButton);
	ASSERT_FALSE(plain.IsEmpty());

	// The label's dark pixels sit around the middle: as many columns left of centre as right.
	int32 left = plain.Width(), right = -1;
	// Three pixels along each edge are skipped to keep the frame out of the search. A grey of 60
	// sums to 180 and counts as dark, one of 70 sums to 210 and does not. Without dark pixels
	// right stays -1, below left.
	for (int32 y = 3; y < plain.Height() - 3; y++) {
		for (int32 x = 3; x < plain.Width() - 3; x++) {
			rgb_color pixel = plain.ColorAt(x, y);
			if (pixel.red + pixel.green + pixel.blue < 200) {
				left = std::min(left, x);
				right = std::max(right, x);
			}
		}
	}
	ASSERT_GE(right, left) << "no label pixels";
	int32 marginLeft = left;
	int32 marginRight = plain.Width() - 1 - right;
	// In an 80 pixel wide button, a label from 25 to 55 has margins 25 and 24 and passes. The
	// slack of two pixels allows for odd widths and uneven glyph edges.
	EXPECT_LE(std::abs(marginLeft - marginRight), 2)
	        << "label from " << left << " to " << right << " in " << plain.Width();

	rgb_color cornerBefore = plain.ColorAt(1, plain.Height() / 2);
	Locked(fWindow, [&] { fButton->MakeDefault(true); });
	PixelImage framed = ViewPixels(fButton);
	rgb_color cornerAfter = framed.ColorAt(1, framed.Height() / 2);
	EXPECT_FALSE(SameRgb(cornerBefore, cornerAfter))
	        << "second ring " << ColorText(cornerBefore) << " then " << ColorText(cornerAfter);
}

} // namespace
