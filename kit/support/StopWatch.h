// BStopWatch: measures the time from its creation and reports it when destroyed.
#ifndef _STOP_WATCH_H
#define _STOP_WATCH_H

#include <support/SupportDefs.h>

#include <string>

// On destruction, unless silent, prints one line to standard output:
//   StopWatch "<name>": <microseconds> usecs.
// The object belongs to the thread that uses it; it holds no lock.
class BStopWatch
{
public:
	explicit BStopWatch(const char* name, bool silent = false);
	~BStopWatch();

	BStopWatch(const BStopWatch&) = delete;
	BStopWatch& operator=(const BStopWatch&) = delete;

	// Microseconds since creation or the last Reset.
	bigtime_t ElapsedTime() const;
	void Reset();
	// Never null; the empty string when created with a null name.
	const char* Name() const;

private:
	std::string fName;
	bigtime_t fStart;
	bool fSilent;
};

#endif // _STOP_WATCH_H
