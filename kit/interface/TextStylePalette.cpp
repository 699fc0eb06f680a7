// The distinct font and colour pairs of a text view.
#include <interface/private/TextStylePalette.h>

#include <algorithm>
#include <bit>

namespace BPrivate {

namespace {

// Gives each distinct pair of font and colour a number, its id, which is its index in parallel
// vectors of styles, keys and hash chain links. Add looks the key up in a chained hash table and
// appends only what it does not find. Compact closes the gaps left by unused ids and returns the
// mapping from old to new, which the holders of ids must apply. The greatest ascent and descent
// are kept up alongside.
bool
IsPrime(size_t number)
{
	for (size_t divisor = 2; divisor * divisor <= number; divisor++) {
		if (number % divisor == 0)
			return false;
	}
	return number >= 2;
}

size_t
PrimeAtLeast(size_t number)
{
	while (!IsPrime(number))
		number++;
	return number;
}

} // namespace

TextStylePalette::Key
TextStylePalette::KeyOf(const BFont& font, const rgb_color& color)
{
	return Key{font.FaceIndex(), font.Size(), std::bit_cast<uint32>(color)};
}

void
TextStylePalette::Widen(const font_height& height)
{
	fMaxAscent = std::max(fMaxAscent, height.ascent);
	fMaxDescent = std::max(fMaxDescent, height.descent + height.leading);
}

size_t
TextStylePalette::BucketOf(const Key& key) const
{
	uint64 mixed = ((uint64)(uint32)key.face << 32) ^ std::bit_cast<uint32>(key.size);
	mixed = mixed * 0x9E3779B97F4A7C15ULL ^ key.color;
	return (size_t)(mixed % fBuckets.size());
}

void
TextStylePalette::Link(uint32 id)
{
	size_t bucket = BucketOf(fKeys[id]);
	fNext[id] = fBuckets[bucket];
	fBuckets[bucket] = id;
}

void
TextStylePalette::Rehash(size_t bucketCount)
{
	fBuckets.assign(bucketCount, NO_STYLE);
	for (uint32 id = 0; id < fKeys.size(); id++)
		Link(id);
}

uint32
TextStylePalette::Add(const BFont& font, const rgb_color& color)
{
	Key key = KeyOf(font, color);
	if (!fBuckets.empty()) {
		for (uint32 id = fBuckets[BucketOf(key)]; id != NO_STYLE; id = fNext[id]) {
			if (fKeys[id] == key)
				return id;
		}
	}
	Style style{font, color, {}, nullptr, false};
	font.GetHeight(&style.height);
	uint32 id = (uint32)fStyles.size();
	Widen(style.height);
	fStyles.push_back(style);
	fKeys.push_back(key);
	fNext.push_back(NO_STYLE);
	// Rehash links the new id along with the others, so Link is needed only when the table did not
	// grow. The first style makes 61 buckets; the 62nd asks for at least 122 and gets 127.
	if (fKeys.size() > fBuckets.size())
		Rehash(PrimeAtLeast(std::max<size_t>(61, fBuckets.size() * 2)));
	else
		Link(id);
	return id;
}

// With inUse {true, false, true} the result is {0, NO_STYLE, 1}; ids beyond the end of inUse count
// as unused.
std::vector<uint32>
TextStylePalette::Compact(const std::vector<bool>& inUse)
{
	std::vector<uint32> renumbered(fStyles.size(), NO_STYLE);
	// Widen can only raise the maxima, so they are built afresh from the kept styles.
	fMaxAscent = fMaxDescent = 0;
	uint32 kept = 0;
	for (uint32 id = 0; id < fStyles.size(); id++) {
		if (id >= inUse.size() || !inUse[id])
			continue;
		if (kept != id) {
			fStyles[kept] = std::move(fStyles[id]);
			fKeys[kept] = fKeys[id];
		}
		Widen(fStyles[kept].height);
		renumbered[id] = kept++;
	}
	fStyles.erase(fStyles.begin() + kept, fStyles.end());
	fKeys.erase(fKeys.begin() + kept, fKeys.end());
	fNext.erase(fNext.begin() + kept, fNext.end());
	// The buckets stay as many, so the styles that replace the forgotten ones need no more;
	// unless far more than the styles kept, which every compaction would walk again.
	if (fBuckets.size() > 8 * (size_t)kept + 64)
		Rehash(PrimeAtLeast(2 * (size_t)kept + 61));
	else if (!fBuckets.empty())
		Rehash(fBuckets.size());
	return renumbered;
}

const AsciiMetrics*
TextStylePalette::Metrics(uint32 id)
{
	Style& style = fStyles[id];
	// The flag, not the pointer, tells whether the engine was asked, so a null answer would be
	// remembered too.
	if (!style.metricsKnown) {
		style.metrics =
		        FontEngine::Default().GetAsciiMetrics(style.font.FaceIndex(), style.font.Size());
		style.metricsKnown = true;
	}
	return style.metrics;
}

} // namespace BPrivate
