// The distinct font and colour pairs of a text view, each under a small number.
#ifndef _TEXT_STYLE_PALETTE_H
#define _TEXT_STYLE_PALETTE_H

#include <display/private/FontEngine.h>
#include <interface/Font.h>

#include <vector>

namespace BPrivate {

// Style runs hold these numbers instead of fonts, so that runs are small and compare
// cheaply. A style keeps its number until the owner compacts the palette, which forgets the
// styles nothing holds any more and renumbers the rest: a text recoloured again and again
// in new colours would otherwise keep every style it ever had, and each new one would cost
// more as the palette outgrew the caches. The metrics of each are measured once.
//
// Not thread safe: it belongs to its text view.
class TextStylePalette
{
public:
	struct Style
	{
		BFont font;
		rgb_color color;
		font_height height;
		// The font engine's tables of the font, asked for when first needed: most styles
		// differ only in colour.
		const AsciiMetrics* metrics = nullptr;
		bool metricsKnown = false;
	};

	static constexpr uint32 NO_STYLE = UINT32_MAX;

	uint32 Add(const BFont& font, const rgb_color& color);
	const Style& At(uint32 id) const { return fStyles[id]; }
	// The font engine's tables of the style's font, or null.
	const AsciiMetrics* Metrics(uint32 id);
	int32 Count() const { return (int32)fStyles.size(); }
	// Keeps only the styles whose inUse entry is true (an entry for each style), in their
	// order; returns each old number's new one, or NO_STYLE for a style forgotten.
	std::vector<uint32> Compact(const std::vector<bool>& inUse);
	// The greatest ascent, and descent with leading, of any style: no line is taller.
	float MaxAscent() const { return fMaxAscent; }
	float MaxDescent() const { return fMaxDescent; }

private:
	struct Key
	{
		int32 face;
		float size;
		uint32 color;
		bool operator==(const Key& other) const = default;
	};
	static Key KeyOf(const BFont& font, const rgb_color& color);
	size_t BucketOf(const Key& key) const;
	// Threads style id into its bucket.
	void Link(uint32 id);
	// Spreads the styles over bucketCount buckets.
	void Rehash(size_t bucketCount);
	// Takes a style's height into the greatest ascent and descent.
	void Widen(const font_height& height);

	std::vector<Style> fStyles;
	// Each style's key, and the next style in its bucket (or NO_STYLE).
	std::vector<Key> fKeys;
	std::vector<uint32> fNext;
	// The first style of each bucket, or NO_STYLE: chains threaded through fNext, so that
	// adding a style allocates nothing but now and then a larger table. A prime count of
	// buckets, so that keys differing in any field spread, while colours that differ a
	// little, as along a gradient, fall in buckets near one another.
	std::vector<uint32> fBuckets;
	float fMaxAscent = 0;
	float fMaxDescent = 0;
};

} // namespace BPrivate

#endif // _TEXT_STYLE_PALETTE_H
