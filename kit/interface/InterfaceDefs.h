// Constants of the interface kit: key codes, modifiers, mouse buttons, resizing modes,
// view flags, window types, flags and workspaces, border styles and the system colours.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

// Key codes delivered as the first byte of a key's "bytes".
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_SUBSTITUTE = 0x1a,

	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,

	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,

	B_FUNCTION_KEY = 0x10,
};

// The "key" field of a function key's press, whose byte is B_FUNCTION_KEY: the keyboard's
// own codes, as the display reports them.
enum {
	B_F1_KEY = 0x3a,
	B_F2_KEY,
	B_F3_KEY,
	B_F4_KEY,
	B_F5_KEY,
	B_F6_KEY,
	B_F7_KEY,
	B_F8_KEY,
	B_F9_KEY,
	B_F10_KEY,
	B_F11_KEY,
	B_F12_KEY,
};

// Modifier keys, as carried in the "modifiers" field of input messages. On this platform
// the Command key is Ctrl, and Alt is accepted for it too: the display sets B_COMMAND_KEY
// whenever either is held, beside the bit of the key itself.
enum {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000,
};

// Mouse buttons, as carried in the "buttons" field of mouse messages.
enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Transit codes passed to BView::MouseMoved.
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW,
};

// Mouse event masks for BView::SetMouseEventMask: with B_POINTER_EVENTS set during
// MouseDown, the view receives every mouse message until all buttons are released, wherever
// the pointer goes, which is how a control tracks a press.
enum {
	B_POINTER_EVENTS = 0x00000001,
	B_KEYBOARD_EVENTS = 0x00000002,
};
enum {
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
};

// Resizing modes: which of the parent's edges each of the view's edges follows when the
// parent's size changes. Four bits per edge: top, left, bottom, right from the high bits, so
// that B_FOLLOW_LEFT | B_FOLLOW_TOP is 0x1212 as stored resizing modes expect.
enum {
	_VIEW_TOP_ = 1,
	_VIEW_LEFT_ = 2,
	_VIEW_BOTTOM_ = 3,
	_VIEW_RIGHT_ = 4,
	_VIEW_CENTER_ = 5,
};

#define _rule_(left, top, right, bottom)                                                           \
	(((uint32)(top) << 12) | ((uint32)(left) << 8) | ((uint32)(bottom) << 4) | (uint32)(right))

// The rule of one edge within a resizing mode.
#define _rule_top_(mode) (((uint32)(mode) >> 12) & 0xf)
#define _rule_left_(mode) (((uint32)(mode) >> 8) & 0xf)
#define _rule_bottom_(mode) (((uint32)(mode) >> 4) & 0xf)
#define _rule_right_(mode) ((uint32)(mode)&0xf)

enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_ALL_SIDES = _rule_(_VIEW_LEFT_, _VIEW_TOP_, _VIEW_RIGHT_, _VIEW_BOTTOM_),
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,

	B_FOLLOW_LEFT = _rule_(_VIEW_LEFT_, 0, _VIEW_LEFT_, 0),
	B_FOLLOW_RIGHT = _rule_(_VIEW_RIGHT_, 0, _VIEW_RIGHT_, 0),
	B_FOLLOW_LEFT_RIGHT = _rule_(_VIEW_LEFT_, 0, _VIEW_RIGHT_, 0),
	B_FOLLOW_H_CENTER = _rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0),

	B_FOLLOW_TOP = _rule_(0, _VIEW_TOP_, 0, _VIEW_TOP_),
	B_FOLLOW_BOTTOM = _rule_(0, _VIEW_BOTTOM_, 0, _VIEW_BOTTOM_),
	B_FOLLOW_TOP_BOTTOM = _rule_(0, _VIEW_TOP_, 0, _VIEW_BOTTOM_),
	B_FOLLOW_V_CENTER = _rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_),
};

static_assert((B_FOLLOW_LEFT | B_FOLLOW_TOP) == 0x1212, "the platform's resizing mode values");
static_assert(B_FOLLOW_ALL_SIDES == 0x1234, "the platform's resizing mode values");

// View flags.
enum : uint32 {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000U,
	_B_RESERVED1_ = 0x40000000U,
	B_WILL_DRAW = 0x20000000U,
	B_PULSE_NEEDED = 0x10000000U,
	B_NAVIGABLE_JUMP = 0x08000000U,
	B_FRAME_EVENTS = 0x04000000U,
	B_NAVIGABLE = 0x02000000U,
	B_SUBPIXEL_PRECISE = 0x01000000U,
	B_DRAW_ON_CHILDREN = 0x00400000U,
};

// A view colour that is never painted: the view's background is left as its parent drew it.
const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const rgb_color B_TRANSPARENT_32_BIT = {0x77, 0x74, 0x77, 0x00};

enum border_style {
	B_PLAIN_BORDER,
	B_FANCY_BORDER,
	B_NO_BORDER,
};

enum orientation {
	B_HORIZONTAL,
	B_VERTICAL,
};

enum alignment {
	B_ALIGN_LEFT,
	B_ALIGN_RIGHT,
	B_ALIGN_CENTER,
};

// Window looks and feels folded into the classic window types.
enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

// Window flags.
enum : uint32 {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

// Workspaces.
#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

// The colours the kit's own controls are drawn in.
enum color_which {
	B_PANEL_BACKGROUND_COLOR = 1,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_BACKGROUND_COLOR = 13,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BORDER_COLOR = 15,
	B_CONTROL_HIGHLIGHT_COLOR = 16,
	B_NAVIGATION_BASE_COLOR = 4,
	B_MENU_BACKGROUND_COLOR = 2,
	B_MENU_SELECTION_BACKGROUND_COLOR = 6,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_SHADOW_COLOR = 20,
	B_SHINE_COLOR = 21,
};

rgb_color ui_color(color_which which);

// Brightens (below 1) or darkens (above 1) a colour, the way the kit shades bevels.
rgb_color tint_color(rgb_color color, float tint);

const float B_LIGHTEN_MAX_TINT = 0.0f;
const float B_LIGHTEN_2_TINT = 0.385f;
const float B_LIGHTEN_1_TINT = 0.590f;
const float B_NO_TINT = 1.0f;
const float B_DARKEN_1_TINT = 1.147f;
const float B_DARKEN_2_TINT = 1.295f;
const float B_DARKEN_3_TINT = 1.407f;
const float B_DARKEN_4_TINT = 1.555f;
const float B_DARKEN_MAX_TINT = 2.0f;

// The current modifier keys, as the display last reported them.
uint32 modifiers();

#endif // _INTERFACE_DEFS_H
