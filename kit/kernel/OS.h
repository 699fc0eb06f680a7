// The kernel kit: time, sleeping and thread identity.
#ifndef _OS_H
#define _OS_H

#include <support/SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;

// A timeout that never expires.
#define B_INFINITE_TIMEOUT ((bigtime_t)INT64_MAX)

// Sleeps for at least `microseconds` (nothing for zero or less), resuming after signals.
// Returns B_OK.
status_t snooze(bigtime_t microseconds);

// Microseconds on a monotonic clock; only differences are meaningful.
bigtime_t system_time();

// The calling thread's id when `name` is null; B_NAME_NOT_FOUND otherwise, since threads
// are not looked up by name.
thread_id find_thread(const char* name);

// The id of the running process.
team_id current_team();

#endif // _OS_H
