// The demonstration program on a private X server, driven with real X input.
#include "DemoFixture.h"

#include "ScreenImages.h"

#include <kernel/OS.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// FindWindow anchors this at both ends, so the demo's window title has to equal it exactly.
const char* const WINDOW_TITLE = "Kit Demo";

} // namespace

std::string
DemoOnScreen::Number(float value)
{
	// The cast drops the fraction towards zero, so 179.5 becomes "179".
	return std::to_string((int)value);
}

void
DemoOnScreen::SetUp()
{
	ASSERT_EQ(B_OK, fSession.Start(DISPLAY_TESTS_OPENBOX_RC)) << "no X server with its manager";
	std::vector<std::string> environment = fSession.Environment();
	environment.push_back("KIT_DISPLAY=sdl");
	ASSERT_EQ(B_OK, fDemo.Start({DISPLAY_TESTS_DEMO}, environment));
	ASSERT_EQ(B_OK, fDemo.WaitForLine("ready", nullptr, TIMEOUT)) << "the demo never got ready";
	// Only lines already printed are parsed, so this has to follow the wait for "ready".
	ParseLayout();
	ASSERT_EQ(B_OK, FindWindow(WINDOW_TITLE, &fWindow)) << "no window on the screen";
}

void
DemoOnScreen::TearDown()
{
	// The demo ends while its X server is still there: fSession is a member and outlives TearDown.
	fDemo.Stop();
}

void
DemoOnScreen::Xdo(const std::vector<std::string>& arguments)
{
	std::vector<std::string> command = {"xdotool"};
	command.insert(command.end(), arguments.begin(), arguments.end());
	std::string joined;
	for (const std::string& word : command)
		joined += word + " ";
	EXPECT_EQ(B_OK, fSession.Run(command)) << joined;
}

void
DemoOnScreen::MoveTo(BPoint point)
{
	Xdo({"mousemove", "--window", fWindow, Number(point.x), Number(point.y)});
}

void
DemoOnScreen::Click(BPoint point)
{
	MoveTo(point);
	Xdo({"click", "1"});
}

void
DemoOnScreen::ParseLayout()
{
	// Each call goes through all the demo's lines again, so without this the values would pile up.
	fLayout.clear();
	for (const std::string& line : fDemo.Lines()) {
		std::istringstream words(line);
		std::string kind, name;
		words >> kind >> name;
		if (kind != "layout" && kind != "ramp" && kind != "screen")
			continue;
		float value;
		// A "screen" line has no name, so its second word is already a number: "screen 800 600"
		// stores 800 from name, then 600 from the loop, under "screen". Lines that repeat a name
		// append to the same list, and Layout reads its first two values.
		std::vector<float>& values = fLayout[kind == "screen" ? kind : name];
		if (kind == "screen")
			values.push_back(std::stof(name));
		while (words >> value)
			values.push_back(value);
	}
}

BPoint
DemoOnScreen::Layout(const std::string& name)
{
	// Windows opened during a test report their places later than SetUp's parse, so the lines are
	// read afresh.
	ParseLayout();
	auto found = fLayout.find(name);
	if (found == fLayout.end() || found->second.size() < 2) {
		ADD_FAILURE() << "the demo reported no place for " << name;
		return BPoint(0, 0);
	}
	return BPoint(found->second[0], found->second[1]);
}

std::string
DemoOnScreen::WaitForLine(const std::string& prefix)
{
	std::string line;
	if (fDemo.WaitForLine(prefix, &line, TIMEOUT) != B_OK)
		return "";
	return line;
}

std::string
DemoOnScreen::TextAfter(const std::vector<std::vector<std::string>>& commands)
{
	Click(Layout("text"));
	// Emptying the view first keeps text from an earlier call out of the result.
	Xdo({"key", "ctrl+a", "BackSpace"});
	for (const std::vector<std::string>& command : commands)
		Xdo(command);
	// This shortcut makes the demo print the view's content as a "text [...]" line, so it comes
	// after all the commands.
	Xdo({"key", "ctrl+t"});
	return WaitForLine("text ");
}

