// The demonstration window on a real X server: what a user sees, clicks, types and drags.
#include "DemoFixture.h"
#include "ProgramRun.h"
#include "ScreenImages.h"

#include <kernel/OS.h>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// A file of the test's own, removed with it.
class TemporaryFile
{
public:
	TemporaryFile()
	{
		char name[] = "/tmp/display-test-XXXXXX";
		int fd = mkstemp(name);
		if (fd >= 0)
			close(fd);
		fPath = name;
	}
	~TemporaryFile() { unlink(fPath.c_str()); }
	const std::string& Path() const { return fPath; }

private:
	std::string fPath;
};

// A window id as xprop writes it.
std::string
HexId(const std::string& decimal)
{
	char hex[32];
	snprintf(hex, sizeof(hex), "0x%lx", strtoul(decimal.c_str(), nullptr, 10));
	return hex;
}

} // namespace

TEST_F(DemoOnScreen, WindowShowsWhatTheHeadlessDisplayRenders)
{
	TemporaryFile rendering;
	ProgramResult result = RunProgram(DISPLAY_TESTS_DEMO, {"--headless-png", rendering.Path()},
	                                  WithEnvironment({"DISPLAY=", "KIT_DISPLAY=headless"}));
	ASSERT_EQ(0, result.exitStatus) << Describe(result);
	PixelImage expected;
	ASSERT_EQ(B_OK, ReadPng(rendering.Path().c_str(), &expected));

	// The window may still be on its way to the server: look again until it matches.
	PixelImage shown;
	int32 differences = -1;
	Eventually([&] {
		return Screenshot(fWindow, &shown) == B_OK &&
		       (differences = CountDifferences(shown, expected, 8)) == 0;
	});
	EXPECT_EQ(expected.Width(), shown.Width());
	EXPECT_EQ(expected.Height(), shown.Height());
	// A few pixels of tolerance for the text view's caret, which may blink on either side.
	EXPECT_LE(differences, expected.Width() * expected.Height() / 500)
	        << differences << " pixels differ";
}

TEST_F(DemoOnScreen, WindowHasItsTitleAndSizeAndTheScreenItsSize)
{
	WindowGeometry geometry;
	ASSERT_EQ(B_OK, Geometry(fWindow, &geometry));
	EXPECT_EQ(360, geometry.width);
	EXPECT_EQ(220, geometry.height);
	std::string name;
	ASSERT_EQ(B_OK, fSession.Run({"xdotool", "getwindowname", fWindow}, &name));
	EXPECT_EQ("Kit Demo\n", name);
	ASSERT_EQ(2u, fLayout["screen"].size());
	EXPECT_EQ(XSession::WIDTH, fLayout["screen"][0]);
	EXPECT_EQ(XSession::HEIGHT, fLayout["screen"][1]);
}

TEST_F(DemoOnScreen, ClickOnTheButtonDeliversItsMessage)
{
	Click(Layout("button"));
	EXPECT_EQ("button pressed", WaitForLine("button"));
	// A click below it presses nothing: by the time the menu's message comes, there was one.
	Click(Layout("button") + BPoint(0, 30));
	Xdo({"key", "ctrl+h"});
	EXPECT_EQ("menu Say Hello", WaitForLine("menu"));
	EXPECT_EQ(1, std::count(fDemo.Lines().begin(), fDemo.Lines().end(), "button pressed"));
}

TEST_F(DemoOnScreen, TypedTextArrivesInTheTextView)
{
	const struct
	{
		const char* what;
		std::vector<std::vector<std::string>> commands;
		const char* expected;
	} cases[] = {
	        {"plain letters", {{"type", "--delay", "20", "hello world"}}, "hello world"},
	        {"shifted keys", {{"type", "--delay", "20", "Hi There!?"}}, "Hi There!?"},
	        {"backspace", {{"type", "--delay", "20", "abcd"}, {"key", "BackSpace"}}, "abc"},
	        {"arrows move the caret",
	         {{"type", "--delay", "20", "ac"}, {"key", "Left"}, {"type", "b"}},
	         "abc"},
	        {"return", {{"type", "a"}, {"key", "Return"}, {"type", "b"}}, "a\\nb"},
	        // Keys the session adds to the keymap.
	        {"UTF-8", {{"key", "eacute"}, {"key", "EuroSign"}}, "\xc3\xa9\xe2\x82\xac"},
	};
	for (const auto& entry : cases) {
		EXPECT_EQ(std::string("text [") + entry.expected + "]", TextAfter(entry.commands))
		        << entry.what;
	}
}

