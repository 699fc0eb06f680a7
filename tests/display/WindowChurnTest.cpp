// Windows that come and go on a real screen while other threads of the program draw.
#include "ChildProcess.h"
#include "ProgramRun.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bigtime_t TIMEOUT = 120000000;

} // namespace

// A window closed while another thread wakes the screen's thread, or while the window
// manager drops its frame, leaves X errors about a window that is gone; the program goes on.
TEST(WindowChurn, WindowsClosedWhileOthersDrawLeaveTheProgramRunning)
{
	XSession session;
	ASSERT_EQ(B_OK, session.Start(DISPLAY_TESTS_OPENBOX_RC));
	std::vector<std::string> environment = session.Environment();
	environment.push_back("KIT_DISPLAY=sdl");
	RunOptions options = WithEnvironment(environment);
	options.limit = std::chrono::milliseconds(TIMEOUT / 1000);
	ProgramResult result = RunProgram(DISPLAY_TESTS_WINDOW_CHURN, {"1500"}, options);
	ASSERT_FALSE(result.timedOut) << Describe(result);
	EXPECT_EQ(0, result.exitStatus) << "the program ended early after " << result.output;
	EXPECT_EQ("done 1500\n", result.output);
}
