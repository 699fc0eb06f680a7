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

uint32
TextStylePalette::Add(const BFont& font, const rgb_color& color)
{
	Key key{font.FaceIndex(), font.Size(), std::bit_cast<uint32>(color)};
	auto found = fIds.find(key);
	if (found != fIds.end())
		return found->second;
	Style style{font, color, {}, nullptr, false};
	font.GetHeight(&style.height);
	uint32 id = (uint32)fStyles.size();
	fMaxAscent = std::max(fMaxAscent, style.height.ascent);
	fMaxDescent = std::max(fMaxDescent, style.height.descent + style.height.leading);
	fStyles.push_back(style);
	fIds.emplace(key, id);
	return id;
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