TEST_F(DemoOnScreen, MenuShortcutsChooseTheirItems)
{
	const struct
	{
		const char* keys;
		const char* expected;
	} cases[] = {
	        {"ctrl+h", "menu Say Hello"},
	        // Alt is the Command key too.
	        {"alt+h", "menu Say Hello"},
	        {"ctrl+t", "text []"},
	};
	for (const auto& entry : cases) {
		Xdo({"key", entry.keys});
		EXPECT_EQ(entry.expected, WaitForLine(std::string(entry.expected).substr(0, 4)))
		        << entry.keys;
	}
}

TEST_F(DemoOnScreen, MenuOpensOnAClickAndTracksThePointer)
{
	BPoint title(15, 10);
	PixelImage closed, open;
	ASSERT_EQ(B_OK, Screenshot(fWindow, &closed));
	Xdo({"mousemove", "--window", fWindow, "15", "10", "mousedown", "1"});
	// The menu shows below its title while the button is held.
	int32 changed = 0;
	Eventually([&] {
		return Screenshot(fWindow, &open) == B_OK &&
		       (changed = CountDifferences(closed, open, 8)) >= 200;
	});
	EXPECT_GE(changed, 200) << "no menu appeared";
	// Released on the first item, it chooses it.
	for (int32 y = 14; y <= 32; y += 6)
		MoveTo(BPoint(title.x + 10, y));
	Xdo({"mouseup", "1"});
	EXPECT_EQ("menu Say Hello", WaitForLine("menu"));
}

TEST_F(DemoOnScreen, DragBetweenViewsDropsItsMessage)
{
	BPoint from = Layout("source"), to = Layout("target");
	Xdo({"mousemove", "--window", fWindow, Number(from.x), Number(from.y), "mousedown", "1"});
	for (int32 step = 1; step <= 8; step++) {
		BPoint at = from + BPoint((to.x - from.x) * step / 8, (to.y - from.y) * step / 8);
		MoveTo(at);
	}
	// The dragged square lies under the pointer, blended by its alpha over the white target.
	rgb_color shown;
	EXPECT_TRUE(ShowsNear(to, rgb_color{220, 120, 120, 255}, &shown))
	        << "shows " << (int)shown.red << " " << (int)shown.green << " " << (int)shown.blue;
	Xdo({"mouseup", "1"});
	EXPECT_EQ("dropped target 200 40 40", WaitForLine("dropped"));
	// Dropped, the square is gone and the target shows the colour.
	EXPECT_TRUE(ShowsNear(to, rgb_color{200, 40, 40, 255}, &shown))
	        << "shows " << (int)shown.red << " " << (int)shown.green << " " << (int)shown.blue;
}

TEST_F(DemoOnScreen, ColorRampFollowsThePointerWhileTheButtonIsHeld)
{
	ASSERT_EQ(3u, fLayout["red"].size());
	float left = fLayout["red"][0], y = fLayout["red"][1], right = fLayout["red"][2];
	Xdo({"mousemove", "--window", fWindow, Number((left + right) / 2), Number(y), "mousedown",
	     "1"});
	std::string middle = WaitForLine("color");
	int red = -1, green = -1, blue = -1;
	ASSERT_EQ(3, sscanf(middle.c_str(), "color %d %d %d", &red, &green, &blue)) << middle;
	EXPECT_NEAR(128, red, 4);
	EXPECT_EQ(0, green + blue);
	// Past either end of the ramp, with the button still held, it stays at that end.
	MoveTo(BPoint(right + 30, y));
	EXPECT_EQ("color 255 0 0", WaitForLine("color"));
	MoveTo(BPoint(left - 5, y + 20));
	EXPECT_EQ("color 0 0 0", WaitForLine("color"));
	Xdo({"mouseup", "1"});
	// Once released, moving over the ramp changes nothing: the next colour is the click's.
	MoveTo(BPoint(right, y));
	Click(BPoint(right, y));
	EXPECT_EQ("color 255 0 0", WaitForLine("color"));
	// The press, the two ends and the click.
	EXPECT_EQ(4,
	          std::count_if(fDemo.Lines().begin(), fDemo.Lines().end(),
	                        [](const std::string& line) { return line.rfind("color", 0) == 0; }));
}

