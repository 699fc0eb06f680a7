// BHandler: an object that receives the messages a looper dispatches to it.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <support/SupportDefs.h>

#include <atomic>
#include <string>

class BLooper;
class BMessage;

// A handler belongs to at most one looper, which dispatches messages to it on the looper's
// thread with the looper locked. Its looper and next handler are changed only with that
// looper locked. Deleting a handler removes it from its looper, so messages still queued
// for it are dropped instead of delivered.
class BHandler
{
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	// The default passes the message to the next handler, if there is one.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;

	void SetName(const char* name);
	const char* Name() const;

	virtual void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

	// Lock the handler's looper, when it has one.
	bool LockLooper();
	status_t LockLooperWithTimeout(bigtime_t timeout);
	void UnlockLooper();

private:
	friend class BLooper;
	friend class BMessenger;

	std::string fName;
	// Read without the looper's lock by LockLooper, which then checks it again.
	std::atomic<BLooper*> fLooper{nullptr};
	BHandler* fNextHandler = nullptr;
	// Unique for the life of the process, so that a stale address can be told from a live one.
	int32 fToken;
};

#endif // _HANDLER_H
