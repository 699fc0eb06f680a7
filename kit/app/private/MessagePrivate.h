// MessagePrivate: the kit's own access to how a message was delivered.
#ifndef _MESSAGE_PRIVATE_H
#define _MESSAGE_PRIVATE_H

#include <app/Message.h>

namespace BPrivate {

// Kit-internal, for the interface kit's drag and drop: a copy of the dragged message is
// marked as dropped at a point before it is sent to the drop target. Its reply target is
// given when it is sent (BMessenger::SendMessage with a reply messenger), or set here.
class MessagePrivate
{
public:
	// where: the drop point in screen coordinates; offset: where the pointer was in the
	// dragged image.
	static void SetDropped(BMessage* message, BPoint where, BPoint offset)
	{
		message->fDropped = true;
		message->fDropPoint = where;
		message->fDropOffset = offset;
	}

	static void SetReplyTo(BMessage* message, const BMessenger& replyTo)
	{
		message->fReplyTo = replyTo;
	}
};

} // namespace BPrivate

#endif // _MESSAGE_PRIVATE_H
