// BInvoker: a message and a target, for objects that send a message when used.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

// An invoker owns its message. It is used by one thread at a time (usually the thread of
// the window that holds the control); Invoke may post to a looper of any thread.
class BInvoker
{
public:
	BInvoker();
	// Takes ownership of message. The target is set as SetTarget sets it.
	BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
	BInvoker(BMessage* message, BMessenger target);
	virtual ~BInvoker();

	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	// Replaces (and deletes) the message; null leaves none.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	// The message's what-code, or 0 without a message.
	uint32 Command() const;

	// handler alone: that handler in its looper, which it must already belong to. looper
	// alone: the looper itself. Both: handler must belong to looper. Neither: no target.
	// On an error the target is cleared.
	virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
	virtual status_t SetTarget(BMessenger messenger);
	bool IsTargetLocal() const;
	BHandler* Target(BLooper** looper = nullptr) const;
	BMessenger Messenger() const;

	status_t SetHandlerForReply(BHandler* handler);
	BHandler* HandlerForReply() const;

	// Posts a copy of message (or of the invoker's own message when null) to the target,
	// with the fields "when" (system time) and "source" (this invoker) added to the copy.
	// B_BAD_VALUE without a message, B_BAD_PORT_ID without a live target.
	virtual status_t Invoke(BMessage* message = nullptr);

private:
	BMessage* fMessage = nullptr;
	BMessenger fMessenger;
	BHandler* fReplyTo = nullptr;
};

#endif // _INVOKER_H
