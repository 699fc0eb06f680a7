// The part of the display layer that needs SDL2, SDL2_ttf and fontconfig, in a library of its
// own that is loaded on first use.
#ifndef _KIT_DISPLAY_BACKEND_H
#define _KIT_DISPLAY_BACKEND_H

namespace BPrivate {

class Display;
class FontEngine;

// What the back end library offers; its one exported function hands it over.
struct DisplayBackend
{
	// A display on the real screen, or null (with the reason printed) when none opens.
	Display* (*createScreen)();
	// The process's font engine; called once.
	FontEngine* (*createFontEngine)();
};

typedef const DisplayBackend* (*display_backend_entry)();
// The back end's one exported function, a display_backend_entry.
extern const char* const DISPLAY_BACKEND_ENTRY;
// The back end's file name, looked for beside the kit's own library.
extern const char* const DISPLAY_BACKEND_LIBRARY;

// Loads the back end once; null, with the reason printed once, when it cannot be loaded.
const DisplayBackend* display_backend();

} // namespace BPrivate

#endif // _KIT_DISPLAY_BACKEND_H
