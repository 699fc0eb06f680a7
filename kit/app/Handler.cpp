// BHandler: an object that receives the messages a looper dispatches to it.
#include <app/Handler.h>

#include <app/private/LooperRegistry.h>

#include <app/Looper.h>

using BPrivate::LooperRegistry;

// Ties an object to the looper that delivers its messages, identifies it by a token and passes
// unhandled messages along a chain of next handlers. The looper sets and clears fLooper, which the
// locking calls read before they hold any lock.
BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""), fToken(LooperRegistry::NextHandlerToken())
{
}

BHandler::~BHandler()
{
	// For a looper this finds null, since its own destructor has already cleared fLooper.
	if (BLooper* looper = fLooper)
		looper->RemoveHandler(this);
}

void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr)
		fNextHandler->MessageReceived(message);
}

BLooper*
BHandler::Looper() const
{
	return fLooper;
}

void
BHandler::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}

const char*
BHandler::Name() const
{
	return fName.c_str();
}

void
BHandler::SetNextHandler(BHandler* handler)
{
	// A handler that followed itself would make MessageReceived recurse without end; longer cycles
	// are not checked for.
	if (handler == this)
		return;
	fNextHandler = handler;
}

BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}

bool
BHandler::LockLooper()
{
	BLooper* looper = fLooper;
	if (looper == nullptr || !looper->Lock())
		return false;
	// The handler may have moved to another looper while this thread waited.
	if (fLooper != looper) {
		looper->Unlock();
		return false;
	}
	return true;
}

status_t
BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper;
	if (looper == nullptr)
		return B_BAD_VALUE;
	status_t status = looper->LockWithTimeout(timeout);
	if (status != B_OK)
		return status;
	if (fLooper != looper) {
		looper->Unlock();
		return B_MISMATCHED_VALUES;
	}
	return B_OK;
}

void
BHandler::UnlockLooper()
{
	if (BLooper* looper = fLooper)
		looper->Unlock();
}