TEST_F(DemoOnScreen, CloseButtonHidesTheWindowThatRefusesToQuit)
{
	PressCloseButton(fWindow);
	EXPECT_EQ("quit requested", WaitForLine("quit"));
	EXPECT_EQ(B_OK, WaitForViewable(fWindow, false));
	EXPECT_TRUE(fDemo.IsRunning());
}

TEST_F(DemoOnScreen, ResizingByTheUserReachesTheWindowAndItsViews)
{
	WindowGeometry before;
	ASSERT_EQ(B_OK, Geometry(fWindow, &before));
	// The manager's grip at the bottom-right corner, just below the window.
	int32 x = before.x + before.width - 5, y = before.y + before.height + 2;
	Xdo({"mousemove", Number(x), Number(y), "mousedown", "1"});
	for (int32 step = 1; step <= 12; step++)
		Xdo({"mousemove", Number(x + step * 5), Number(y + step * 10 / 3)});
	Xdo({"mouseup", "1"});
	// The window follows the grip on its way, never back; the last size is where it stopped.
	EXPECT_EQ("resized 419 259", WaitForLine("resized 419 259"));
	int previousWidth = 0, previousHeight = 0;
	for (const std::string& line : fDemo.Lines()) {
		int width, height;
		if (sscanf(line.c_str(), "resized %d %d", &width, &height) != 2)
			continue;
		EXPECT_GE(width, previousWidth) << line;
		EXPECT_GE(height, previousHeight) << line;
		previousWidth = width;
		previousHeight = height;
	}

	// The panel follows every side; what it shows reaches the new corner.
	PixelImage shown;
	Eventually([&] {
		return Screenshot(fWindow, &shown) == B_OK && shown.Width() == 420 &&
		       shown.PixelAt(415, 255) == 0xffd8d8d8;
	});
	EXPECT_EQ(420, shown.Width());
	EXPECT_EQ(260, shown.Height());
	EXPECT_EQ(0xffd8d8d8u, shown.PixelAt(415, 255));
}

TEST_F(DemoOnScreen, AlertIsAModalWindowOfItsOwn)
{
	Xdo({"key", "ctrl+k"});
	std::string alert;
	ASSERT_EQ(B_OK, FindWindow("Question", &alert));
	// The demo window takes no clicks while the alert is up.
	Click(Layout("button"));
	WindowGeometry geometry;
	ASSERT_EQ(B_OK, Geometry(alert, &geometry));
	// Enter presses the alert's default button, its last.
	Xdo({"windowactivate", "--sync", alert});
	Xdo({"key", "Return"});
	EXPECT_EQ("alert answered 1", WaitForLine("alert"));
	EXPECT_EQ(B_OK, WaitForViewable(alert, false));
	EXPECT_EQ(0, std::count(fDemo.Lines().begin(), fDemo.Lines().end(), "button pressed"));
}

TEST_F(DemoOnScreen, CopiedTextReachesTheDesktopClipboard)
{
	Click(Layout("text"));
	Xdo({"type", "--delay", "20", "copied words"});
	Xdo({"key", "ctrl+a", "ctrl+c"});
	EXPECT_EQ("copied words",
	          WaitForOutput({"xclip", "-o", "-selection", "clipboard"}, "copied words"));
}

