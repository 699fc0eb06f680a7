// Which display a program gets: the session's screen, or none, as its environment says.
#include "ChildProcess.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const bigtime_t TIMEOUT = 30000000;

// What a program made of its display: the screen the demo reports (the private server's size
// when it got the real screen, the headless display's otherwise), or, when it gave up, its
// exit status and the kit's line about the display.
struct Outcome
{
	std::string screen;
	int exitStatus = 0;
	std::string message;
};

Outcome
RunWith(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
	Outcome outcome;
	std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"};
	command.insert(command.end(), arguments.begin(), arguments.end());
	ChildProcess program;
	if (program.Start(command, environment) != B_OK) {
		outcome.screen = "(did not start)";
		return outcome;
	}
	std::string line;
	status_t status = program.WaitForLine("screen ", &line, TIMEOUT);
	if (status == B_OK)
		outcome.screen = line;
	else if (status == B_TIMED_OUT)
		outcome.screen = "(neither a screen nor an end)";
	else if (program.Wait(TIMEOUT, &outcome.exitStatus) != B_OK)
		outcome.screen = "(no end after its output)";
	for (const std::string& output : program.Lines()) {
		if (output.find("cannot open the display") != std::string::npos)
			outcome.message = output;
	}
	return outcome;
}

// A folder of its own for what a program writes, removed with it.
class ScratchFolder
{
public:
	ScratchFolder()
	{
		char path[] = "/tmp/display-choice-XXXXXX";
		if (mkdtemp(path) != nullptr)
			fPath = path;
	}
	~ScratchFolder()
	{
		if (!fPath.empty())
			system(("rm -rf '" + fPath + "'").c_str());
	}
	const std::string& Path() const { return fPath; }

private:
	std::string fPath;
};

} // namespace

TEST(DisplayChoice, TheSessionsScreenUnlessTheEnvironmentSaysOtherwise)
{
	XSession session;
	ASSERT_EQ(B_OK, session.Start(DISPLAY_TESTS_OPENBOX_RC));
	const std::string display = "DISPLAY=" + session.DisplayName();
	const std::string real =
	        "screen " + std::to_string(XSession::WIDTH) + " " + std::to_string(XSession::HEIGHT);
	const std::string headless = "screen 1024 768";
	const std::string gone = "kit: cannot open the display (DISPLAY=:65000): ";
	const std::string none =
	        "kit: cannot open the display (neither DISPLAY nor WAYLAND_DISPLAY is set): ";
	const struct
	{
		const char* what;
		std::vector<std::string> environment;
		// The screen line, or empty when the program must end with 1, saying this first.
		std::string expected;
		std::string message;
	} cases[] = {
	        {"a session", {display, "KIT_DISPLAY=", "WAYLAND_DISPLAY="}, real, ""},
	        {"a session, forced headless", {display, "KIT_DISPLAY=headless"}, headless, ""},
	        {"a session, forced real", {display, "KIT_DISPLAY=sdl"}, real, ""},
	        {"an unknown choice", {display, "KIT_DISPLAY=vga"}, real, ""},
	        {"a session, SDL left to choose",
	         {display, "KIT_DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
	         real,
	         ""},
	        {"no session", {"DISPLAY=", "WAYLAND_DISPLAY=", "KIT_DISPLAY="}, headless, ""},
	        {"no session, forced headless",
	         {"DISPLAY=:65000", "KIT_DISPLAY=headless", "SDL_VIDEODRIVER="},
	         headless,
	         ""},
	        // A screen that cannot be opened would leave the window where nobody sees it.
	        {"no session, forced real",
	         {"DISPLAY=", "WAYLAND_DISPLAY=", "KIT_DISPLAY=sdl"},
	         "",
	         none + "x11 not available"},
	        {"a session that is gone",
	         {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "KIT_DISPLAY="},
	         "",
	         gone + "x11 not available"},
	        // SDL would fall back on a driver that shows nothing.
	        {"a session that is gone, SDL left to choose",
	         {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "KIT_DISPLAY=", "SDL_VIDEODRIVER="},
	         "",
	         gone},
	        {"a session that is gone, SDL told to show nothing",
	         {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "KIT_DISPLAY=", "SDL_VIDEODRIVER=offscreen"},
	         "",
	         gone + "SDL's \"offscreen\" driver shows nothing"},
	};
	for (const auto& entry : cases) {
		std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11"};
		environment.insert(environment.end(), entry.environment.begin(), entry.environment.end());
		Outcome outcome = RunWith({DISPLAY_TESTS_DEMO}, environment);
		if (!entry.expected.empty()) {
			EXPECT_EQ(entry.expected, outcome.screen) << entry.what;
			EXPECT_EQ("", outcome.message) << entry.what;
			continue;
		}
		EXPECT_EQ("", outcome.screen) << entry.what;
		EXPECT_EQ(1, outcome.exitStatus) << entry.what;
		EXPECT_EQ(0u, outcome.message.rfind(entry.message, 0))
		        << entry.what << ": \"" << outcome.message << "\"";
	}
}

// The programs that need a window end at once on a display that cannot be opened, rather
// than run with a window nobody sees.
TEST(DisplayChoice, ProgramsWithWindowsGiveUpOnADisplayThatCannotBeOpened)
{
	ScratchFolder scratch;
	ASSERT_FALSE(scratch.Path().empty());
	const std::string document = scratch.Path() + "/sample.c";
	FILE* file = fopen(document.c_str(), "w");
	ASSERT_NE(nullptr, file);
	fputs("int main(void) { return 0; }\n", file);
	fclose(file);
	const std::string folder = QUILLET_FOLDER;
	const struct
	{
		const char* what;
		std::vector<std::string> arguments;
	} cases[] = {
	        {"the settings panel", {folder + "/quillet", "settings", "C"}},
	        {"the editor", {folder + "/quillet", "edit", document}},
	        {"the Huewave application", {folder + "/Tools/Huewave"}},
	};
	for (const auto& entry : cases) {
		Outcome outcome =
		        RunWith(entry.arguments,
		                {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "KIT_DISPLAY=", "SDL_VIDEODRIVER=",
		                 "XDG_CONFIG_HOME=" + scratch.Path(), "XDG_RUNTIME_DIR=" + scratch.Path()});
		EXPECT_EQ("", outcome.screen) << entry.what;
		EXPECT_EQ(1, outcome.exitStatus) << entry.what;
		EXPECT_EQ(0u, outcome.message.rfind("kit: cannot open the display (DISPLAY=:65000): ", 0))
		        << entry.what << ": \"" << outcome.message << "\"";
	}
}
