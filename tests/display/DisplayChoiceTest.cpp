// Which display a program gets: the session's screen, or none, as its environment says.
#include "ChildProcess.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bigtime_t TIMEOUT = 30000000;

// The screen the demo reports: the private server's size when it got the real screen, the
// headless display's otherwise.
std::string
ScreenOf(const std::vector<std::string>& environment)
{
	ChildProcess demo;
	if (demo.Start({DISPLAY_TESTS_DEMO}, environment) != B_OK)
		return "(no demo)";
	std::string line;
	if (demo.WaitForLine("screen ", &line, TIMEOUT) != B_OK)
		return "(no screen line)";
	return line;
}

} // namespace

TEST(DisplayChoice, TheSessionsScreenUnlessTheEnvironmentSaysOtherwise)
{
	XSession session;
	ASSERT_EQ(B_OK, session.Start(DISPLAY_TESTS_OPENBOX_RC));
	const std::string display = "DISPLAY=" + session.DisplayName();
	const std::string real =
	        "screen " + std::to_string(XSession::WIDTH) + " " + std::to_string(XSession::HEIGHT);
	const std::string headless = "screen 1024 768";
	const struct
	{
		const char* what;
		std::vector<std::string> environment;
		std::string expected;
	} cases[] = {
	        {"a session", {display, "KIT_DISPLAY=", "WAYLAND_DISPLAY="}, real},
	        {"a session, forced headless", {display, "KIT_DISPLAY=headless"}, headless},
	        {"a session, forced real", {display, "KIT_DISPLAY=sdl"}, real},
	        {"an unknown choice", {display, "KIT_DISPLAY=vga"}, real},
	        {"no session", {"DISPLAY=", "WAYLAND_DISPLAY=", "KIT_DISPLAY="}, headless},
	        // A screen that cannot be opened leaves the program running without one.
	        {"no session, forced real",
	         {"DISPLAY=", "WAYLAND_DISPLAY=", "KIT_DISPLAY=sdl"},
	         headless},
	        {"a session that is gone", {"DISPLAY=:65000", "KIT_DISPLAY="}, headless},
	};
	for (const auto& entry : cases) {
		std::vector<std::string> environment = entry.environment;
		environment.push_back("SDL_VIDEODRIVER=x11");
		EXPECT_EQ(entry.expected, ScreenOf(environment)) << entry.what;
	}
}
