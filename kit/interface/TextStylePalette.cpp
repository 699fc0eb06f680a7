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
	Style style{font, color, {}};
	font.GetHeight(&style.height);
	uint32 id = (uint32)fStyles.size();
	fMaxAscent = std::max(fMaxAscent, style.height.ascent);
	fMaxDescent = std::max(fMaxDescent, style.height.descent + style.height.leading);
	fStyles.push_back(style);
	fMetrics.push_back(nullptr);
	fMetricsKnown.push_back(false);
	fIds.emplace(key, id);
	return id;
}

const AsciiMetrics*
TextStylePalette::Metrics(uint32 id)
{
	if (!fMetricsKnown[id]) {
		const BFont& font = fStyles[id].font;
		fMetrics[id] = FontEngine::Default().GetAsciiMetrics(font.FaceIndex(), font.Size());
		fMetricsKnown[id] = true;
	}
	return fMetrics[id];
}

} // namespace BPrivate
