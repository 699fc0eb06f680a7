// "quillet settings" driven in this process as a user would: pick a colour in the host's
// picker, drag it onto a swatch of the module's panel, close the window.
#include "HostFixture.h"

#include "ArgumentReader.h"
#include "ExitStatus.h"
#include "HostContext.h"
#include "HostOutput.h"
#include "SettingsCommand.h"

#include <interface/Button.h>
#include <interface/ColorControl.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <unistd.h>

namespace {

// Extension t and a single keyword, int, in group 1: colouring "x int y" later gives exactly one
// word in the group's colour.
const char* const WORD_FILE = "File Extensions = t\n/C1\nint\n";

// Runs the subcommand on a thread of its own, as the program's main thread would.
class SettingsSession
{
public:
	// The thread uses fArguments and fNullOutput, so it starts in the body, after both are
	// initialised.
	explicit SettingsSession(std::vector<std::string> arguments)
	    : fArguments(std::move(arguments)), fNullOutput(open("/dev/null", O_WRONLY | O_CLOEXEC))
	{
		fStatus = std::async(std::launch::async, [this] {
			HostOutput output(fNullOutput);
			HostContext context(output, "settings");
			std::vector<char*> vector;
			// The pointers lead into fArguments' own strings, which outlive the run because the
			// destructor waits for it.
			for (std::string& argument : fArguments)
				vector.push_back(argument.data());
			ArgumentReader reader(int(vector.size()), vector.data());
			return SettingsCommand::Main(context, reader);
		});
	}

	// Waits before closing, since the subcommand may still be writing to the descriptor and
	// reading the arguments. After a Wait() that returned a status the future is no longer valid
	// and there is nothing to wait for; after one that returned -1 it still is.
	~SettingsSession()
	{
		if (fStatus.valid())
			fStatus.wait();
		close(fNullOutput);
	}

	// The exit status, once the subcommand has ended; -1 when it did not end in time.
	int Wait()
	{
		if (fStatus.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
			return -1;
		return fStatus.get();
	}

private:
	std::vector<std::string> fArguments;
	int fNullOutput;
	std::future<int> fStatus;
};

class SettingsSessionTest : public HostFixture
{
protected:
	void SetUp() override
	{
		HostFixture::SetUp();
		// A skip in SetUp also keeps the test body from running.
		if (!HaveLexitint())
			GTEST_SKIP() << "the Lexitint image is not built";
		InstallLexitint("Test", WORD_FILE);
		// The subcommand runs in this process and sees its environment, so the variable is set
		// before a session starts its thread.
		setenv("XDG_CONFIG_HOME", fSettings.c_str(), 1);
	}

