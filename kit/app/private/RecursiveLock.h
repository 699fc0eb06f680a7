// RecursiveLock: a lock that its holder may take again, usable from any thread (kit-internal).
#ifndef _RECURSIVE_LOCK_H
#define _RECURSIVE_LOCK_H

#include <kernel/OS.h>

#include <condition_variable>
#include <mutex>

namespace BPrivate {

// Knows which thread holds it and how often, so that callers can ask whether they hold it.
// Once closed, every waiting and later Lock fails; the lock itself must still outlive
// every call on it.
class RecursiveLock
{
public:
	RecursiveLock() = default;
	RecursiveLock(const RecursiveLock&) = delete;
	RecursiveLock& operator=(const RecursiveLock&) = delete;

	// B_OK; B_TIMED_OUT (B_WOULD_BLOCK for a timeout of zero or less) when another thread
	// kept it; B_BAD_VALUE once closed.
	status_t Lock(bigtime_t timeout = B_INFINITE_TIMEOUT);
	// Does nothing for a thread that does not hold it.
	void Unlock();
	// Releases every level the calling thread holds; how many that were.
	int32 UnlockFully();
	void Close();

	// Whether the calling thread holds it.
	bool IsLocked() const;
	// The holding thread, or -1.
	thread_id Owner() const;
	// How many levels the holder holds.
	int32 Count() const;

private:
	mutable std::mutex fState;
	std::condition_variable fFree;
	thread_id fOwner = -1;
	int32 fCount = 0;
	bool fClosed = false;
};

} // namespace BPrivate

#endif // _RECURSIVE_LOCK_H
