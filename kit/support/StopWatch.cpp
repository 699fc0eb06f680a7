// BStopWatch: elapsed time on the monotonic clock, printed when the watch goes away.
#include <support/StopWatch.h>

#include <kernel/OS.h>

#include <cinttypes>
#include <cstdio>

BStopWatch::BStopWatch(const char* name, bool silent)
    : fName(name != nullptr ? name : ""), fStart(system_time()), fSilent(silent)
{
}

BStopWatch::~BStopWatch()
{
	if (!fSilent) {
		printf("StopWatch \"%s\": %" PRId64 " usecs.\n", fName.c_str(), ElapsedTime());
		fflush(stdout);
	}
}

bigtime_t
BStopWatch::ElapsedTime() const
{
	return system_time() - fStart;
}

void
BStopWatch::Reset()
{
	fStart = system_time();
}

const char*
BStopWatch::Name() const
{
	return fName.c_str();
}
