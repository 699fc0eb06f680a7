// BMessageQueue: the ordered queue of messages waiting for a looper.
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <support/SupportDefs.h>

#include <deque>
#include <mutex>

class BMessage;

// The queue owns the messages in it. Every call may be made from any thread: each takes
// the queue's own lock, and Lock/Unlock hold it across several calls, for instance while a
// window looks through queued mouse messages. The lock is recursive.
class BMessageQueue
{
public:
	BMessageQueue();
	// Deletes the messages still queued.
	~BMessageQueue();

	BMessageQueue(const BMessageQueue&) = delete;
	BMessageQueue& operator=(const BMessageQueue&) = delete;

	// Appends message, which the queue then owns.
	void AddMessage(BMessage* message);
	// Takes message out of the queue without deleting it; the caller owns it again.
	void RemoveMessage(BMessage* message);
	// Takes out and returns the oldest message, or null when the queue is empty.
	BMessage* NextMessage();

	// The index-th message with the given what-code, or the index-th message of all; null
	// past the end. The queue keeps them. (Taking all messages by position has a name of
	// its own: with an overload, a what-code constant would pick it as an index.)
	BMessage* FindMessage(uint32 what, int32 index = 0) const;
	BMessage* MessageAt(int32 index) const;

	int32 CountMessages() const;
	bool IsEmpty() const;

	bool Lock();
	void Unlock();

private:
	mutable std::recursive_mutex fLock;
	std::deque<BMessage*> fMessages;
};

#endif // _MESSAGE_QUEUE_H
