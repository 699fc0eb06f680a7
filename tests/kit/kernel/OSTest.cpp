// Time and thread identity: the monotonic clock, sleeping, and per-thread ids.
#include <kernel/OS.h>

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {

// Checks the kit's time and thread calls against what the system guarantees: sleeps have a lower
// bound but no upper one, clock readings may repeat but not fall, and thread and team ids match
// those of Linux.
TEST(OSTest, SnoozeWaitsAtLeastTheTimeAsked)
{
	for (bigtime_t duration : {bigtime_t(1000), bigtime_t(20000)}) {
		bigtime_t start = system_time();
		EXPECT_EQ(snooze(duration), B_OK);
		EXPECT_GE(system_time() - start, duration) << "asked " << duration;
	}
	EXPECT_EQ(snooze(0), B_OK);
	EXPECT_EQ(snooze(-5), B_OK);
}

TEST(OSTest, SystemTimeNeverGoesBack)
{
	bigtime_t previous = system_time();
	EXPECT_GT(previous, 0);
	for (int i = 0; i < 10000; i++) {
		bigtime_t now = system_time();
		// Equal readings are allowed, as two calls can fall within the same microsecond.
		ASSERT_GE(now, previous);
		previous = now;
	}
}

TEST(OSTest, FindThreadNamesTheCallingThread)
{
	thread_id self = find_thread(nullptr);
	EXPECT_EQ(self, (thread_id)gettid());
	thread_id other = 0;
	// Joined at once, so other is written before it is read.
	std::thread([&other] { other = find_thread(nullptr); }).join();
	EXPECT_GT(other, 0);
	EXPECT_NE(other, self);
	EXPECT_EQ(find_thread("some name"), B_NAME_NOT_FOUND);
	EXPECT_EQ(current_team(), (team_id)getpid());
}

} // namespace
