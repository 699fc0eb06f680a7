// Fonts found through fontconfig and drawn with SDL2_ttf, one glyph at a time from a cache.
#include <display/private/TtfFontEngine.h>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace BPrivate {

namespace {

// Sizes are kept in quarter pixels: a font opened at 18 dpi with a point size of four times
// the pixel size has exactly that pixel size.
const int32 SIZE_STEPS = 4;
const unsigned int SIZE_DPI = 72 / SIZE_STEPS;

const uint32 ASCII_COUNT = 128;
static_assert(ASCII_COUNT == uint32(AsciiMetrics::COUNT));
const int16 UNKNOWN_KERNING = INT16_MIN;

struct FaceFile
{
	std::string family;
	std::string style;
	std::string path;
	// The face's descender (negative) and em in font units; read when first sized.
	bool measured = false;
	int32 descender = 0;
	int32 unitsPerEm = 0;
};

struct CachedGlyph
{
	bool valid = false;
	int32 advance = 0;
	int32 left = 0;
	int32 top = 0;
	int32 width = 0;
	int32 height = 0;
	std::vector<uint8> coverage;
};

struct SizedFont
{
	TTF_Font* font = nullptr;
	int32 ascent = 0;
	int32 descent = 0;
	int32 lineSkip = 0;
	std::map<uint32, std::unique_ptr<CachedGlyph>> glyphs;
	// Text is mostly ASCII: its glyphs and kerning pairs are found without a search.
	const CachedGlyph* asciiGlyphs[ASCII_COUNT] = {};
	std::unique_ptr<int16[]> asciiKerning; // UNKNOWN_KERNING until asked
	// Filled whole when first asked for, then only read.
	std::unique_ptr<AsciiMetrics> asciiMetrics;
};

// Decodes one UTF-8 character; malformed bytes decode as themselves so nothing is skipped.
uint32
NextCharacter(const char* string, int32 length, int32* index)
{
	const uint8* bytes = (const uint8*)string;
	uint8 first = bytes[*index];
	int32 count = first < 0x80         ? 1
	              : (first >> 5) == 6  ? 2
	              : (first >> 4) == 14 ? 3
	              : (first >> 3) == 30 ? 4
	                                   : 0;
	if (count == 0 || *index + count > length) {
		(*index)++;
		return first;
	}
	uint32 character = count == 1 ? first : first & (0x7f >> count);
	for (int32 i = 1; i < count; i++) {
		uint8 next = bytes[*index + i];
		if ((next & 0xc0) != 0x80) {
			(*index)++;
			return first;
		}
		character = (character << 6) | (next & 0x3f);
	}
	*index += count;
	return character;
}

} // namespace

struct TtfFontEngine::Data
{
	std::mutex lock;
	bool initialized = false;
	std::vector<FaceFile> faces;
	std::map<std::pair<int32, int32>, std::unique_ptr<SizedFont>> fonts;

	bool Initialize();
	std::string MatchFile(const char* family, const char* style);
	SizedFont* FontFor(int32 face, float size);
	// The descent in whole pixels, rounded outward from the face's own metrics.
	int32 Descent(FaceFile& file, float size, int32 inward);
	const CachedGlyph* GlyphFor(SizedFont* font, uint32 character);
	int32 Kerning(SizedFont* font, uint32 previous, uint32 character);
	// GlyphFor's advance, without rendering a glyph that was not asked for yet.
	int32 Advance(SizedFont* font, uint32 character);
};

int32
TtfFontEngine::Data::Advance(SizedFont* font, uint32 character)
{
	if (character < ASCII_COUNT && font->asciiGlyphs[character] != nullptr)
		return font->asciiGlyphs[character]->advance;
	int minX, maxX, minY, maxY, advance;
	if (TTF_GlyphMetrics32(font->font, character, &minX, &maxX, &minY, &maxY, &advance) != 0)
		return 0;
	return advance;
}

