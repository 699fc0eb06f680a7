// The demonstration program on a private X server, driven with real X input.
#include "DemoFixture.h"

#include "ScreenImages.h"

#include <kernel/OS.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const char* const WINDOW_TITLE = "Kit Demo";

std::string
Number(float value)
{
	return std::to_string((int)value);
}

} // namespace

void
DemoOnScreen::SetUp()
{
	ASSERT_EQ(B_OK, fSession.Start(DISPLAY_TESTS_OPENBOX_RC)) << "no X server with its manager";
	std::vector<std::string> environment = fSession.Environment();
	environment.push_back("KIT_DISPLAY=sdl");
	ASSERT_EQ(B_OK, fDemo.Start({DISPLAY_TESTS_DEMO}, environment));
	ASSERT_EQ(B_OK, fDemo.WaitForLine("ready", nullptr, TIMEOUT)) << "the demo never got ready";
	ParseLayout();
	ASSERT_EQ(B_OK, FindWindow(WINDOW_TITLE, &fWindow)) << "no window on the screen";
}

void
DemoOnScreen::TearDown()
{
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
	fLayout.clear();
	for (const std::string& line : fDemo.Lines()) {
		std::istringstream words(line);
		std::string kind, name;
		words >> kind >> name;
		if (kind != "layout" && kind != "ramp" && kind != "screen")
			continue;
		float value;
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
	Xdo({"key", "ctrl+a", "BackSpace"});
	for (const std::vector<std::string>& command : commands)
		Xdo(command);
	Xdo({"key", "ctrl+t"});
	return WaitForLine("text ");
}

status_t
DemoOnScreen::FindWindow(const std::string& title, std::string* window, bool visible)
{
	bigtime_t deadline = system_time() + TIMEOUT;
	for (;;) {
		std::string output;
		std::vector<std::string> search = {"xdotool", "search"};
		if (visible)
			search.push_back("--onlyvisible");
		search.insert(search.end(), {"--name", "^" + title + "$"});
		if (fSession.Run(search, &output) == B_OK && !output.empty()) {
			*window = output.substr(0, output.find('\n'));
			return B_OK;
		}
		if (system_time() >= deadline)
			return B_TIMED_OUT;
		snooze(20000);
	}
}

status_t
DemoOnScreen::Geometry(const std::string& window, WindowGeometry* geometry)
{
	std::string output;
	status_t status = fSession.Run({"xwininfo", "-id", window}, &output);
	if (status != B_OK)
		return status;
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
	bigtime_t deadline = system_time() + TIMEOUT;
	for (;;) {
		// A window that is gone shows nothing either.
		WindowGeometry geometry;
		status_t status = Geometry(window, &geometry);
		if (status == B_OK ? geometry.viewable == viewable : !viewable)
			return B_OK;
		if (system_time() >= deadline)
			return B_TIMED_OUT;
		snooze(20000);
	}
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
	bigtime_t deadline = system_time() + TIMEOUT;
	for (;;) {
		PixelImage image;
		if (Screenshot(fWindow, &image) == B_OK) {
			*shown = image.ColorAt((int32)point.x, (int32)point.y);
			if (abs(shown->red - expected.red) <= 3 && abs(shown->green - expected.green) <= 3 &&
			    abs(shown->blue - expected.blue) <= 3)
				return true;
		}
		if (system_time() >= deadline)
			return false;
		snooze(20000);
	}
}
