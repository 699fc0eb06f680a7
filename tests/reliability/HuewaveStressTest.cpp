// Huewave's pickers changing both colours from their own threads thousands of times while
// the user types in the main window: under ThreadSanitizer no race, and once all is handled
// the main window shows the fragment of the last text in the last colours.
#include "ColorPickerWnd.h"
#include "ColorTextView.h"
#include "GradientGenerator.h"
#include "HuewaveFixture.h"
#include "MainWnd.h"

#include <interface/ColorControl.h>

#include <thread>

namespace {

const int32 CHANGES_PER_PICKER = 1500;
const int32 TYPED_BYTES = 300;

class HuewaveStressTest : public HuewaveTest
{
};

// What the k-th change of a picker sets; the two pickers walk different paths.
rgb_color
ChangeColor(int32 k, bool start)
{
	return start ? make_color(uint8(k * 7), uint8(k * 13), uint8(255 - k % 256))
	             : make_color(uint8(255 - k % 256), uint8(k * 3), uint8(k * 11));
}

// Changes the picker's control as a click would, on the test's thread under the picker's
// lock; the control's message then goes to the picker's own thread, which stores the colour
// and tells the main window.
void
DrivePicker(CColorPickerWnd* picker, bool start)
{
	for (int32 k = 0; k < CHANGES_PER_PICKER; k++) {
		if (!picker->Lock())
			return;
		picker->ColorControl()->SetValue(ChangeColor(k, start));
		picker->ColorControl()->Invoke();
		picker->Unlock();
	}
}

TEST_F(HuewaveStressTest, PickersAndTypingExchangeColoursWithoutARace)
{
	CMainWnd* window = MakeMainWindow();
	CColorPickerWnd* startPicker = window->StartPicker();
	CColorPickerWnd* endPicker = window->EndPicker();

	std::thread startDriver(DrivePicker, startPicker, true);
	std::thread endDriver(DrivePicker, endPicker, false);
	// Typing goes through the display's input to the active main window meanwhile.
	std::string typed;
	for (int32 index = 0; index < TYPED_BYTES; index++) {
		char byte[2] = {char('a' + index % 26), '\0'};
		TestDriver::TypeText(byte);
		typed += byte[0];
	}
	startDriver.join();
	endDriver.join();
	// Thousands of regenerations are queued by now; under ThreadSanitizer they take a while.
	const bigtime_t drained = 120 * 1000000LL;
	ASSERT_EQ(TestDriver::WaitIdle(startPicker, drained), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(endPicker, drained), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(window, drained), B_OK);

	rgb_color lastStart =
	        Locked(startPicker, [&] { return startPicker->ColorControl()->ValueAsColor(); });
	rgb_color lastEnd =
	        Locked(endPicker, [&] { return endPicker->ColorControl()->ValueAsColor(); });
	EXPECT_TRUE(SameRgb(lastStart, ChangeColor(CHANGES_PER_PICKER - 1, true)));
	EXPECT_TRUE(SameRgb(lastEnd, ChangeColor(CHANGES_PER_PICKER - 1, false)));

	CColorTextView* view = window->ColorView();
	Locked(window, [&] {
		EXPECT_TRUE(SameRgb(view->fStartColor.Load(), lastStart));
		EXPECT_TRUE(SameRgb(view->fEndColor.Load(), lastEnd));
	});
	EXPECT_EQ(InputText(window), typed);
	gradient_result expected;
	GenerateGradient(typed.data(), typed.size(), lastStart, lastEnd, GRADIENT_SPACE_AS_SPACE,
	                 expected);
	EXPECT_EQ(Html(window), expected.fragment);
}

} // namespace