bool
TtfFontEngine::Data::Initialize()
{
	if (initialized)
		return true;
	if (TTF_WasInit() == 0 && TTF_Init() != 0)
		return false;
	if (!FcInit())
		return false;
	initialized = true;
	const char* defaults[][2] = {
	        {"DejaVu Sans", "Book"},
	        {"DejaVu Sans", "Bold"},
	        {"DejaVu Sans Mono", "Book"},
	};
	for (auto& entry : defaults) {
		faces.push_back(FaceFile{entry[0], entry[1], MatchFile(entry[0], entry[1])});
	}
	return true;
}

// Asks fontconfig for the file of a family and style; empty when the best match it offers
// is of another family, since a silent substitute would make measurements lie.
std::string
TtfFontEngine::Data::MatchFile(const char* family, const char* style)
{
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
	FcPatternAddString(pattern, FC_STYLE, (const FcChar8*)style);
	FcConfigSubstitute(NULL, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(NULL, pattern, &result);
	std::string path;
	if (match != NULL) {
		FcChar8* file = NULL;
		FcChar8* matchedFamily = NULL;
		if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
		    FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
		    strcasecmp((const char*)matchedFamily, family) == 0)
			path = (const char*)file;
		FcPatternDestroy(match);
	}
	FcPatternDestroy(pattern);
	return path;
}

SizedFont*
TtfFontEngine::Data::FontFor(int32 face, float size)
{
	if (!Initialize() || face < 0 || face >= (int32)faces.size())
		return nullptr;
	// The bold and fixed system fonts stand in as the plain one when they are not installed.
	if (faces[face].path.empty() && face <= FIXED_FACE)
		face = PLAIN_FACE;
	if (faces[face].path.empty())
		return nullptr;
	int32 steps = std::max<int32>(1, (int32)std::lround(size * SIZE_STEPS));
	auto key = std::make_pair(face, steps);
	auto found = fonts.find(key);
	if (found != fonts.end())
		return found->second.get();

	auto sized = std::make_unique<SizedFont>();
	sized->font = TTF_OpenFontDPI(faces[face].path.c_str(), steps, SIZE_DPI, SIZE_DPI);
	if (sized->font == nullptr)
		return nullptr;
	TTF_SetFontHinting(sized->font, TTF_HINTING_LIGHT);
	TTF_SetFontKerning(sized->font, 1);
	sized->ascent = TTF_FontAscent(sized->font);
	sized->descent = Descent(faces[face], steps / float(SIZE_STEPS), -TTF_FontDescent(sized->font));
	sized->lineSkip = TTF_FontLineSkip(sized->font);
	SizedFont* result = sized.get();
	fonts[key] = std::move(sized);
	return result;
}

int32
TtfFontEngine::Data::Descent(FaceFile& file, float size, int32 inward)
{
	// SDL2_ttf rounds the descent towards the baseline, so glyphs that reach the face's
	// descender (an underscore) hang below a line box built on it and are cut there.
	if (!file.measured) {
		file.measured = true;
		FT_Library library;
		if (FT_Init_FreeType(&library) == 0) {
			FT_Face face;
			if (FT_New_Face(library, file.path.c_str(), 0, &face) == 0) {
				file.descender = face->descender;
				file.unitsPerEm = face->units_per_EM;
				FT_Done_Face(face);
			}
			FT_Done_FreeType(library);
		}
	}
	if (file.unitsPerEm <= 0 || file.descender >= 0)
		return inward;
	int32 outward = (int32)std::ceil(-(double)file.descender * size / file.unitsPerEm);
	return std::max(inward, outward);
}

