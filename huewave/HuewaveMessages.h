// The what-codes Huewave's windows send one another and themselves.
#ifndef _HUEWAVE_MESSAGES_H
#define _HUEWAVE_MESSAGES_H

#include <support/SupportDefs.h>

enum {
	// The main window's menus.
	MSG_PREVIEW = 'BROW',
	MSG_HELP = 'HELP',
	MSG_EDIT_START_COLOR = 'CRST',
	MSG_EDIT_END_COLOR = 'CREN',
	MSG_COPY_HTML = 'COPY',
	MSG_TOGGLE_WRAP = 'WRAP',
	// A picker changed its colour: the main window regenerates.
	MSG_REFRESH = 'REFR',
	// The pickers' own controls.
	MSG_COLOR_CHANGED = 'COLO',
	MSG_CANCEL_COLOR = 'CANC',
	MSG_DEFAULT_COLOR = 'DEFA',
};

#endif // _HUEWAVE_MESSAGES_H
