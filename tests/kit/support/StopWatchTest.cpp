// BStopWatch: elapsed time and the one line it prints when it goes away.
#include <support/StopWatch.h>

#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Checks BStopWatch's timing and the line it prints, by capturing standard output around its
// lifetime. The printing happens in the destructor, so an inner block ends the watch before the
// captured text is fetched.
TEST(StopWatchTest, PrintsNameAndElapsedMicrosecondsOnDestruction)
{
	testing::internal::CaptureStdout();
	{
		BStopWatch watch("Parser");
		snooze(2000);
	}
	std::string output = testing::internal::GetCapturedStdout();
	std::smatch match;
	ASSERT_TRUE(
	        std::regex_match(output, match, std::regex("StopWatch \"Parser\": (\\d+) usecs\\.\n")))
	        << "printed: " << output;
	// Only a lower bound is checked, since a sleep may overrun.
	EXPECT_GE(std::stoll(match[1]), 2000);
}

TEST(StopWatchTest, SilentWatchPrintsNothing)
{
	testing::internal::CaptureStdout();
	{
		BStopWatch watch("Quiet", true);
		EXPECT_STREQ(watch.Name(), "Quiet");
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(StopWatchTest, ResetRestartsTheCount)
{
	BStopWatch watch(nullptr, true);
	EXPECT_STREQ(watch.Name(), "");
	snooze(5000);
	bigtime_t before = watch.ElapsedTime();
	EXPECT_GE(before, 5000);
	watch.Reset();
	// The new count leaves out the sleep before Reset, so it must be below the earlier reading.
	EXPECT_LT(watch.ElapsedTime(), before);
	EXPECT_GE(watch.ElapsedTime(), 0);
}

} // namespace
