// BInvoker: a message and a target, for objects that send a message when used.
#include <app/Invoker.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <kernel/OS.h>

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
	SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : fMessage(message), fMessenger(target)
{
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t
BInvoker::SetMessage(BMessage* message)
{
	if (message == fMessage)
		return B_OK;
	delete fMessage;
	fMessage = message;
	return B_OK;
}

BMessage*
BInvoker::Message() const
{
	return fMessage;
}

uint32
BInvoker::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	fMessenger = BMessenger();
	if (handler == nullptr && looper == nullptr)
		return B_OK;
	status_t status;
	BMessenger messenger(handler, looper, &status);
	if (status == B_OK)
		fMessenger = messenger;
	return status;
}

status_t
BInvoker::SetTarget(BMessenger messenger)
{
	fMessenger = messenger;
	return B_OK;
}

bool
BInvoker::IsTargetLocal() const
{
	return fMessenger.IsTargetLocal();
}

BHandler*
BInvoker::Target(BLooper** looper) const
{
	return fMessenger.Target(looper);
}

BMessenger
BInvoker::Messenger() const
{
	return fMessenger;
}

status_t
BInvoker::SetHandlerForReply(BHandler* handler)
{
	fReplyTo = handler;
	return B_OK;
}

BHandler*
BInvoker::HandlerForReply() const
{
	return fReplyTo;
}

status_t
BInvoker::Invoke(BMessage* message)
{
	if (message == nullptr)
		message = fMessage;
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*message);
	// The receiver can tell when and from what the message came; a field of another type
	// under one of these names is left as the sender made it.
	if (copy.HasInt64("when"))
		copy.ReplaceInt64("when", system_time());
	else
		copy.AddInt64("when", system_time());
	if (copy.HasPointer("source"))
		copy.ReplacePointer("source", this);
	else
		copy.AddPointer("source", this);
	return fMessenger.SendMessage(&copy, fReplyTo);
}
