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
KeywordIndex::FileUnderBothCases(uint64 table[256], unsigned char folded, uint64 bit)
{
	// Folding changes only the capital letters.
	table[folded] |= bit;
	if (folded >= 'a' && folded <= 'z')
		table[folded - 'a' + 'A'] |= bit;
}

size_t
KeywordIndex::SlotsFor(size_t keyCount)
{
	// The table stays at most half full, so that probes stay short.
	size_t capacity = 64;
	while (keyCount * 2 >= capacity)
		capacity *= 2;
	return capacity;
}

void
KeywordIndex::Reserve(size_t keywordCount, size_t byteCount)
{
	fKeys.reserve(keywordCount);
	fBytes.reserve(byteCount);
	fAdded.reserve(keywordCount);
	if (SlotsFor(keywordCount) > fSlots.size())
		Rehash(SlotsFor(keywordCount));
}

void
KeywordIndex::Add(std::string_view keyword, int32 group, int32 index)
{
	// Files with tens of thousands of words build quickly too.
	if (fSlots.empty() || fKeys.size() * 2 >= fSlots.size())
		Rehash(SlotsFor(fKeys.size() + 1));

	// The keyword is searched for as words are, from its own bytes only.
	int32 key = FindKey(keyword.data(), keyword.size(), keyword.data());
	if (key < 0) {
		key = int32(fKeys.size());
		fKeys.push_back(Key{Hash(keyword), uint32(fBytes.size()), uint32(keyword.size()), 0, 0});
		for (char c : keyword)
			fBytes.push_back(static_cast<char>(FoldByte(c)));
		uint64 slot = fKeys[key].hash & fSlotMask;
		while (fSlots[slot].key >= 0)
			slot = (slot + 1) & fSlotMask;
		fSlots[slot] = SlotFor(key);
	}
	fKeys[key].count++;
	fAdded.push_back(AddedPosition{key, KeywordPosition{group, index}});

	// Filed under both cases of a letter, so that a word's bytes are looked up as they are.
	unsigned char first = keyword.empty() ? 0 : FoldByte(keyword.front());
	unsigned char last = keyword.empty() ? 0 : FoldByte(keyword.back());
	FileUnderBothCases(fLengthsByFirstByte, first, LengthBit(keyword.size()));
	FileUnderBothCases(fLengthsByLastByte, last, LengthBit(keyword.size()));
}

void
KeywordIndex::Finish()
{
	// Each key's positions together, in the order they were added.
	uint32 first = 0;
	for (Key& key : fKeys) {
		key.first = first;
		first += key.count;
	}
	fPositions.resize(fAdded.size());
	std::vector<uint32> filed(fKeys.size(), 0);
	for (const AddedPosition& added : fAdded)
		fPositions[fKeys[added.key].first + filed[added.key]++] = added.position;
	std::vector<AddedPosition>().swap(fAdded);
	BuildQuickTables();
}

void
KeywordIndex::BuildQuickTables()
{
	// Eight places for each keyword keep words that are no keyword off the taken ones; a
	// keyword whose place another holds is left to Find.
	size_t capacity = 64;
	while (capacity < fKeys.size() * 8 && capacity < (size_t(1) << 16))
		capacity *= 2;
	fQuickShift = unsigned(64 - std::countr_zero(capacity));
	fQuickPlaces.assign(capacity, QUICK_NONE);
	fQuickKeys.assign(2, QuickKey{0, 0, 0xffffffff, 0});
	fQuickKeys[QUICK_CONTESTED].group = -1;
	for (const Key& key : fKeys) {
		if (key.length > QUICK_LENGTH)
			continue;
		uint64 first = 0;
		uint64 second = 0;
		for (uint32 i = 0; i < key.length; i++) {
			uint64 byte = static_cast<unsigned char>(fBytes[key.offset + i]);
			if (i < 8)
				first |= byte << (8 * i);
			else
				second |= byte << (8 * (i - 8));
		}
		uint16& place = fQuickPlaces[QuickHash(first, second, key.length) >> fQuickShift];
		if (place != QUICK_NONE || fQuickKeys.size() > 0xffff) {
			// No keyword is answered here: a word equal to any is sent to Find.
			place = QUICK_CONTESTED;
			continue;
		}
		place = uint16(fQuickKeys.size());
		int32 group = key.count == 1 ? fPositions[key.first].group : -1;
		fQuickKeys.push_back(QuickKey{first, second, key.length, group});
	}
}
