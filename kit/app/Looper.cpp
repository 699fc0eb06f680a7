// BLooper: a thread with a message queue that dispatches each message to a handler.
#include <app/Looper.h>

#include <app/private/LooperRegistry.h>

#include <app/Message.h>

#include <algorithm>
#include <cstdio>
#include <future>

using BPrivate::LooperRegistry;

BLooper::BLooper(const char* name, int32 /*priority*/, int32 /*portCapacity*/) : BHandler(name)
{
	fLooper = this;
	fHandlers.push_back(this);
	fToken = LooperRegistry::Default().Register(this);
}

BLooper::~BLooper()
{
	// Unregistered first, so that no thread can reach the looper any more.
	LooperRegistry::Default().Unregister(fToken);

	// Deleted directly while its thread runs: stop the thread before anything goes.
	if (fThreadObject.joinable() && fThreadObject.get_id() != std::this_thread::get_id()) {
		EndLoop();
		UnlockFully();
		fThreadObject.join();
	} else if (fThreadObject.joinable())
		fThreadObject.detach();

	{
		// Threads still waiting for the lock give up; those that pinned the looper while
		// looking it up are waited for, so that none touches it after it is gone.
		fLock.Close();
		std::unique_lock<std::mutex> pins(fPinState);
		fPinsReleased.wait(pins, [this] { return fPins == 0; });
	}
	{
		// A poster still handing over a message finishes first.
		std::lock_guard<std::mutex> wake(fWakeLock);
	}

	delete fCurrentMessage;
	fCurrentMessage = nullptr;

	std::lock_guard<std::mutex> guard(fHandlerLock);
	for (BHandler* handler : fHandlers)
		handler->fLooper = nullptr;
	fHandlers.clear();
	// The queue deletes the messages still in it.
}

thread_id
BLooper::Run()
{
	if (fThread.load() >= 0 || fThreadObject.joinable())
		return B_ALREADY_RUNNING;
	// The thread waits until its handle is stored: a looper that quits at once deletes
	// itself on that thread, and its destructor must find the handle to detach it. Each
	// promise is owned by the side that fulfils it, so neither dies while it is being set.
	std::promise<thread_id> started;
	std::future<thread_id> startedId = started.get_future();
	std::promise<void> stored;
	fThreadObject = std::thread(
	        [this](std::promise<thread_id> started, std::future<void> stored) {
		        fThread = find_thread(nullptr);
		        started.set_value(fThread.load());
		        stored.wait();
		        _ThreadMain();
	        },
	        std::move(started), stored.get_future());
	stored.set_value();
	return startedId.get();
}

void
BLooper::_ThreadMain()
{
	if (Lock()) {
		LoopStarted();
		Unlock();
	}
	_Loop();

	// The thread that asked the looper to end may still hold the lock; the hook waits.
	if (Lock()) {
		LoopEnding();
		if (!fDeleteWhenLoopEnds)
			Unlock();
	}
	// The destructor sees that it runs on the looper's own thread and detaches it.
	if (fDeleteWhenLoopEnds)
		_Delete();
}

void
BLooper::RunLoopOnCurrentThread()
{
	fThread = find_thread(nullptr);
	_Loop();
}

void
BLooper::_Loop()
{
	while (!fQuitting) {
		{
			std::unique_lock<std::mutex> wake(fWakeLock);
			fWake.wait(wake, [this] { return fSignaled || fQuitting; });
			fSignaled = false;
		}
		// Messages are taken one at a time, so a window may still look at or remove the
		// ones behind the current one.
		while (!fQuitting) {
			BMessage* message = fQueue.NextMessage();
			if (message == nullptr)
				break;
			if (!Lock()) {
				delete message;
				return;
			}
			if (fQuitting) {
				delete message;
				Unlock();
				return;
			}
			BHandler* handler = _ResolveTarget(message);
			if (handler != nullptr) {
				fCurrentMessage = message;
				DispatchMessage(message, handler);
				delete fCurrentMessage;
				fCurrentMessage = nullptr;
			} else {
				// Its handler was removed or deleted after the message was posted.
				delete message;
			}
			Unlock();
		}
	}
}

void
BLooper::EndLoop()
{
	fQuitting = true;
	{
		std::lock_guard<std::mutex> wake(fWakeLock);
		fSignaled = true;
	}
	fWake.notify_all();
}

bool
BLooper::IsQuitting() const
{
	return fQuitting;
}

void
BLooper::Quit()
{
	if (!IsLocked()) {
		fprintf(stderr, "BLooper::Quit: \"%s\" must be locked by the thread that quits it\n",
		        Name());
		return;
	}
	if (fQuitClaimed.exchange(true))
		return;

	thread_id thread = fThread.load();
	if (thread < 0 && !fThreadObject.joinable()) {
		_Delete();
		return;
	}
	if (thread == find_thread(nullptr)) {
		// The current dispatch finishes; then the loop's thread deletes the looper.
		fDeleteWhenLoopEnds = true;
		EndLoop();
		return;
	}
	EndLoop();
	UnlockFully();
	fThreadObject.join();
	_Delete();
}

