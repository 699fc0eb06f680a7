// Turns SDL's keys, modifiers and buttons into the kit's input events.
#include <display/private/SdlInput.h>

#include <interface/InterfaceDefs.h>
#include <kernel/OS.h>

#include <cstring>

namespace BPrivate {

namespace {

// The keys whose bytes are the kit's own codes rather than text.
int32
SpecialByte(SDL_Keycode key)
{
	switch (key) {
	case SDLK_RETURN:
	case SDLK_KP_ENTER:
		return B_ENTER;
	case SDLK_BACKSPACE:
		return B_BACKSPACE;
	case SDLK_TAB:
		return B_TAB;
	case SDLK_ESCAPE:
		return B_ESCAPE;
	case SDLK_LEFT:
		return B_LEFT_ARROW;
	case SDLK_RIGHT:
		return B_RIGHT_ARROW;
	case SDLK_UP:
		return B_UP_ARROW;
	case SDLK_DOWN:
		return B_DOWN_ARROW;
	case SDLK_INSERT:
		return B_INSERT;
	case SDLK_DELETE:
		return B_DELETE;
	case SDLK_HOME:
		return B_HOME;
	case SDLK_END:
		return B_END;
	case SDLK_PAGEUP:
		return B_PAGE_UP;
	case SDLK_PAGEDOWN:
		return B_PAGE_DOWN;
	default:
		if (key >= SDLK_F1 && key <= SDLK_F12)
			return B_FUNCTION_KEY;
		return -1;
	}
}

bool
CommandHeld(uint16 sdlModifiers)
{
	return (sdlModifiers & (KMOD_CTRL | KMOD_ALT)) != 0;
}

// The length of the UTF-8 character that starts with this byte; 1 for a stray byte, so
// that broken text still moves on.
int32
CharacterLength(uint8 first)
{
	if (first >= 0xf0 && first < 0xf8)
		return 4;
	if (first >= 0xe0)
		return first < 0xf0 ? 3 : 1;
	if (first >= 0xc0)
		return 2;
	return 1;
}

} // namespace

uint32
SdlInput::Modifiers(uint16 sdl)
{
	const struct
	{
		uint16 sdl;
		uint32 kit;
	} table[] = {
	        {KMOD_LSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
	        {KMOD_RSHIFT, B_SHIFT_KEY | B_RIGHT_SHIFT_KEY},
	        {KMOD_LCTRL, B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	        {KMOD_RCTRL, B_CONTROL_KEY | B_RIGHT_CONTROL_KEY | B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
	        {KMOD_LALT, B_OPTION_KEY | B_LEFT_OPTION_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	        {KMOD_RALT, B_OPTION_KEY | B_RIGHT_OPTION_KEY | B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
	        {KMOD_CAPS, B_CAPS_LOCK},
	        {KMOD_NUM, B_NUM_LOCK},
	        {KMOD_GUI, B_MENU_KEY},
	};
	uint32 modifiers = 0;
	for (const auto& entry : table) {
		if ((sdl & entry.sdl) != 0)
			modifiers |= entry.kit;
	}
	return modifiers;
}

uint32
SdlInput::Button(uint8 sdlButton)
{
	switch (sdlButton) {
	case SDL_BUTTON_LEFT:
		return B_PRIMARY_MOUSE_BUTTON;
	case SDL_BUTTON_RIGHT:
		return B_SECONDARY_MOUSE_BUTTON;
	case SDL_BUTTON_MIDDLE:
		return B_TERTIARY_MOUSE_BUTTON;
	default:
		return 0;
	}
}

uint32
SdlInput::Buttons(uint32 state)
{
	uint32 buttons = 0;
	for (uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
		if ((state & SDL_BUTTON(button)) != 0)
			buttons |= Button(button);
	}
	return buttons;
}

bool
SdlInput::Key(const SDL_KeyboardEvent& key, DisplayEvent* event)
{
	SDL_Keycode code = key.keysym.sym;
	uint16 modifiers = key.keysym.mod;
	int32 byte = SpecialByte(code);
	if (byte < 0) {
		// A printable key gives its text through the text event, except with the Command
		// key, which makes it a shortcut; a release has no text event and is reported as is.
		if (code <= 0 || code >= 0x7f || code < ' ')
			return false;
		if (key.type == SDL_KEYDOWN && !CommandHeld(modifiers))
			return false;
		byte = (int32)code;
	}
	*event = DisplayEvent();
	event->kind = key.type == SDL_KEYDOWN ? DisplayEvent::KEY_DOWN : DisplayEvent::KEY_UP;
	event->key = (int32)key.keysym.scancode;
	event->bytes[0] = (char)byte;
	event->byteCount = 1;
	event->modifiers = Modifiers(modifiers);
	event->when = system_time();
	return true;
}

std::vector<DisplayEvent>
SdlInput::Text(const char* text, uint16 sdlModifiers)
{
	std::vector<DisplayEvent> events;
	// With the Command key held the press was already reported as a shortcut.
	if (text == nullptr || CommandHeld(sdlModifiers))
		return events;
	size_t length = strlen(text);
	for (size_t start = 0; start < length;) {
		int32 size = CharacterLength((uint8)text[start]);
		if (start + size > length)
			size = (int32)(length - start);
		DisplayEvent event;
		event.kind = DisplayEvent::KEY_DOWN;
		memcpy(event.bytes, text + start, size);
		event.byteCount = size;
		event.key = 0;
		event.modifiers = Modifiers(sdlModifiers);
		event.when = system_time();
		events.push_back(event);
		start += size;
	}
	return events;
}

} // namespace BPrivate
