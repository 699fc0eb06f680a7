// BMessenger: a safe address of a handler in a looper, for posting messages to it.
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// A messenger stored in a message (only meaningful inside the process).
enum {
	B_MESSENGER_TYPE = 'MSNG',
};

// A messenger names its target by tokens, not by pointers alone, so that a messenger whose
// looper or handler has been deleted fails cleanly (B_BAD_PORT_ID for a gone looper,
// B_BAD_HANDLER for a gone handler) instead of touching freed memory. It may be copied and
// used from any thread.
class BMessenger
{
public:
	BMessenger();
	// handler alone: its looper, which it must belong to. looper alone: the looper itself.
	// Both: handler must belong to looper (B_MISMATCHED_VALUES otherwise).
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
	           status_t* result = nullptr);

	bool IsValid() const;
	bool IsTargetLocal() const { return true; }
	// The target, or null when it is gone; the pointers are only safe to use while the
	// looper is locked (LockTarget).
	BHandler* Target(BLooper** looper) const;
	// Locks the target's looper when it still exists.
	bool LockTarget() const;
	status_t LockTargetWithTimeout(bigtime_t timeout) const;

	// Post a copy of message (the caller keeps it) to the target's queue and return at once.
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BMessenger replyTo) const;

	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
	friend class BLooper;
	friend class BMessage;

	int32 fLooperToken = -1;
	// -1 for the looper itself.
	int32 fHandlerToken = -1;
	// Wanting the looper's preferred handler rather than a named one.
	bool fPreferred = false;
};

#endif // _MESSENGER_H
