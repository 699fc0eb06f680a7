// Turns SDL's keys, modifiers and buttons into the kit's input events.
#ifndef _KIT_SDL_INPUT_H
#define _KIT_SDL_INPUT_H

#include <display/private/Display.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace BPrivate {

// SdlInput: pure translations, safe from any thread. Text keys arrive from SDL twice, as a
// key press and as text; the press is reported only when it carries no text of its own
// (Enter, the arrows, or any key held with the Command key), the text otherwise, so that no
// character reaches a view twice.
class SdlInput
{
public:
	// The kit's modifier bits for SDL's: Ctrl and Alt both set B_COMMAND_KEY.
	static uint32 Modifiers(uint16 sdlModifiers);
	// The kit's mouse buttons for SDL's button state mask.
	static uint32 Buttons(uint32 sdlState);
	static uint32 Button(uint8 sdlButton);

	// Fills the key event for a press or release, or answers false when the key is left to
	// the text that follows it (or means nothing to the kit).
	static bool Key(const SDL_KeyboardEvent& key, DisplayEvent* event);
	// A key press for each UTF-8 character of typed text.
	static std::vector<DisplayEvent> Text(const char* text, uint16 sdlModifiers);
};

} // namespace BPrivate

#endif // _KIT_SDL_INPUT_H
