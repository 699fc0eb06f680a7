// The demonstration program on a private X server, driven with real X input.
#ifndef _DISPLAY_TESTS_DEMO_FIXTURE_H
#define _DISPLAY_TESTS_DEMO_FIXTURE_H

#include "ChildProcess.h"
#include "XSession.h"

#include <interface/Rect.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Where X has a window and whether it shows it.
struct WindowGeometry
{
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;
	bool viewable = false;
};

// DemoOnScreen: each test gets its own server, window manager and demo, which reports on
// its standard output what it receives. Every wait is bounded.
class DemoOnScreen : public testing::Test
{
protected:
	static constexpr bigtime_t TIMEOUT = 30000000;

	// A coordinate as the X tools take it.
	static std::string Number(float value);

	void SetUp() override;
	void TearDown() override;

	// Runs xdotool with these arguments; the test fails when it does.
	void Xdo(const std::vector<std::string>& arguments);
	void MoveTo(BPoint windowPoint);
	void Click(BPoint windowPoint);
	// A control's centre in the window, as the demo reported it.
	BPoint Layout(const std::string& name);
	// Reads the places the demo reported so far into fLayout.
	void ParseLayout();
	// The next line the demo prints that starts with the prefix, or "" after the bound.
	std::string WaitForLine(const std::string& prefix);
	// Types text into the text view and prints it back.
	std::string TextAfter(const std::vector<std::vector<std::string>>& commands);

	// Polls the condition until it holds, with the bound; whether it came to hold.
	bool Eventually(const std::function<bool()>& condition);
	// Runs an X tool until it prints the expected output, with the bound; what it printed last.
	std::string WaitForOutput(const std::vector<std::string>& arguments,
	                          const std::string& expected);
	// Clicks the window manager's only title-bar button, at the right end of the bar above.
	void PressCloseButton(const std::string& window);

	status_t FindWindow(const std::string& title, std::string* window, bool visible = true);
	status_t Geometry(const std::string& window, WindowGeometry* geometry);
	// Waits until X shows the window, or until it shows it no more (or the window is gone).
	status_t WaitForViewable(const std::string& window, bool viewable);
	status_t Screenshot(const std::string& window, PixelImage* image);
	// Waits until the demo window shows a colour within a few steps of this one at the point.
	bool ShowsNear(BPoint point, rgb_color expected, rgb_color* shown);

	XSession fSession;
	ChildProcess fDemo;
	std::string fWindow;
	std::map<std::string, std::vector<float>> fLayout;
};

#endif // _DISPLAY_TESTS_DEMO_FIXTURE_H
