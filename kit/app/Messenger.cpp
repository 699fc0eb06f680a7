// BMessenger: a safe address of a handler in a looper, for posting messages to it.
#include <app/Messenger.h>

#include <app/private/LooperRegistry.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>

using BPrivate::LooperRegistry;

BMessenger::BMessenger() = default;

// Turns the pointers into tokens once and keeps no pointer. A handler alone brings its own looper;
// if both are given, they must belong together. On failure no token is set, and the reason is told
// only through result.
BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
	status_t status = B_OK;
	if (handler == nullptr && looper == nullptr)
		status = B_BAD_VALUE;
	else if (handler == nullptr) {
		// The looper alone: whichever handler it prefers when the message arrives.
		fLooperToken = looper->fToken;
		fPreferred = true;
	} else {
		BLooper* owner = handler->Looper();
		if (owner == nullptr)
			status = B_BAD_HANDLER;
		else if (looper != nullptr && looper != owner)
			status = B_MISMATCHED_VALUES;
		else {
			fLooperToken = owner->fToken;
			fHandlerToken = handler->fToken;
		}
	}
	if (result != nullptr)
		*result = status;
}

bool
BMessenger::IsValid() const
{
	if (fLooperToken < 0)
		return false;
	// A messenger for the preferred handler needs only its looper. Otherwise the handler must
	// still be in that looper, so removing it makes the messenger invalid although the looper
	// lives on.
	return LooperRegistry::Default().Use(fLooperToken, [this](BLooper* looper) -> status_t {
		if (fPreferred || looper->_HasHandlerToken(fHandlerToken))
			return B_OK;
		return B_BAD_HANDLER;
	}) == B_OK;
}

BHandler*
BMessenger::Target(BLooper** looper) const
{
	BHandler* handler = nullptr;
	BLooper* found = nullptr;
	if (fLooperToken >= 0) {
		LooperRegistry::Default().Use(fLooperToken, [&](BLooper* target) -> status_t {
			found = target;
			// For the preferred handler the result stays null while the looper is still reported,
			// so a null handler alone does not mean that the target is gone.
			if (!fPreferred)
				handler = target->_HandlerForToken(fHandlerToken);
			return B_OK;
		});
	}
	if (looper != nullptr)
		*looper = found;
	return handler;
}

bool
BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t
BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (fLooperToken < 0)
		return B_BAD_PORT_ID;
	// The looper is pinned while this thread waits for its lock, so it cannot be freed
	// under the wait; one that was asked to quit meanwhile is not handed out.
	BLooper* looper = nullptr;
	status_t status = LooperRegistry::Default().Use(fLooperToken, [&](BLooper* target) -> status_t {
		looper = target;
		target->_Pin();
		return B_OK;
	});
	if (status != B_OK)
		return status;
	status = looper->LockWithTimeout(timeout);
	// On B_OK the caller holds the looper's lock and must release it; a quitting looper is
	// unlocked here instead.
	if (status == B_OK && looper->IsQuitting()) {
		looper->Unlock();
		status = B_BAD_PORT_ID;
	}
	// This balances _Pin on timeouts too, and comes last because the looper may be freed once it
	// is unpinned.
	looper->_Unpin();
	return status;
}

status_t
BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t
BMessenger::SendMessage(BMessage* message, BHandler* replyTo) const
{
	BMessenger replyMessenger;
	if (replyTo != nullptr)
		replyMessenger = BMessenger(replyTo);
	return SendMessage(message, replyMessenger);
}

status_t
BMessenger::SendMessage(BMessage* message, BMessenger replyTo) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fLooperToken < 0)
		return B_BAD_PORT_ID;
	return LooperRegistry::Default().Use(fLooperToken, [&](BLooper* looper) -> status_t {
		return looper->_PostCopy(message, fHandlerToken, fPreferred, replyTo);
	});
}

// Compares tokens, not live targets, so copies stay equal after their looper is gone.
bool
BMessenger::operator==(const BMessenger& other) const
{
	return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken &&
	       fPreferred == other.fPreferred;
}
