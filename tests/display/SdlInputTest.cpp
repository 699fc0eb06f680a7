// How SDL's keys, text, modifiers and buttons become the kit's input.
#include <display/private/SdlInput.h>

#include <gtest/gtest.h>

#include <string>

using BPrivate::DisplayEvent;
using BPrivate::SdlInput;

namespace {

// Checks SdlInput's translation from SDL to the kit by calling its static functions directly, with
// no window or event loop. Each test compares exact results, mostly from a table whose first
// column names the row in a failure. KeyEvent builds the keyboard events, zeroing the fields a row
// does not set. The key and text tests belong together: a character that Key declines has to come
// from Text, and one that Key reports with the Command key held must not come from Text again.
SDL_KeyboardEvent
KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers)
{
	SDL_KeyboardEvent event = {};
	event.type = type;
	event.keysym.sym = key;
	event.keysym.mod = modifiers;
	return event;
}

} // namespace

// Ctrl and Alt each add the Command key of their own side: left Ctrl brings B_LEFT_COMMAND_KEY,
// right Alt B_RIGHT_COMMAND_KEY. The whole mask is compared, so a surplus bit fails a row just as
// a lacking one does.
TEST(SdlInput, ModifiersSetTheCommandKeyForCtrlAndAlt)
{
	const struct
	{
		const char* what;
		Uint16 sdl;
		uint32 expected;
	} cases[] = {
	        {"none", KMOD_NONE, 0},
	        {"left shift", KMOD_LSHIFT, B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
	        {"left ctrl", KMOD_LCTRL,
	         B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	        {"right alt", KMOD_RALT,
	         B_OPTION_KEY | B_RIGHT_OPTION_KEY | B_COMMAND_KEY | B_RIGHT_COMMAND_KEY},
	        {"shift and ctrl", KMOD_RSHIFT | KMOD_RCTRL,
	         B_SHIFT_KEY | B_RIGHT_SHIFT_KEY | B_CONTROL_KEY | B_RIGHT_CONTROL_KEY | B_COMMAND_KEY |
	                 B_RIGHT_COMMAND_KEY},
	        {"caps lock", KMOD_CAPS, B_CAPS_LOCK},
	};
	for (const auto& entry : cases)
		EXPECT_EQ(entry.expected, SdlInput::Modifiers(entry.sdl)) << entry.what;
}

// SDL numbers the middle button 2 and the right one 3, while the kit's secondary button is the
// right one, so the numbers cannot be passed on as they are.
TEST(SdlInput, ButtonsMapToTheKitsOrder)
{
	EXPECT_EQ((uint32)B_PRIMARY_MOUSE_BUTTON, SdlInput::Button(SDL_BUTTON_LEFT));
	EXPECT_EQ((uint32)B_SECONDARY_MOUSE_BUTTON, SdlInput::Button(SDL_BUTTON_RIGHT));
	EXPECT_EQ((uint32)B_TERTIARY_MOUSE_BUTTON, SdlInput::Button(SDL_BUTTON_MIDDLE));
	EXPECT_EQ(0u, SdlInput::Button(SDL_BUTTON_X1));
	// Buttons takes a mask where Button takes a number; the extra button drops out of the mask
	// without disturbing the other two.
	EXPECT_EQ((uint32)(B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON),
	          SdlInput::Buttons(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_X1MASK));
}

// A key is reported as a press when it brings no text of its own; a letter typed without
// the Command key comes as text instead, so that it never arrives twice.
TEST(SdlInput, KeysWithoutTextArePressesAndLettersWaitForTheirText)
{
	const struct
	{
		const char* what;
		Uint32 type;
		SDL_Keycode key;
		Uint16 modifiers;
		// Where this is false, the byte and modifier columns are not looked at.
		bool reported;
		// With Ctrl or Alt held this is the plain letter, 'c' for Ctrl+C and not the control code
		// 3; the modifiers travel separately in modifierBits.
		char byte;
		uint32 modifierBits;
	} cases[] = {
	        {"return", SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, true, B_ENTER, 0},
	        {"keypad enter", SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE, true, B_ENTER, 0},
	        {"backspace", SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, true, B_BACKSPACE, 0},
	        {"shifted left arrow", SDL_KEYDOWN, SDLK_LEFT, KMOD_LSHIFT, true, B_LEFT_ARROW,
	         B_SHIFT_KEY | B_LEFT_SHIFT_KEY},
	        {"delete", SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE, true, B_DELETE, 0},
	        {"page down", SDL_KEYDOWN, SDLK_PAGEDOWN, KMOD_NONE, true, B_PAGE_DOWN, 0},
	        {"F5", SDL_KEYDOWN, SDLK_F5, KMOD_NONE, true, B_FUNCTION_KEY, 0},
	        {"a letter", SDL_KEYDOWN, SDLK_a, KMOD_NONE, false, 0, 0},
	        {"a shifted letter", SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, false, 0, 0},
	        {"ctrl and a letter", SDL_KEYDOWN, SDLK_c, KMOD_LCTRL, true, 'c',
	         B_CONTROL_KEY | B_LEFT_CONTROL_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	        {"alt and a letter", SDL_KEYDOWN, SDLK_w, KMOD_LALT, true, 'w',
	         B_OPTION_KEY | B_LEFT_OPTION_KEY | B_COMMAND_KEY | B_LEFT_COMMAND_KEY},
	        {"a letter's release", SDL_KEYUP, SDLK_a, KMOD_NONE, true, 'a', 0},
	        {"a modifier alone", SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT, false, 0, 0},
	        {"a key outside ASCII", SDL_KEYDOWN, SDLK_LGUI, KMOD_NONE, false, 0, 0},
	};
	for (const auto& entry : cases) {
		DisplayEvent event;
		bool reported = SdlInput::Key(KeyEvent(entry.type, entry.key, entry.modifiers), &event);
		ASSERT_EQ(entry.reported, reported) << entry.what;
		if (!reported)
			continue;
		EXPECT_EQ(entry.type == SDL_KEYDOWN ? DisplayEvent::KEY_DOWN : DisplayEvent::KEY_UP,
		          event.kind)
		        << entry.what;
		// Arrows and function keys also arrive as a single byte, so the count is settled before
		// bytes[0] is read.
		ASSERT_EQ(1, event.byteCount) << entry.what;
		EXPECT_EQ(entry.byte, event.bytes[0]) << entry.what;
		EXPECT_EQ(entry.modifierBits, event.modifiers) << entry.what;
	}
}

TEST(SdlInput, TextBecomesOneKeyACharacter)
{
	const struct
	{
		const char* what;
		const char* text;
		Uint16 modifiers;
		// One entry for each expected event, holding all bytes of its character: the ten bytes of
		// the UTF-8 row make four events of 1, 2, 3 and 4 bytes.
		std::vector<std::string> expected;
	} cases[] = {
	        {"letters", "ab", KMOD_NONE, {"a", "b"}},
	        {"every length of UTF-8",
	         "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
	         KMOD_NONE,
	         {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"}},
	        // Broken text still moves on, a byte at a time, and never reads past its end.
	        {"a stray continuation byte", "\x80z", KMOD_NONE, {"\x80", "z"}},
	        {"a cut sequence", "\xe2\x82", KMOD_NONE, {"\xe2\x82"}},
	        {"with the Command key held", "c", KMOD_LCTRL, {}},
	        {"nothing", "", KMOD_NONE, {}},
	};
	for (const auto& entry : cases) {
		std::vector<DisplayEvent> events = SdlInput::Text(entry.text, entry.modifiers);
		// The loop indexes expected by the events' count, so a mismatch has to stop the test here.
		ASSERT_EQ(entry.expected.size(), events.size()) << entry.what;
		for (size_t i = 0; i < events.size(); i++) {
			EXPECT_EQ(DisplayEvent::KEY_DOWN, events[i].kind) << entry.what;
			EXPECT_EQ(entry.expected[i], std::string(events[i].bytes, events[i].byteCount))
			        << entry.what << ", character " << i;
		}
	}
	// A null pointer counts as no text, like the empty string in the table.
	EXPECT_TRUE(SdlInput::Text(nullptr, KMOD_NONE).empty());
}