TEST_F(DemoOnScreen, TextCopiedElsewherePastesIntoTheTextView)
{
	TemporaryFile text;
	FILE* file = fopen(text.Path().c_str(), "w");
	ASSERT_NE(nullptr, file);
	fputs("from another program", file);
	fclose(file);
	// xclip keeps the selection while it runs, in the foreground with -quiet.
	ChildProcess owner;
	ASSERT_EQ(B_OK, owner.Start({"xclip", "-quiet", "-i", "-selection", "clipboard", text.Path()},
	                            fSession.Environment(), false));
	ASSERT_EQ("from another program",
	          WaitForOutput({"xclip", "-o", "-selection", "clipboard"}, "from another program"));
	EXPECT_EQ("text [from another program]", TextAfter({{"key", "ctrl+v"}}));
}

TEST_F(DemoOnScreen, FloatingWindowStaysAboveItsOwner)
{
	Xdo({"key", "ctrl+p"});
	std::string palette;
	ASSERT_EQ(B_OK, FindWindow("Palette", &palette));
	std::string owner;
	ASSERT_EQ(B_OK, fSession.Run({"xprop", "-id", palette, "WM_TRANSIENT_FOR"}, &owner));
	EXPECT_NE(std::string::npos, owner.find(HexId(fWindow))) << owner;
	// Its size is fixed: the manager is told a smallest and a largest size that are its own.
	std::string hints;
	ASSERT_EQ(B_OK, fSession.Run({"xprop", "-id", palette, "WM_NORMAL_HINTS"}, &hints));
	EXPECT_NE(std::string::npos, hints.find("minimum size: 120 by 80")) << hints;
	EXPECT_NE(std::string::npos, hints.find("maximum size: 120 by 80")) << hints;

	// Activating the owner leaves the palette above it.
	Click(Layout("text"));
	ASSERT_EQ(fWindow + "\n", WaitForOutput({"xdotool", "getactivewindow"}, fWindow + "\n"));
	std::string stacking;
	ASSERT_EQ(B_OK, fSession.Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, &stacking));
	size_t ownerAt = stacking.find(HexId(fWindow)), paletteAt = stacking.find(HexId(palette));
	ASSERT_NE(std::string::npos, ownerAt) << stacking;
	ASSERT_NE(std::string::npos, paletteAt) << stacking;
	EXPECT_GT(paletteAt, ownerAt) << "bottom to top: " << stacking;
}

TEST_F(DemoOnScreen, DropReachesTheViewUnderThePointerInAnotherWindow)
{
	Xdo({"key", "ctrl+p"});
	std::string palette;
	ASSERT_EQ(B_OK, FindWindow("Palette", &palette));
	ASSERT_NE("", WaitForLine("layout palette"));
	BPoint target = Layout("palette");
	BPoint from = Layout("source");
	Xdo({"mousemove", "--window", fWindow, Number(from.x), Number(from.y), "mousedown", "1"});
	MoveTo(from + BPoint(10, 0));
	for (int32 step = 0; step < 4; step++) {
		Xdo({"mousemove", "--window", palette, Number(target.x - 30 + step * 10),
		     Number(target.y)});
	}
	Xdo({"mouseup", "1"});
	EXPECT_EQ("dropped palette 200 40 40", WaitForLine("dropped"));
}

TEST_F(DemoOnScreen, QuittingEndsTheProgramWithItsWindowsOnScreen)
{
	Xdo({"key", "ctrl+q"});
	EXPECT_EQ("quitting", WaitForLine("quitting"));
	// The screen's own thread does not keep the program alive, nor leaks what it holds.
	int exitStatus = -1;
	ASSERT_EQ(B_OK, fDemo.Wait(TIMEOUT, &exitStatus));
	EXPECT_EQ(0, exitStatus);
}

TEST_F(DemoOnScreen, HiddenWindowComesBackMappedAndActive)
{
	Xdo({"key", "ctrl+p"});
	std::string palette;
	ASSERT_EQ(B_OK, FindWindow("Palette", &palette));
	PressCloseButton(palette);
	EXPECT_EQ("palette hidden", WaitForLine("palette"));
	ASSERT_EQ(B_OK, WaitForViewable(palette, false));

	// Shown and activated again from the demo window, it is the window that has the focus.
	Click(Layout("text"));
	Xdo({"key", "ctrl+p"});
	ASSERT_EQ(B_OK, WaitForViewable(palette, true));
	EXPECT_EQ(palette + "\n", WaitForOutput({"xdotool", "getactivewindow"}, palette + "\n"));
}
