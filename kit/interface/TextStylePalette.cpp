// The distinct font and colour pairs of a text view.
#include <interface/private/TextStylePalette.h>

#include <algorithm>
#include <bit>
#include <functional>

namespace BPrivate {

size_t
TextStylePalette::KeyHash::operator()(const Key& key) const
{
	uint64 mixed = ((uint64)(uint32)key.face << 32) ^ std::bit_cast<uint32>(key.size);
	mixed = mixed * 0x9E3779B97F4A7C15ULL ^ key.color;
	return std::hash<uint64>()(mixed);
}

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

uint32
TextStylePalette::Add(const BFont& font, const rgb_color& color)
{
	Key key = KeyOf(font, color);
	auto found = fIds.find(key);
	if (found != fIds.end())
		return found->second;
	Style style{font, color, {}, nullptr, false};
	font.GetHeight(&style.height);
	uint32 id = (uint32)fStyles.size();
	Widen(style.height);
	fStyles.push_back(style);
	fIds.emplace(key, id);
	return id;
}

std::vector<uint32>
TextStylePalette::Compact(const std::vector<bool>& inUse)
{
	std::vector<uint32> renumbered(fStyles.size(), NO_STYLE);
	// The table keeps its buckets, so the styles that replace the forgotten ones need no
	// larger one.
	fIds.clear();
	fMaxAscent = fMaxDescent = 0;
	uint32 kept = 0;
	for (uint32 id = 0; id < fStyles.size(); id++) {
		if (id >= inUse.size() || !inUse[id])
			continue;
		if (kept != id)
			fStyles[kept] = std::move(fStyles[id]);
		const Style& style = fStyles[kept];
		fIds.emplace(KeyOf(style.font, style.color), kept);
		Widen(style.height);
		renumbered[id] = kept++;
	}
	fStyles.erase(fStyles.begin() + kept, fStyles.end());
	return renumbered;
}

const AsciiMetrics*
TextStylePalette::Metrics(uint32 id)
{
	Style& style = fStyles[id];
	if (!style.metricsKnown) {
		style.metrics =
		        FontEngine::Default().GetAsciiMetrics(style.font.FaceIndex(), style.font.Size());
		style.metricsKnown = true;
	}
	return style.metrics;
}

} // namespace BPrivate
