// Finds every keyword equal to a word, ignoring letter case, without comparing all of them.
#include "KeywordIndex.h"

uint64
KeywordIndex::Hash(std::string_view keyword)
{
	// Byte by byte, as plainly as can be: what the lookups compute chunk by chunk.
	uint64 hash = keyword.size() * MULTIPLIER;
	for (size_t done = 0; done < keyword.size(); done += 8) {
		uint64 chunk = 0;
		for (size_t i = done; i < keyword.size() && i < done + 8; i++)
			chunk |= uint64(FoldByte(keyword[i])) << (8 * (i - done));
		hash = Mix(hash, chunk);
	}
	return hash;
}

KeywordIndex::Slot
KeywordIndex::SlotFor(int32 key) const
{
	const Key& stored = fKeys[key];
	uint64 firstChunk = 0;
	for (size_t i = 0; i < stored.length && i < 8; i++)
		firstChunk |= uint64(static_cast<unsigned char>(fBytes[stored.offset + i])) << (8 * i);
	return Slot{stored.hash, firstChunk, stored.length, key};
}

void
KeywordIndex::Rehash(size_t capacity)
{
	fSlots.assign(capacity, Slot{0, 0, 0, -1});
	fSlotMask = capacity - 1;
	for (size_t k = 0; k < fKeys.size(); k++) {
		uint64 slot = fKeys[k].hash & fSlotMask;
		while (fSlots[slot].key >= 0)
			slot = (slot + 1) & fSlotMask;
		fSlots[slot] = SlotFor(int32(k));
	}
}

void
KeywordIndex::Add(std::string_view keyword, int32 group, int32 index)
{
	// The table stays at most half full, so that probes stay short; files with tens of
	// thousands of words build quickly too.
	if (fSlots.empty() || fKeys.size() * 2 >= fSlots.size())
		Rehash(fSlots.empty() ? 64 : fSlots.size() * 2);

	// The keyword is searched for as words are, from its own bytes only.
	int32 key = FindKey(keyword.data(), keyword.size(), keyword.data());
	if (key < 0) {
		key = int32(fKeys.size());
		fKeys.push_back(Key{Hash(keyword), uint32(fBytes.size()), uint32(keyword.size()), 0, 0});
		for (char c : keyword)
			fBytes.push_back(static_cast<char>(FoldByte(c)));
		fAdded.emplace_back();
		uint64 slot = fKeys[key].hash & fSlotMask;
		while (fSlots[slot].key >= 0)
			slot = (slot + 1) & fSlotMask;
		fSlots[slot] = SlotFor(key);
	}
	fAdded[key].push_back(KeywordPosition{group, index});

	if (keyword.size() > fMaxLength)
		fMaxLength = keyword.size();
	unsigned char first = keyword.empty() ? 0 : FoldByte(keyword.front());
	unsigned char last = keyword.empty() ? 0 : FoldByte(keyword.back());
	fLengthsByFirstByte[first] |= LengthBit(keyword.size());
	fLengthsByLastByte[last] |= LengthBit(keyword.size());
}

void
KeywordIndex::Finish()
{
	fPositions.clear();
	for (size_t k = 0; k < fKeys.size(); k++) {
		fKeys[k].first = uint32(fPositions.size());
		fKeys[k].count = uint32(fAdded[k].size());
		fPositions.insert(fPositions.end(), fAdded[k].begin(), fAdded[k].end());
	}
	std::vector<std::vector<KeywordPosition>>().swap(fAdded);
}
