// The what-codes of the messages the kit itself sends and understands.
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

#include <support/SupportDefs.h>

enum {
	// Application and looper life.
	B_QUIT_REQUESTED = '_QRQ',
	B_ABOUT_REQUESTED = '_ABR',
	B_READY_TO_RUN = '_RTR',
	B_ARGV_RECEIVED = '_ARG',
	B_REFS_RECEIVED = '_RRC',
	B_MESSAGE_NOT_UNDERSTOOD = '_MNU',
	B_NO_REPLY = '_NRP',
	B_REPLY = '_RPY',

	// Editing commands.
	B_CUT = 'CCUT',
	B_COPY = 'COPY',
	B_PASTE = 'PSTE',
	B_SELECT_ALL = 'SALL',
	B_UNDO = 'UNDO',
	B_REDO = 'REDO',
	B_CLEAR = 'CLER',

	// Drag and drop.
	B_SIMPLE_DATA = 'DATA',
	B_MIME_DATA = 'MIME',
	B_COPY_TARGET = 'DDCP',
	B_MOVE_TARGET = 'DDMV',
	B_TRASH_TARGET = 'DDRM',

	// Input.
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_MOVED = '_MMV',
	B_MOUSE_WHEEL_CHANGED = '_MWC',
	B_KEY_DOWN = '_KYD',
	B_KEY_UP = '_KYU',
	B_MODIFIERS_CHANGED = '_MCH',

	// Windows and views.
	B_WINDOW_ACTIVATED = '_ACT',
	B_WINDOW_RESIZED = '_WRS',
	B_WINDOW_MOVED = '_WMV',
	B_VIEW_RESIZED = '_VRS',
	B_VIEW_MOVED = '_VMV',
	B_ZOOM = '_WZM',
	B_MINIMIZE = '_WMZ',
	B_PULSE = '_PUL',
	B_SCREEN_CHANGED = '_SCH',
	B_WORKSPACE_ACTIVATED = '_WAC',

	// Controls.
	B_CONTROL_INVOKED = 'CIVK',
	B_CONTROL_MODIFIED = 'CMOD',
};

#endif // _APP_DEFS_H
