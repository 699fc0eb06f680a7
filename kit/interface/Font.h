// Fonts: a family, style and size, measured from the real font files.
#ifndef _FONT_H
#define _FONT_H

#include <interface/GraphicsDefs.h>
#include <support/SupportDefs.h>

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Which properties of a font a call such as BView::SetFont or BTextView::SetFontAndColor
// applies.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF,
};

// Faces, as a bit set.
enum {
	B_ITALIC_FACE = 0x0001,
	B_UNDERSCORE_FACE = 0x0002,
	B_NEGATIVE_FACE = 0x0004,
	B_OUTLINED_FACE = 0x0008,
	B_STRIKEOUT_FACE = 0x0010,
	B_BOLD_FACE = 0x0020,
	B_REGULAR_FACE = 0x0040,
};

// Vertical metrics in pixels: ascent above the baseline, descent below it, and the leading
// between the descent of one line and the ascent of the next.
struct font_height
{
	float ascent;
	float descent;
	float leading;
};

// A font is a value: copying it copies the family, style and size. Fonts are resolved through
// fontconfig; a family or style that does not exist leaves the font as it was. Measuring is
// safe from any thread.
class BFont
{
public:
	BFont();
	BFont(const BFont& font);
	BFont(const BFont* font);
	BFont& operator=(const BFont& font);

	status_t SetFamilyAndStyle(const font_family family, const font_style style);
	void GetFamilyAndStyle(font_family* family, font_style* style) const;
	// Picks the style of the current family that has these faces (bold, italic, regular).
	void SetFace(uint16 face);
	uint16 Face() const;

	void SetSize(float size);
	float Size() const;

	// The advance of the text in pixels, kerning included, as DrawString lays it out.
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	// The advance of each of the first charCount UTF-8 characters, in units of the font
	// size (multiply by Size() for pixels).
	void GetEscapements(const char* string, int32 charCount, float escapements[]) const;
	void GetHeight(font_height* height) const;

	bool operator==(const BFont& other) const;
	bool operator!=(const BFont& other) const { return !(*this == other); }

	// The font engine's handle for this family and style; kit-private.
	int32 FaceIndex() const { return fFaceIndex; }
	// One of the engine's fixed faces at the default size, made without asking the engine;
	// kit-private.
	static const BFont* _SystemFont(int32 faceIndex);
	// StringWidth of bytes that follow the character *previous (0: none) in one string, so
	// that a string measured in parts sums to its whole width; *previous becomes the last
	// character measured. Kit-private.
	float _MeasureOn(const char* string, int32 length, uint32* previous) const;

private:
	friend class BView;

	int32 fFaceIndex;
	float fSize;
};

// The three system fonts: DejaVu Sans 10, DejaVu Sans Bold 10 and DejaVu Sans Mono 10.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif // _FONT_H
