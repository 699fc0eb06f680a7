// Finds every keyword equal to a word, ignoring letter case, without comparing all of them.
#include "KeywordIndex.h"

#include <cstring>

void
KeywordIndex::Fold(const char* bytes, size_t length, char* folded)
{
	// Keywords compare as the platform's case-insensitive compare does: ASCII letters only.
	for (size_t i = 0; i < length; i++) {
		char c = bytes[i];
		folded[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
	}
}

uint64
KeywordIndex::Hash(std::string_view bytes)
{
	// Eight bytes at a time; keywords are short, so this is one or two rounds.
	const uint64 multiplier = 0x9e3779b97f4a7c15ull;
	uint64 hash = bytes.size() * multiplier;
	size_t index = 0;
	for (; index + 8 <= bytes.size(); index += 8) {
		uint64 chunk;
		memcpy(&chunk, bytes.data() + index, 8);
		hash = (hash ^ chunk) * multiplier;
		hash ^= hash >> 32;
	}
	if (index < bytes.size()) {
		uint64 chunk = 0;
		memcpy(&chunk, bytes.data() + index, bytes.size() - index);
		hash = (hash ^ chunk) * multiplier;
		hash ^= hash >> 32;
	}
	return hash;
}

void
KeywordIndex::Add(std::string_view keyword, int32 group, int32 index)
{
	std::string folded(keyword.size(), '\0');
	Fold(keyword.data(), keyword.size(), folded.data());
	uint64 hash = Hash(folded);

	// Building is rare and small next to colouring, so a linear search for an equal key
	// would do; a temporary table keeps files with tens of thousands of words quick too.
	if (fSlots.empty() || fKeys.size() * 2 >= fSlots.size()) {
		size_t capacity = fSlots.empty() ? 64 : fSlots.size() * 2;
		fSlots.assign(capacity, -1);
		fSlotMask = capacity - 1;
		for (size_t k = 0; k < fKeys.size(); k++) {
			uint64 slot = fKeys[k].hash & fSlotMask;
			while (fSlots[slot] >= 0)
				slot = (slot + 1) & fSlotMask;
			fSlots[slot] = int32(k);
		}
	}
	int32 key = FindKey(folded, hash);
	if (key < 0) {
		uint64 slot = hash & fSlotMask;
		while (fSlots[slot] >= 0)
			slot = (slot + 1) & fSlotMask;
		key = int32(fKeys.size());
		fSlots[slot] = key;
		fKeys.push_back(Key{std::move(folded), hash, {}, 0, 0});
	}
	fKeys[key].positions.push_back(KeywordPosition{group, index});
	if (keyword.size() > fMaxLength)
		fMaxLength = keyword.size();
	const std::string& stored = fKeys[key].folded;
	unsigned char first = stored.empty() ? 0 : static_cast<unsigned char>(stored.front());
	unsigned char last = stored.empty() ? 0 : static_cast<unsigned char>(stored.back());
	fLengthsByFirstByte[first] |= LengthBit(stored.size());
	fLengthsByLastByte[last] |= LengthBit(stored.size());
}

void
KeywordIndex::Finish()
{
	fPositions.clear();
	for (Key& key : fKeys) {
		key.first = uint32(fPositions.size());
		key.count = uint32(key.positions.size());
		fPositions.insert(fPositions.end(), key.positions.begin(), key.positions.end());
		std::vector<KeywordPosition>().swap(key.positions);
	}
}

int32
KeywordIndex::FindKey(std::string_view folded, uint64 hash) const
{
	if (fSlots.empty())
		return -1;
	for (uint64 slot = hash & fSlotMask;; slot = (slot + 1) & fSlotMask) {
		int32 key = fSlots[slot];
		if (key < 0)
			return -1;
		const Key& candidate = fKeys[key];
		if (candidate.hash == hash && candidate.folded == folded)
			return key;
	}
}

std::span<const KeywordPosition>
KeywordIndex::Lookup(std::string_view foldedWord) const
{
	int32 key = FindKey(foldedWord, Hash(foldedWord));
	if (key < 0)
		return {};
	const Key& found = fKeys[key];
	return std::span<const KeywordPosition>(fPositions.data() + found.first, found.count);
}
