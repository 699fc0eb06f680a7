// The system colours, shading and the current modifier keys.
#include <interface/InterfaceDefs.h>

#include <display/private/Display.h>

#include <algorithm>

// Supplies the kit's fixed colours, shades a colour towards white or black, and asks the default
// display for the modifier keys.
rgb_color
ui_color(color_which which)
{
	switch (which) {
	case B_PANEL_BACKGROUND_COLOR:
	case B_CONTROL_BACKGROUND_COLOR:
		return make_color(216, 216, 216);
	case B_MENU_BACKGROUND_COLOR:
		return make_color(219, 219, 219);
	case B_MENU_SELECTION_BACKGROUND_COLOR:
		return make_color(115, 120, 184);
	case B_DOCUMENT_BACKGROUND_COLOR:
	case B_SHINE_COLOR:
		return make_color(255, 255, 255);
	case B_CONTROL_HIGHLIGHT_COLOR:
	// B_NAVIGATION_BASE_COLOR has the same value, 4, so it gets this blue too.
	case B_KEYBOARD_NAVIGATION_COLOR:
		return make_color(0, 0, 229);
	case B_CONTROL_BORDER_COLOR:
		return make_color(112, 112, 112);
	case B_SHADOW_COLOR:
	case B_PANEL_TEXT_COLOR:
	case B_DOCUMENT_TEXT_COLOR:
	case B_CONTROL_TEXT_COLOR:
	case B_MENU_ITEM_TEXT_COLOR:
		return make_color(0, 0, 0);
	}
	return make_color(0, 0, 0);
}

rgb_color
tint_color(rgb_color color, float tint)
{
	auto shade = [tint](uint8 value) -> uint8 {
		// For 216, a tint of 0.59 gives 232 and 1.147 gives 184; 0 gives white and 2 black. The
		// clamp keeps tints beyond 2 from going below zero.
		float result = tint < 1.0f ? 255.0f - (255.0f - value) * tint : value * (2.0f - tint);
		return (uint8)std::clamp(result + 0.5f, 0.0f, 255.0f);
	};
	return make_color(shade(color.red), shade(color.green), shade(color.blue), color.alpha);
}

uint32
modifiers()
{
	return BPrivate::Display::Default()->Modifiers();
}
