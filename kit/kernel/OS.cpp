// Time and thread identity on Linux: CLOCK_MONOTONIC and gettid.
#include <kernel/OS.h>

#include <cerrno>
#include <ctime>
#include <unistd.h>

status_t
snooze(bigtime_t microseconds)
{
	if (microseconds <= 0)
		return B_OK;
	// An absolute deadline on the monotonic clock, so signals neither cut the sleep short nor
	// stretch it by restarting a relative wait.
	timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	bigtime_t seconds = microseconds / 1000000;
	long nanoseconds = deadline.tv_nsec + (long)(microseconds % 1000000) * 1000;
	if (seconds > INT64_MAX / 2 - deadline.tv_sec)
		seconds = INT64_MAX / 2 - deadline.tv_sec;
	deadline.tv_sec += (time_t)seconds + nanoseconds / 1000000000;
	deadline.tv_nsec = nanoseconds % 1000000000;
	while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
	}
	return B_OK;
}

bigtime_t
system_time()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (bigtime_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

thread_id
find_thread(const char* name)
{
	if (name != nullptr)
		return B_NAME_NOT_FOUND;
	return (thread_id)gettid();
}

team_id
current_team()
{
	return (team_id)getpid();
}
