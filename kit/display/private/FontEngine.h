// The font engine: finds, measures and renders fonts for the kit's drawing.
#ifndef _KIT_FONT_ENGINE_H
#define _KIT_FONT_ENGINE_H

#include <support/SupportDefs.h>

#include <string>

namespace BPrivate {

// One rendered glyph: coverage bytes (0 to 255), `width` by `height`, whose top-left pixel
// lies at (left, -top) from the pen on the baseline.
struct GlyphImage
{
	int32 left = 0;
	int32 top = 0;
	int32 width = 0;
	int32 height = 0;
	const uint8* coverage = nullptr;
};

// Receives each glyph of a laid-out string, at its pen position from the string's start.
class GlyphSink
{
public:
	virtual ~GlyphSink();
	virtual void Glyph(float penX, const GlyphImage& glyph) = 0;
};

// The advances of the ASCII characters of one face at one size, and the kerning of each pair
// of them, in whole pixels as MeasureOn applies them (row 0, for no character before, is
// zero). Made once and never changed or freed, so they are read without the engine's lock.
struct AsciiMetrics
{
	static const int32 COUNT = 128;
	int32 advance[COUNT];
	int16 kerning[COUNT * COUNT];
	// No advance and kerning together reach further than this.
	int32 maxStep;
};

// FontEngine: one per process, safe from any thread. Faces are numbered by FaceIndex: 0 is
// the plain font, 1 the bold one, 2 the fixed one, and more are added as other families and
// styles are asked for. Rendered glyphs are cached for the life of the process, so the images
// handed to a GlyphSink stay valid.
//
// The engine lives in the display back end, which is loaded by the first call of Default():
// a program that never measures or draws text never loads the font libraries.
class FontEngine
{
public:
	enum {
		PLAIN_FACE = 0,
		BOLD_FACE = 1,
		FIXED_FACE = 2,
	};

	static FontEngine& Default();

	// The face for a family and style ("DejaVu Sans", "Bold"), or a negative error when
	// no such font is installed.
	virtual int32 FindFace(const char* family, const char* style) = 0;
	virtual status_t GetFamilyAndStyle(int32 face, std::string* family, std::string* style) = 0;

	virtual float StringWidth(int32 face, float size, const char* string, int32 length) = 0;
	// StringWidth of bytes that follow the character *previous (0: none), kerned against
	// it; *previous becomes the last character measured. Widths are whole pixels, so the
	// parts of a string sum exactly to its width.
	virtual float MeasureOn(int32 face, float size, const char* string, int32 length,
	                        uint32* previous) = 0;
	// MeasureOn with the ASCII characters measured from the tables, without a call of the
	// engine for each; what is not ASCII goes to MeasureOn. Null metrics measure all there.
	float MeasureWithTables(const AsciiMetrics* metrics, int32 face, float size, const char* string,
	                        int32 length, uint32* previous);
	// The tables of a face at a size, or null when it has none (no such face).
	virtual const AsciiMetrics* GetAsciiMetrics(int32 face, float size) = 0;
	// Advances of each UTF-8 character, in pixels.
	virtual void GetAdvances(int32 face, float size, const char* string, int32 charCount,
	                         float advances[]) = 0;
	virtual void GetHeight(int32 face, float size, float* ascent, float* descent,
	                       float* leading) = 0;
	// Lays the string out as StringWidth measures it and hands each glyph to the sink; the
	// width laid out is returned.
	virtual float Render(int32 face, float size, const char* string, int32 length,
	                     GlyphSink& sink) = 0;

protected:
	FontEngine();
	virtual ~FontEngine();
};

} // namespace BPrivate

#endif // _KIT_FONT_ENGINE_H
