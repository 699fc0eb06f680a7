// Fonts as values of a face and a size, measured by the font engine.
#include <interface/Font.h>

#include <display/private/FontEngine.h>

#include <algorithm>
#include <cstring>
#include <string>

using BPrivate::FontEngine;

namespace {

// Holds a font as a face index and a size, and leaves names and measuring to the shared font
// engine. A family and style are looked up when they are set and only the index is kept, so
// reading them back asks the engine again. A lookup that finds nothing leaves the face unchanged.
// Both forms of StringWidth end in _MeasureOn, which carries the last character from one part of a
// string to the next.
const float DEFAULT_SIZE = 10.0f;

} // namespace

// The engine numbers the three system faces itself, so making these at load starts no font
// machinery: that waits until text is measured or drawn.
const BFont* be_plain_font = BFont::_SystemFont(FontEngine::PLAIN_FACE);
const BFont* be_bold_font = BFont::_SystemFont(FontEngine::BOLD_FACE);
const BFont* be_fixed_font = BFont::_SystemFont(FontEngine::FIXED_FACE);

const BFont*
BFont::_SystemFont(int32 faceIndex)
{
	BFont* font = new BFont;
	font->fFaceIndex = faceIndex;
	return font;
}

BFont::BFont() : fFaceIndex(FontEngine::PLAIN_FACE), fSize(DEFAULT_SIZE)
{
}

BFont::BFont(const BFont& font) = default;

// A null font gives the same plain face and default size as the default constructor.
BFont::BFont(const BFont* font)
    : fFaceIndex(font != nullptr ? font->fFaceIndex : (int32)FontEngine::PLAIN_FACE),
      fSize(font != nullptr ? font->fSize : DEFAULT_SIZE)
{
}

BFont& BFont::operator=(const BFont& font) = default;

status_t
BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	if (family == nullptr)
		return B_BAD_VALUE;
	std::string wantedStyle = style != nullptr ? style : "Book";
	int32 face = FontEngine::Default().FindFace(family, wantedStyle.c_str());
	// A negative result is the engine's error, handed on before the face is touched.
	if (face < 0)
		return face;
	fFaceIndex = face;
	return B_OK;
}

void
BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	std::string familyName, styleName;
	FontEngine::Default().GetFamilyAndStyle(fFaceIndex, &familyName, &styleName);
	if (family != nullptr) {
		// strncpy writes no terminator when the name fills all 63 bytes, so the 64th is set by
		// hand; longer names are cut.
		strncpy(*family, familyName.c_str(), B_FONT_FAMILY_LENGTH);
		(*family)[B_FONT_FAMILY_LENGTH] = '\0';
	}
	if (style != nullptr) {
		strncpy(*style, styleName.c_str(), B_FONT_STYLE_LENGTH);
		(*style)[B_FONT_STYLE_LENGTH] = '\0';
	}
}

void
BFont::SetFace(uint16 face)
{
	std::string family, style;
	if (FontEngine::Default().GetFamilyAndStyle(fFaceIndex, &family, &style) != B_OK)
		return;
	bool bold = (face & B_BOLD_FACE) != 0;
	bool italic = (face & B_ITALIC_FACE) != 0;
	// Only the bold and italic bits choose the style: 0x21 asks for "Bold Oblique", while
	// B_REGULAR_FACE, 0 or B_UNDERSCORE_FACE alone ask for "Book".
	const char* wanted = bold && italic ? "Bold Oblique"
	                     : bold         ? "Bold"
	                     : italic       ? "Oblique"
	                                    : "Book";
	int32 found = FontEngine::Default().FindFace(family.c_str(), wanted);
	if (found >= 0)
		fFaceIndex = found;
}

uint16
BFont::Face() const
{
	std::string family, style;
	FontEngine::Default().GetFamilyAndStyle(fFaceIndex, &family, &style);
	uint16 face = 0;
	if (style.find("Bold") != std::string::npos)
		face |= B_BOLD_FACE;
	if (style.find("Oblique") != std::string::npos || style.find("Italic") != std::string::npos)
		face |= B_ITALIC_FACE;
	// The regular bit is reported only when neither other bit is set, so "Bold Oblique" gives 0x21
	// and "Book" gives 0x40.
	return face != 0 ? face : (uint16)B_REGULAR_FACE;
}

void
BFont::SetSize(float size)
{
	// A font of no size draws nothing and would divide by zero in escapements.
	fSize = std::clamp(size, 0.25f, 10000.0f);
}

float
BFont::Size() const
{
	return fSize;
}

float
BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	return StringWidth(string, (int32)strlen(string));
}

float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	// Zero means no character comes before, so the width does not depend on any earlier text.
	uint32 previous = 0;
	return _MeasureOn(string, length, &previous);
}

float
BFont::_MeasureOn(const char* string, int32 length, uint32* previous) const
{
	// An empty part leaves *previous as it was, so the part after it still follows the right
	// character.
	if (string == nullptr || length <= 0)
		return 0;
	FontEngine& engine = FontEngine::Default();
	return engine.MeasureWithTables(engine.GetAsciiMetrics(fFaceIndex, fSize), fFaceIndex, fSize,
	                                string, length, previous);
}

void
BFont::GetEscapements(const char* string, int32 charCount, float escapements[]) const
{
	if (string == nullptr || escapements == nullptr || charCount <= 0)
		return;
	// The engine fills in pixels and the loop divides by the size: 6 pixels at size 10 become 0.6.
	// The array must hold charCount floats.
	FontEngine::Default().GetAdvances(fFaceIndex, fSize, string, charCount, escapements);
	for (int32 i = 0; i < charCount; i++)
		escapements[i] /= fSize;
}

void
BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	FontEngine::Default().GetHeight(fFaceIndex, fSize, &height->ascent, &height->descent,
	                                &height->leading);
}

bool
BFont::operator==(const BFont& other) const
{
	// Sizes are compared exactly, so 10 and 10.001 are different fonts.
	return fFaceIndex == other.fFaceIndex && fSize == other.fSize;
}
