// What-codes that add-ons post to the host. Both messages carry no fields.
#ifndef _ADD_ON_MESSAGES_H
#define _ADD_ON_MESSAGES_H

#include <support/SupportDefs.h>

enum : uint32 {
	// Posted to the host's application object by a settings panel's "Pick Color" button.
	PICK_COLOR_REQUEST = 9500,
	// Posted to the host window after a tool has replaced the document's whole text.
	TOOL_TEXT_REPLACED = 9502,
};

#endif // _ADD_ON_MESSAGES_H