const CachedGlyph*
TtfFontEngine::Data::GlyphFor(SizedFont* font, uint32 character)
{
	if (character < ASCII_COUNT && font->asciiGlyphs[character] != nullptr)
		return font->asciiGlyphs[character];
	auto found = font->glyphs.find(character);
	if (found != font->glyphs.end())
		return found->second.get();

	auto glyph = std::make_unique<CachedGlyph>();
	int minX, maxX, minY, maxY, advance;
	if (TTF_GlyphMetrics32(font->font, character, &minX, &maxX, &minY, &maxY, &advance) == 0) {
		glyph->valid = true;
		glyph->advance = advance;
		SDL_Color white = {255, 255, 255, 255};
		SDL_Surface* surface =
		        character > ' ' ? TTF_RenderGlyph32_Blended(font->font, character, white) : nullptr;
		if (surface != nullptr) {
			// The glyph is rendered with its pen at (max(0, -minX), ascent) of the surface.
			SDL_LockSurface(surface);
			glyph->left = -std::max(0, -minX);
			glyph->top = font->ascent;
			glyph->width = surface->w;
			glyph->height = surface->h;
			glyph->coverage.resize((size_t)surface->w * surface->h);
			for (int y = 0; y < surface->h; y++) {
				const uint32* row =
				        (const uint32*)((const uint8*)surface->pixels + y * surface->pitch);
				for (int x = 0; x < surface->w; x++)
					glyph->coverage[(size_t)y * surface->w + x] = row[x] >> 24;
			}
			SDL_UnlockSurface(surface);
			SDL_FreeSurface(surface);
		}
	}
	const CachedGlyph* result = glyph.get();
	font->glyphs[character] = std::move(glyph);
	if (character < ASCII_COUNT)
		font->asciiGlyphs[character] = result;
	return result;
}

int32
TtfFontEngine::Data::Kerning(SizedFont* font, uint32 previous, uint32 character)
{
	if (previous >= ASCII_COUNT || character >= ASCII_COUNT)
		return TTF_GetFontKerningSizeGlyphs32(font->font, previous, character);
	if (font->asciiKerning == nullptr) {
		font->asciiKerning.reset(new int16[ASCII_COUNT * ASCII_COUNT]);
		std::fill_n(font->asciiKerning.get(), ASCII_COUNT * ASCII_COUNT, UNKNOWN_KERNING);
	}
	int16& kerning = font->asciiKerning[previous * ASCII_COUNT + character];
	if (kerning == UNKNOWN_KERNING)
		kerning = int16(TTF_GetFontKerningSizeGlyphs32(font->font, previous, character));
	return kerning;
}

TtfFontEngine::TtfFontEngine() : fData(new Data)
{
}

TtfFontEngine::~TtfFontEngine()
{
	delete fData;
}

int32
TtfFontEngine::FindFace(const char* family, const char* style)
{
	std::lock_guard<std::mutex> guard(fData->lock);
	if (!fData->Initialize())
		return B_NO_INIT;
	for (size_t i = 0; i < fData->faces.size(); i++) {
		if (strcasecmp(fData->faces[i].family.c_str(), family) == 0 &&
		    strcasecmp(fData->faces[i].style.c_str(), style) == 0)
			return fData->faces[i].path.empty() ? B_ENTRY_NOT_FOUND : (int32)i;
	}
	std::string path = fData->MatchFile(family, style);
	if (path.empty())
		return B_ENTRY_NOT_FOUND;
	fData->faces.push_back(FaceFile{family, style, path});
	return (int32)fData->faces.size() - 1;
}

status_t
TtfFontEngine::GetFamilyAndStyle(int32 face, std::string* family, std::string* style)
{
	std::lock_guard<std::mutex> guard(fData->lock);
	if (!fData->Initialize() || face < 0 || face >= (int32)fData->faces.size())
		return B_BAD_VALUE;
	*family = fData->faces[face].family;
	*style = fData->faces[face].style;
	return B_OK;
}

float
TtfFontEngine::StringWidth(int32 face, float size, const char* string, int32 length)
{
	uint32 previous = 0;
	return MeasureOn(face, size, string, length, &previous);
}

float
TtfFontEngine::MeasureOn(int32 face, float size, const char* string, int32 length, uint32* previous)
{
	// Render's layout without keeping the glyphs: text views measure far more than they draw.
	if (string == nullptr || length <= 0)
		return 0;
	std::lock_guard<std::mutex> guard(fData->lock);
	SizedFont* font = fData->FontFor(face, size);
	if (font == nullptr)
		return 0;
	float penX = 0;
	uint32 last = *previous;
	int32 index = 0;
	while (index < length && string[index] != '\0') {
		uint32 character = NextCharacter(string, length, &index);
		if (last != 0)
			penX += fData->Kerning(font, last, character);
		penX += fData->GlyphFor(font, character)->advance;
		last = character;
	}
	*previous = last;
	return penX;
}

