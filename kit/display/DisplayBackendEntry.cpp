// The display back end's entry: the SDL2 screen and the font engine.
#include <display/private/DisplayBackend.h>
#include <display/private/SdlDisplay.h>
#include <display/private/TtfFontEngine.h>

#include <cstdio>

namespace {

BPrivate::Display*
CreateScreen()
{
	BPrivate::SdlDisplay* screen = new BPrivate::SdlDisplay;
	if (screen->InitCheck() == B_OK)
		return screen;
	delete screen;
	return nullptr;
}

BPrivate::FontEngine*
CreateFontEngine()
{
	return new BPrivate::TtfFontEngine;
}

const BPrivate::DisplayBackend BACKEND = {CreateScreen, CreateFontEngine};

} // namespace

extern "C" __attribute__((visibility("default"))) const BPrivate::DisplayBackend*
kit_display_backend()
{
	return &BACKEND;
}
