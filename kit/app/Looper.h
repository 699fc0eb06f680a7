// BLooper: a thread with a message queue that dispatches each message to a handler.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <app/Handler.h>
#include <app/MessageQueue.h>
#include <app/Messenger.h>
#include <app/private/RecursiveLock.h>
#include <kernel/OS.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;

enum {
	B_LOOPER_PORT_DEFAULT_CAPACITY = 200,
};

// Threads and locking. Run() starts the looper's own thread, which takes messages from the
// queue in the order they were posted and dispatches each with the looper locked. The lock
// is recursive and may be taken from any thread; while another thread holds it, the looper
// waits before its next dispatch. PostMessage may be called from any thread, locked or not.
//
// Life. A looper is created unlocked and not running. Quit() ends it and deletes it: called
// on the looper's own thread (usually from a handler), the current dispatch finishes and the
// thread then deletes the looper; called from another thread, that thread must hold the lock,
// and Quit() returns once the looper's thread has ended and the looper is deleted. A looper
// that never ran is simply deleted. Messages still queued are deleted with the looper. A
// running looper is ended with Quit(), never deleted directly.
//
// Subclasses. DispatchMessage is virtual. LoopStarted() runs on the looper's thread, locked,
// before the first message; LoopEnding() runs there, locked, after the last one and before
// the looper is deleted. QuitRequested() answers B_QUIT_REQUESTED.
//
// The priority and port capacity are taken for the API's sake: every looper thread runs at
// the normal priority, and the queue grows as needed, so posting never blocks. A message
// added straight to MessageQueue() waits for the next post to wake the looper.
class BLooper : public BHandler
{
public:
	explicit BLooper(const char* name = nullptr, int32 priority = 10,
	                 int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	virtual ~BLooper();

	// Starts the looper's thread and returns its id (B_ALREADY_RUNNING, negative, when it
	// runs already).
	virtual thread_id Run();
	virtual void Quit();
	// The default answers true.
	virtual bool QuitRequested();

	// Queue a message for the looper itself (or for handler, which must belong to it;
	// handler null: the preferred handler) and return at once. The message is copied; the
	// caller keeps it. B_BAD_HANDLER when handler belongs to another looper.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

	// Called on the looper's thread with the looper locked. The default answers
	// B_QUIT_REQUESTED for the looper itself and gives everything else to
	// handler->MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;

	// The message being dispatched, which the looper deletes after the dispatch unless it
	// was detached; then the caller owns it.
	BMessage* CurrentMessage() const;
	BMessage* DetachCurrentMessage();

	// The queue of messages not yet dispatched.
	BMessageQueue* MessageQueue() const;

	// Handlers. The looper is always its own first handler. Call these locked.
	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);
	int32 CountHandlers() const;
	BHandler* HandlerAt(int32 index) const;
	int32 IndexOf(BHandler* handler) const;
	BHandler* PreferredHandler() const;
	void SetPreferredHandler(BHandler* handler);

	bool Lock();
	status_t LockWithTimeout(bigtime_t timeout);
	void Unlock();
	// Whether the calling thread holds the lock.
	bool IsLocked() const;
	// The thread holding the lock, or -1.
	thread_id LockingThread() const;
	int32 CountLocks() const;

	// The looper's thread, or -1 before Run().
	thread_id Thread() const;
	bool IsRunning() const;

	// The looper whose thread is the calling one, or null.
	static BLooper* LooperForThread(thread_id thread);

protected:
	virtual void LoopStarted();
	virtual void LoopEnding();

	// For BApplication::Run: marks the calling thread as the looper's and runs the loop on
	// it until EndLoop() is called; the looper is not deleted afterwards.
	void RunLoopOnCurrentThread();
	// Asks the loop to end after the current message; callable from any thread.
	void EndLoop();
	// Whether the loop was asked to end.
	bool IsQuitting() const;
	// Releases every lock level the calling thread holds; the number released.
	int32 UnlockFully();

private:
	friend class BHandler;
	friend class BMessage;
	friend class BMessenger;

	// Called with the registry's lock held or on a looper known to be alive.
	status_t _PostCopy(const BMessage* message, int32 handlerToken, bool preferred,
	                   const BMessenger& replyTo);
	bool _HasHandlerToken(int32 handlerToken) const;
	BHandler* _HandlerForToken(int32 handlerToken) const;
	void _Enqueue(BMessage* message);
	void _ThreadMain();
	// Dispatches until asked to end, or until the lock is closed under it by the destructor.
	void _Loop();
	BHandler* _ResolveTarget(const BMessage* message) const;
	void _Pin();
	void _Unpin();
	// Unregisters the looper and deletes it; what every Quit ends with.
	void _Delete();

	int32 fToken;
	mutable std::mutex fHandlerLock;
	std::vector<BHandler*> fHandlers;
	BHandler* fPreferred = nullptr;

	mutable BMessageQueue fQueue;
	std::mutex fWakeLock;
	std::condition_variable fWake;
	bool fSignaled = false;

	// The looper's own lock, and the count of threads that pinned the looper while they
	// wait for it.
	BPrivate::RecursiveLock fLock;
	std::mutex fPinState;
	std::condition_variable fPinsReleased;
	int32 fPins = 0;

	std::thread fThreadObject;
	std::atomic<thread_id> fThread{-1};
	std::atomic<bool> fQuitting{false};
	std::atomic<bool> fQuitClaimed{false};
	bool fDeleteWhenLoopEnds = false;
	BMessage* fCurrentMessage = nullptr;
};

#endif // _LOOPER_H