	// Returns all matches, so that a test can tell one picker from two.
	static std::vector<BWindow*> WindowsTitled(const char* title)
	{
		std::vector<BWindow*> found;
		for (BWindow* window : TestDriver::Windows()) {
			if (strcmp(window->Title(), title) == 0)
				found.push_back(window);
		}
		return found;
	}
};

// The 24-bit foreground sequence: 255, 0, 0 gives ESC[38;2;255;0;0m. The longest takes 19
// characters.
std::string
AnsiColor(rgb_color color)
{
	char text[32];
	snprintf(text, sizeof(text), "\x1b[38;2;%d;%d;%dm", color.red, color.green, color.blue);
	return text;
}

TEST_F(SettingsSessionTest, APickedColourDraggedOntoASwatchIsSavedAndColoursDocuments)
{
	SettingsSession session({"--languages", fLanguages, "Test"});
	BWindow* window = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Test Settings", &window), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);

	// The panel's box holds the text lines, the button, then the swatches from "BG" on.
	window->Lock();
	// The window has a thread of its own, so its views are looked up under its lock. The checks
	// wait until after Unlock, because a failed ASSERT returns at once and would leave the window
	// locked.
	BRect bounds = window->Bounds();
	BView* area = window->FindView("settings area");
	BView* box =
	        area != nullptr && area->CountChildren() == 1 ? area->ChildAt(0)->ChildAt(0) : nullptr;
	BButton* button = box != nullptr ? dynamic_cast<BButton*>(box->ChildAt(2)) : nullptr;
	// Children 0 and 1 are the text lines, 2 the button, and 3 the "BG" swatch. Text, String and
	// Comment follow, so 3 + 4 = 7 is group 1.
	BView* groupOneSwatch = box != nullptr ? box->ChildAt(3 + 4) : nullptr;
	window->Unlock();
	EXPECT_GE(bounds.Width(), 300);
	EXPECT_GE(bounds.Height(), 260);
	ASSERT_NE(button, nullptr);
	ASSERT_STREQ(button->Label(), "Pick Color");
	ASSERT_NE(groupOneSwatch, nullptr);

	TestDriver::ClickView(button);
	BWindow* picker = nullptr;
	ASSERT_EQ(TestDriver::WaitForWindow("Pick Color", &picker), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(picker), B_OK);
	picker->Lock();
	auto* control = dynamic_cast<BColorControl*>(picker->FindView("color"));
	BView* source = picker->FindView("color source");
	picker->Unlock();
	ASSERT_NE(control, nullptr);
	ASSERT_NE(source, nullptr);

	const int32 cell = 20;
	// The expected colour is computed from the cell's index, so the later checks hold no fixed
	// colour values.
	const rgb_color picked = BColorControl::CellColor(cell);
	picker->Lock();
	BRect cellFrame = control->CellFrame(cell);
	picker->Unlock();
	TestDriver::ClickView(control, BPoint((cellFrame.left + cellFrame.right) / 2,
	                                      (cellFrame.top + cellFrame.bottom) / 2));
	ASSERT_EQ(TestDriver::WaitIdle(picker), B_OK);

	// The ends lie in two windows, so both are turned into screen points. Both windows must then
	// settle before the result counts.
	TestDriver::Drag(TestDriver::ScreenPoint(source, BPoint(12, 12)),
	                 TestDriver::ScreenPoint(groupOneSwatch, BPoint(12, 12)), 8);
	ASSERT_EQ(TestDriver::WaitIdle(picker), B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);

	// A second request brings the same picker forward rather than a second one.
	TestDriver::ClickView(button);
	ASSERT_EQ(TestDriver::WaitIdle(window), B_OK);
	ASSERT_EQ(TestDriver::WaitFor([] { return TestDriver::FindWindow("Pick Color") != nullptr; }),
	          B_OK);
	ASSERT_EQ(TestDriver::WaitIdle(picker), B_OK);
	EXPECT_EQ(WindowsTitled("Pick Color").size(), 1u);

	// Only the settings window is closed here; the picker is left open to show that it goes too.
	TestDriver::PressCloseBox(window);
	EXPECT_EQ(session.Wait(), EXIT_SUCCEEDED);
	EXPECT_EQ(TestDriver::WaitFor([] { return TestDriver::Windows().empty(); }), B_OK)
	        << "the picker went with the program";

	char expectedLine[32];
	// Group key, then RRGGBBAA with full alpha: 0, 0, 192 gives "1 0000c0ff".
	snprintf(expectedLine, sizeof(expectedLine), "1 %02x%02x%02xff\n", picked.red, picked.green,
	         picked.blue);
	ProgramResult colors = Run({"colors", "--languages", fLanguages, "Test"});
	EXPECT_EQ(colors.exitStatus, 0) << Describe(colors);
	EXPECT_NE(colors.output.find(expectedLine), std::string::npos)
	        << "expected " << expectedLine << " in\n"
	        << colors.output;

	std::string document = WriteDocument("keyword.t", "x int y\n");
	ProgramResult shown = Run({"color", "--languages", fLanguages, document});
	EXPECT_EQ(shown.exitStatus, 0) << Describe(shown);
	// The escape byte right after "int" shows that the colour run ends with the word.
	EXPECT_NE(shown.output.find(AnsiColor(picked) + "int\x1b"), std::string::npos)
	        << testing::PrintToString(shown.output);
}

} // namespace
