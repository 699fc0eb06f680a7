// RecursiveLock: a lock that its holder may take again, usable from any thread.
#include <app/private/RecursiveLock.h>

#include <algorithm>
#include <chrono>

namespace BPrivate {

// A mutex guards the owner, the depth and the closed flag, and is held only briefly; holding the
// lock means being the thread recorded as owner, with -1 for free. Lock sleeps on the condition
// until Unlock, UnlockFully or Close notifies it.
status_t
RecursiveLock::Lock(bigtime_t timeout)
{
	thread_id self = find_thread(nullptr);
	std::unique_lock<std::mutex> state(fState);
	// Tested before ownership, so after Close even the holder cannot take another level.
	if (fClosed)
		return B_BAD_VALUE;
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto available = [this] { return fOwner < 0 || fClosed; };
	if (timeout == B_INFINITE_TIMEOUT)
		fFree.wait(state, available);
	else if (!fFree.wait_for(state, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
	                         available))
		return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
	// Close ends the wait too, and wins even if the lock is free.
	if (fClosed)
		return B_BAD_VALUE;
	fOwner = self;
	fCount = 1;
	return B_OK;
}

void
RecursiveLock::Unlock()
{
	std::lock_guard<std::mutex> state(fState);
	if (fOwner != find_thread(nullptr))
		return;
	// After two Locks the depth goes 2, 1, 0, and only 0 frees the lock.
	if (--fCount == 0) {
		fOwner = -1;
		fFree.notify_all();
	}
}

int32
RecursiveLock::UnlockFully()
{
	std::lock_guard<std::mutex> state(fState);
	if (fOwner != find_thread(nullptr))
		return 0;
	int32 released = fCount;
	fCount = 0;
	fOwner = -1;
	fFree.notify_all();
	return released;
}

void
RecursiveLock::Close()
{
	std::lock_guard<std::mutex> state(fState);
	fClosed = true;
	fFree.notify_all();
}

bool
RecursiveLock::IsLocked() const
{
	std::lock_guard<std::mutex> state(fState);
	return fOwner == find_thread(nullptr);
}

thread_id
RecursiveLock::Owner() const
{
	std::lock_guard<std::mutex> state(fState);
	return fOwner;
}

int32
RecursiveLock::Count() const
{
	std::lock_guard<std::mutex> state(fState);
	return fCount;
}

} // namespace BPrivate
