// The process's font engine, made by the display back end when text is first measured.
#include <display/private/FontEngine.h>

#include <display/private/DisplayBackend.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BPrivate {

namespace {

// Every whole number up to this magnitude is a float.
const double EXACT_FLOAT_LIMIT = 16777216.0;

} // namespace

GlyphSink::~GlyphSink()
{
}

FontEngine::FontEngine()
{
}

FontEngine::~FontEngine()
{
}

float
FontEngine::MeasureWithTables(const AsciiMetrics* metrics, int32 face, float size,
                              const char* string, int32 length, uint32* previous)
{
	if (metrics == nullptr)
		return MeasureOn(face, size, string, length, previous);
	const uint8* bytes = reinterpret_cast<const uint8*>(string);
	const int32 count = AsciiMetrics::COUNT;
	float penX = 0;
	uint32 last = *previous;
	int32 index = 0;
	while (index < length) {
		uint8 byte = bytes[index];
		// A NUL ends the string, as it ends MeasureOn's.
		if (byte == 0)
			break;
		if (byte < count && last < uint32(count)) {
			// Summed in integers while no sum can reach 2^24, below which MeasureOn's float
			// sums are exact too; beyond, added one after the other as MeasureOn adds them.
			double room = EXACT_FLOAT_LIMIT - std::fabs(penX);
			int32 limit = index + int32(std::min<double>(length - index, room / metrics->maxStep));
			if (limit > index) {
				int32 sum = 0;
				while (index < limit) {
					uint8 next = bytes[index];
					if (next == 0 || next >= count)
						break;
					sum += metrics->kerning[last * count + next] + metrics->advance[next];
					last = next;
					index++;
				}
				penX += float(sum);
				continue;
			}
			penX += metrics->kerning[last * count + byte];
			penX += metrics->advance[byte];
			last = byte;
			index++;
			continue;
		}
		// The bytes that are no ASCII and the ASCII byte after them, kerned against what
		// comes before: split before an ASCII byte, UTF-8 decodes as it does whole.
		int32 end = index;
		while (end < length && bytes[end] >= count)
			end++;
		if (end < length)
			end++;
		penX += MeasureOn(face, size, string + index, end - index, &last);
		if (bytes[end - 1] == 0)
			break;
		index = end;
	}
	*previous = last;
	return penX;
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
