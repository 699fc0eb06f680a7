// The process's font engine, made by the display back end when text is first measured.
#include <display/private/FontEngine.h>

#include <display/private/DisplayBackend.h>

#include <cstdio>
#include <cstdlib>

namespace BPrivate {

GlyphSink::~GlyphSink()
{
}

FontEngine::FontEngine()
{
}

FontEngine::~FontEngine()
{
}

FontEngine&
FontEngine::Default()
{
	// Never destroyed: windows may still measure text while the process exits.
	static FontEngine* engine = [] {
		const DisplayBackend* backend = display_backend();
		FontEngine* made = backend != nullptr ? backend->createFontEngine() : nullptr;
		if (made == nullptr) {
			// Text that measures nothing would lay every view out wrong without a word.
			fprintf(stderr, "kit: no font engine, so no text can be measured or drawn\n");
			abort();
		}
		return made;
	}();
	return *engine;
}

} // namespace BPrivate

#if defined(__SANITIZE_ADDRESS__)
// fontconfig leaks a little while it loads its configuration, once, and keeps no pointer to
// it, as does D-Bus, which SDL opens on a real screen, and SDL's own video layer when it is
// shut down; the leak checker is told so, so that it still reports the kit's own leaks. The
// hook must lie in a library loaded at start.
extern "C" const char*
__lsan_default_suppressions()
{
	return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libSDL2-2.0.so\n";
}
#endif