void
BLooper::_Delete()
{
	// Out of reach before a subclass's destructor runs, not only once this class's does:
	// whoever saw the subclass gone must find no looper behind a messenger either.
	LooperRegistry::Default().Unregister(fToken);
	delete this;
}

bool
BLooper::QuitRequested()
{
	return true;
}

void
BLooper::LoopStarted()
{
}

void
BLooper::LoopEnding()
{
}

status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message);
}

status_t
BLooper::PostMessage(BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return _PostCopy(message, BHandler::fToken, false, BMessenger());
}

status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessenger replyMessenger;
	if (replyTo != nullptr)
		replyMessenger = BMessenger(replyTo);
	if (handler == nullptr)
		return _PostCopy(message, -1, true, replyMessenger);
	if (handler->Looper() != this)
		return B_MISMATCHED_VALUES;
	return _PostCopy(message, handler->fToken, false, replyMessenger);
}

status_t
BLooper::_PostCopy(const BMessage* message, int32 handlerToken, bool preferred,
                   const BMessenger& replyTo)
{
	if (!preferred && !_HasHandlerToken(handlerToken))
		return B_BAD_HANDLER;
	BMessage* copy = new BMessage(*message);
	copy->fTargetToken = handlerToken;
	copy->fPreferredTarget = preferred;
	copy->fReplyTo = replyTo;
	_Enqueue(copy);
	return B_OK;
}

void
BLooper::_Enqueue(BMessage* message)
{
	// The whole hand-over happens under the wake lock, which the destructor takes once before
	// the looper goes: a looper that handles this message and quits at once therefore waits
	// for the poster to be done with it.
	std::lock_guard<std::mutex> wake(fWakeLock);
	fQueue.AddMessage(message);
	fSignaled = true;
	fWake.notify_one();
}

bool
BLooper::_HasHandlerToken(int32 handlerToken) const
{
	return _HandlerForToken(handlerToken) != nullptr;
}

BHandler*
BLooper::_HandlerForToken(int32 handlerToken) const
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	for (BHandler* handler : fHandlers) {
		if (handler->fToken == handlerToken)
			return handler;
	}
	return nullptr;
}

BHandler*
BLooper::_ResolveTarget(const BMessage* message) const
{
	if (message->fPreferredTarget) {
		BHandler* preferred = PreferredHandler();
		return preferred != nullptr ? preferred : const_cast<BLooper*>(this);
	}
	return _HandlerForToken(message->fTargetToken);
}

void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr || handler == nullptr)
		return;
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void
BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}

BMessage*
BLooper::DetachCurrentMessage()
{
	BMessage* message = fCurrentMessage;
	fCurrentMessage = nullptr;
	return message;
}

BMessageQueue*
BLooper::MessageQueue() const
{
	return &fQueue;
}

void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr || handler->fLooper == this)
		return;
	// A handler belongs to one looper at a time.
	if (BLooper* previous = handler->fLooper)
		previous->RemoveHandler(handler);
	std::lock_guard<std::mutex> guard(fHandlerLock);
	fHandlers.push_back(handler);
	handler->fLooper = this;
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this)
		return false;
	std::lock_guard<std::mutex> guard(fHandlerLock);
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	if (found == fHandlers.end())
		return false;
	fHandlers.erase(found);
	handler->fLooper = nullptr;
	if (fPreferred == handler)
		fPreferred = nullptr;
	return true;
}

int32
BLooper::CountHandlers() const
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	return int32(fHandlers.size());
}

BHandler*
BLooper::HandlerAt(int32 index) const
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	if (index < 0 || size_t(index) >= fHandlers.size())
		return nullptr;
	return fHandlers[size_t(index)];
}

int32
BLooper::IndexOf(BHandler* handler) const
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	return found == fHandlers.end() ? -1 : int32(found - fHandlers.begin());
}

BHandler*
BLooper::PreferredHandler() const
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	return fPreferred;
}

void
BLooper::SetPreferredHandler(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fHandlerLock);
	if (handler != nullptr && handler->fLooper != this)
		return;
	fPreferred = handler;
}

bool
BLooper::Lock()
{
	return fLock.Lock() == B_OK;
}

status_t
BLooper::LockWithTimeout(bigtime_t timeout)
{
	return fLock.Lock(timeout);
}

void
BLooper::Unlock()
{
	fLock.Unlock();
}

int32
BLooper::UnlockFully()
{
	return fLock.UnlockFully();
}

bool
BLooper::IsLocked() const
{
	return fLock.IsLocked();
}

thread_id
BLooper::LockingThread() const
{
	return fLock.Owner();
}

int32
BLooper::CountLocks() const
{
	return fLock.Count();
}

void
BLooper::_Pin()
{
	std::lock_guard<std::mutex> pins(fPinState);
	fPins++;
}

void
BLooper::_Unpin()
{
	std::lock_guard<std::mutex> pins(fPinState);
	if (--fPins == 0)
		fPinsReleased.notify_all();
}

thread_id
BLooper::Thread() const
{
	return fThread.load();
}

bool
BLooper::IsRunning() const
{
	return fThread.load() >= 0 && !fQuitting;
}

BLooper*
BLooper::LooperForThread(thread_id thread)
{
	return LooperRegistry::Default().LooperForThread(thread);
}
