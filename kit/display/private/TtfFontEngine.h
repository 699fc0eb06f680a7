// The font engine of the display back end: fontconfig finds the files, SDL2_ttf draws them.
#ifndef _KIT_TTF_FONT_ENGINE_H
#define _KIT_TTF_FONT_ENGINE_H

#include <display/private/FontEngine.h>

namespace BPrivate {

// TtfFontEngine: every call takes the engine's one lock; fontconfig is started by the first
// call that needs a face.
class TtfFontEngine : public FontEngine
{
public:
	TtfFontEngine();
	~TtfFontEngine() override;

	int32 FindFace(const char* family, const char* style) override;
	status_t GetFamilyAndStyle(int32 face, std::string* family, std::string* style) override;
	float StringWidth(int32 face, float size, const char* string, int32 length) override;
	float MeasureOn(int32 face, float size, const char* string, int32 length,
	                uint32* previous) override;
	const AsciiMetrics* GetAsciiMetrics(int32 face, float size) override;
	void GetAdvances(int32 face, float size, const char* string, int32 charCount,
	                 float advances[]) override;
	void GetHeight(int32 face, float size, float* ascent, float* descent, float* leading) override;
	float Render(int32 face, float size, const char* string, int32 length,
	             GlyphSink& sink) override;

private:
	struct Data;
	Data* fData;
};

} // namespace BPrivate

#endif // _KIT_TTF_FONT_ENGINE_H