const AsciiMetrics*
TtfFontEngine::GetAsciiMetrics(int32 face, float size)
{
	std::lock_guard<std::mutex> guard(fData->lock);
	SizedFont* font = fData->FontFor(face, size);
	if (font == nullptr)
		return nullptr;
	if (font->asciiMetrics == nullptr) {
		auto metrics = std::make_unique<AsciiMetrics>();
		for (uint32 character = 0; character < ASCII_COUNT; character++)
			metrics->advance[character] = fData->Advance(font, character);
		// The same kerning as MeasureOn's, cut to 16 bits as its table keeps it; nothing
		// kerns against the character 0, which stands for none.
		std::fill_n(metrics->kerning, ASCII_COUNT, int16(0));
		for (uint32 previous = 1; previous < ASCII_COUNT; previous++) {
			for (uint32 character = 0; character < ASCII_COUNT; character++) {
				metrics->kerning[previous * ASCII_COUNT + character] =
				        int16(fData->Kerning(font, previous, character));
			}
		}
		int32 maxAdvance = 0;
		int32 maxKerning = 0;
		for (uint32 index = 0; index < ASCII_COUNT; index++)
			maxAdvance = std::max(maxAdvance, std::abs(metrics->advance[index]));
		for (uint32 index = 0; index < ASCII_COUNT * ASCII_COUNT; index++)
			maxKerning = std::max(maxKerning, std::abs(int32(metrics->kerning[index])));
		metrics->maxStep = std::max(1, maxAdvance + maxKerning);
		font->asciiMetrics = std::move(metrics);
	}
	return font->asciiMetrics.get();
}

void
TtfFontEngine::GetAdvances(int32 face, float size, const char* string, int32 charCount,
                           float advances[])
{
	std::lock_guard<std::mutex> guard(fData->lock);
	SizedFont* font = fData->FontFor(face, size);
	int32 length = (int32)strlen(string);
	int32 index = 0;
	for (int32 i = 0; i < charCount; i++) {
		if (index >= length || font == nullptr) {
			advances[i] = 0;
			continue;
		}
		const CachedGlyph* glyph = fData->GlyphFor(font, NextCharacter(string, length, &index));
		advances[i] = glyph->advance;
	}
}

void
TtfFontEngine::GetHeight(int32 face, float size, float* ascent, float* descent, float* leading)
{
	std::lock_guard<std::mutex> guard(fData->lock);
	SizedFont* font = fData->FontFor(face, size);
	if (font == nullptr) {
		*ascent = *descent = *leading = 0;
		return;
	}
	*ascent = font->ascent;
	*descent = font->descent;
	*leading = std::max(0, font->lineSkip - font->ascent - font->descent);
}

float
TtfFontEngine::Render(int32 face, float size, const char* string, int32 length, GlyphSink& sink)
{
	if (string == nullptr || length <= 0)
		return 0;
	std::unique_lock<std::mutex> guard(fData->lock);
	SizedFont* font = fData->FontFor(face, size);
	if (font == nullptr)
		return 0;

	struct Placed
	{
		float penX;
		const CachedGlyph* glyph;
	};
	std::vector<Placed> placed;
	float penX = 0;
	uint32 previous = 0;
	int32 index = 0;
	while (index < length && string[index] != '\0') {
		uint32 character = NextCharacter(string, length, &index);
		if (previous != 0)
			penX += fData->Kerning(font, previous, character);
		const CachedGlyph* glyph = fData->GlyphFor(font, character);
		placed.push_back(Placed{penX, glyph});
		penX += glyph->advance;
		previous = character;
	}
	// Cached glyphs are never freed, so they can be drawn without holding the lock.
	guard.unlock();
	for (const Placed& entry : placed) {
		if (entry.glyph->coverage.empty())
			continue;
		GlyphImage image;
		image.left = entry.glyph->left;
		image.top = entry.glyph->top;
		image.width = entry.glyph->width;
		image.height = entry.glyph->height;
		image.coverage = entry.glyph->coverage.data();
		sink.Glyph(entry.penX, image);
	}
	return penX;
}

} // namespace BPrivate