status_t
DemoOnScreen::FindWindow(const std::string& title, std::string* window, bool visible)
{
	std::vector<std::string> search = {"xdotool", "search"};
	if (visible)
		search.push_back("--onlyvisible");
	// xdotool takes the name as a regular expression; the anchors keep out titles that merely
	// contain this one.
	search.insert(search.end(), {"--name", "^" + title + "$"});
	// Empty output means not yet. When several windows match, the first line's id is taken.
	bool found = Eventually([&] {
		std::string output;
		if (fSession.Run(search, &output) != B_OK || output.empty())
			return false;
		*window = output.substr(0, output.find('\n'));
		return true;
	});
	return found ? B_OK : B_TIMED_OUT;
}

status_t
DemoOnScreen::Geometry(const std::string& window, WindowGeometry* geometry)
{
	std::string output;
	status_t status = fSession.Run({"xwininfo", "-id", window}, &output);
	if (status != B_OK)
		return status;
	// Each number is read right behind its label, with atoi skipping the spaces: "Width: 360"
	// gives 360. A missing label ends the call with the earlier fields already written.
	const struct
	{
		const char* label;
		int32* value;
	} fields[] = {
	        {"Absolute upper-left X:", &geometry->x},
	        {"Absolute upper-left Y:", &geometry->y},
	        {"Width:", &geometry->width},
	        {"Height:", &geometry->height},
	};
	for (const auto& field : fields) {
		size_t at = output.find(field.label);
		if (at == std::string::npos)
			return B_BAD_DATA;
		*field.value = atoi(output.c_str() + at + strlen(field.label));
	}
	geometry->viewable = output.find("Map State: IsViewable") != std::string::npos;
	return B_OK;
}

status_t
DemoOnScreen::WaitForViewable(const std::string& window, bool viewable)
{
	bool reached = Eventually([&] {
		// A window that is gone shows nothing either.
		WindowGeometry geometry;
		return Geometry(window, &geometry) == B_OK ? geometry.viewable == viewable : !viewable;
	});
	return reached ? B_OK : B_TIMED_OUT;
}

status_t
DemoOnScreen::Screenshot(const std::string& window, PixelImage* image)
{
	std::string dump;
	status_t status = fSession.Run({"xwd", "-silent", "-id", window}, &dump);
	if (status != B_OK)
		return status;
	return ReadXwd(dump, image);
}

bool
DemoOnScreen::ShowsNear(BPoint point, rgb_color expected, rgb_color* shown)
{
	return Eventually([&] {
		PixelImage image;
		if (Screenshot(fWindow, &image) != B_OK)
			return false;
		*shown = image.ColorAt((int32)point.x, (int32)point.y);
		// The channels are promoted to int before subtracting, so a difference can be negative:
		// 220 accepts 217 to 223.
		return abs(shown->red - expected.red) <= 3 && abs(shown->green - expected.green) <= 3 &&
		       abs(shown->blue - expected.blue) <= 3;
	});
}

bool
DemoOnScreen::Eventually(const std::function<bool()>& condition)
{
	bigtime_t deadline = system_time() + TIMEOUT;
	while (!condition()) {
		// The deadline is checked only after a failed try, so the condition runs at least once,
		// then about every 20 ms.
		if (system_time() >= deadline)
			return false;
		snooze(20000);
	}
	return true;
}

std::string
DemoOnScreen::WaitForOutput(const std::vector<std::string>& arguments, const std::string& expected)
{
	std::string output;
	// The result is ignored because the caller compares the returned output, which on a timeout
	// shows what came last.
	Eventually([&] { return fSession.Run(arguments, &output) == B_OK && output == expected; });
	return output;
}

void
DemoOnScreen::PressCloseButton(const std::string& window)
{
	WindowGeometry geometry;
	if (Geometry(window, &geometry) != B_OK) {
		ADD_FAILURE() << "no window " << window;
		return;
	}
	// Without --window these are screen coordinates: a window at 100, 50 and 360 wide is clicked
	// at 450, 40.
	Xdo({"mousemove", Number(geometry.x + geometry.width - 10), Number(geometry.y - 10), "click",
	     "1"});
}
