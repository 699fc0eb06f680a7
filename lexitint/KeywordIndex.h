// Finds every keyword equal to a word, ignoring letter case, without comparing all of them.
#ifndef _KEYWORD_INDEX_H
#define _KEYWORD_INDEX_H

#include <support/SupportDefs.h>

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a keyword stands in the word file's groups; the colouring order is group, then index.
struct KeywordPosition
{
	int32 group;
	int32 index;
};

// Keywords compare as the platform's case-insensitive compare does: ASCII letters only.
struct KeywordFoldTable
{
	unsigned char bytes[256];
	constexpr KeywordFoldTable() : bytes()
	{
		for (int c = 0; c < 256; c++)
			bytes[c] = static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
	}
};
inline constexpr KeywordFoldTable KEYWORD_FOLD{};

// Built once from the searched groups; lookups then cost one pass over the word, which folds
// and hashes it together, and one probe of a small table. Every keyword keeps its own entry,
// so a keyword listed twice (or in two groups) is found twice.
class KeywordIndex
{
public:
	// Makes room for this many keywords of these many bytes in all, so that adding them
	// allocates and rehashes nothing more; call before the first Add.
	void Reserve(size_t keywordCount, size_t byteCount);
	// Adds a keyword, in colouring order (groups ascending, keywords in file order).
	void Add(std::string_view keyword, int32 group, int32 index);
	// Makes the added keywords searchable; call once after the last Add.
	void Finish();

	// Whether some keyword of this length (63 or more count as one length) starts and ends
	// with these bytes, letter case aside; for the empty word both are 0. Most words are no
	// keyword, and this turns nearly all of them away before any folding or hashing.
	bool MayHold(unsigned char first, unsigned char last, size_t length) const
	{
		return (fLengthsByFirstByte[first] & fLengthsByLastByte[last] & LengthBit(length)) != 0;
	}

	// The positions of the keywords equal to the length bytes at bytes, letter case aside,
	// in colouring order. Two words find the same span exactly when they are equal. The
	// bytes lie in a text starting at textStart, which the search may read from.
	std::span<const KeywordPosition> Find(const char* bytes, size_t length,
	                                      const char* textStart) const
	{
		unsigned char first = length > 0 ? FoldByte(bytes[0]) : 0;
		unsigned char last = length > 0 ? FoldByte(bytes[length - 1]) : 0;
		if (!MayHold(first, last, length))
			return {};
		int32 key = FindKey(bytes, length, textStart);
		if (key < 0)
			return {};
		const Key& found = fKeys[key];
		return std::span<const KeywordPosition>(fPositions.data() + found.first, found.count);
	}

	// Whether some keyword starts (ends) with this byte, letter case aside; the empty
	// keyword is filed under the zero byte.
	bool MayStartWith(char c) const
	{
		return fLengthsByFirstByte[static_cast<unsigned char>(c)] != 0;
	}
	bool MayEndWith(char c) const { return fLengthsByLastByte[static_cast<unsigned char>(c)] != 0; }

	// The group of the keyword equal to the length bytes at bytes, letter case aside, when
	// that keyword is listed once; 0 when no keyword is that word; -1 when Find must answer
	// (a keyword listed more than once, a word within eight bytes of the text's start, and
	// now and then a word that MayHold lets through, longer than QUICK_LENGTH or in the
	// place of another keyword). Nothing in it branches on the word's bytes, so that the
	// usual word costs no misprediction.
	int32 QuickGroup(const char* bytes, size_t length, const char* textStart) const
	{
		if constexpr (std::endian::native != std::endian::little)
			return -1;
		// A word of eight bytes or more is never that close to the start.
		if (fQuickPlaces.empty() || size_t(bytes - textStart) + length < 8)
			return -1;
		// The eight bytes that end where the word ends lie in the text, and so do the
		// first eight of a word at least that long.
		const bool shortWord = length < 8;
		const uint64 someBytes = ~uint64(0) * uint64(length > 0);
		uint64 tail;
		memcpy(&tail, bytes + length - 8, 8);
		uint64 head;
		memcpy(&head, bytes + ((ptrdiff_t(length) - 8) & -ptrdiff_t(shortWord)), 8);
		head = (head >> ((64 - 8 * unsigned(length)) * unsigned(shortWord) & 63)) & someBytes;
		const uint64 first = FoldChunk(head);
		const uint64 second =
		        FoldChunk(tail >> ((8 * (16 - unsigned(length))) & 63)) * uint64(length > 8);
		const unsigned char firstByte = uint8(head);
		const unsigned char lastByte = uint8(tail >> 56) & uint8(someBytes);
		const bool mayHold = MayHold(firstByte, lastByte, length);

		const uint16 place = fQuickPlaces[QuickHash(first, second, length) >> fQuickShift];
		const QuickKey& key = fQuickKeys[place];
		const bool quick = length <= QUICK_LENGTH;
		const bool match =
		        (key.first == first) & (key.second == second) & (key.length == uint32(length));
		const bool taken = place != QUICK_NONE;
		const bool unsure = mayHold & !match & (!quick | taken);
		return (key.group & -int32(match)) | -int32(unsure);
	}

	static unsigned char FoldByte(char c)
	{
		return KEYWORD_FOLD.bytes[static_cast<unsigned char>(c)];
	}

	bool IsEmpty() const { return fKeys.empty(); }

private:
	struct Key
	{
		uint64 hash;
		uint32 offset; // of its folded bytes in fBytes
		uint32 length;
		uint32 first; // into fPositions, once finished
		uint32 count;
	};

	// A keyword of at most QUICK_LENGTH bytes. Its hash picks a place, which holds the
	// keyword's index among the quick keys; both tables stay small enough for the fastest
	// cache.
	struct QuickKey
	{
		uint64 first;  // its first eight folded bytes
		uint64 second; // the folded bytes after those
		uint32 length; // no word's, for the two keys that hold no keyword
		int32 group;   // -1: the keyword is listed more than once
	};
	static constexpr size_t QUICK_LENGTH = 16;
	// The first quick keys: the one of empty places, and the one of places that two
	// keywords (or more than the table holds) would take, which sends words to Find.
	static constexpr uint16 QUICK_NONE = 0;
	static constexpr uint16 QUICK_CONTESTED = 1;

	static uint64 QuickHash(uint64 first, uint64 second, size_t length)
	{
		return ((first + length) ^ (second * 0xc2b2ae3d27d4eb4full)) * MULTIPLIER;
	}
	void BuildQuickTables();
	static void FileUnderBothCases(uint64 table[256], unsigned char folded, uint64 bit);

	struct Slot
	{
		uint64 hash;
		uint64 firstChunk; // of the folded keyword
		uint32 length;
		int32 key; // -1 marks an empty slot
	};

	static const uint64 MULTIPLIER = 0x9e3779b97f4a7c15ull;

	// Words are hashed and compared as chunks of eight folded bytes, the first byte lowest,
	// the last chunk padded with zero bytes.
	static uint64 Mix(uint64 hash, uint64 chunk)
	{
		hash = (hash ^ chunk) * MULTIPLIER;
		return hash ^ (hash >> 32);
	}

	// Folds eight bytes at once: adds 0x20 to every byte from 'A' to 'Z'.
	static uint64 FoldChunk(uint64 chunk)
	{
		const uint64 ones = 0x0101010101010101ull;
		const uint64 highBits = 0x8080808080808080ull;
		uint64 low = chunk & ~highBits;
		uint64 atLeastA = low + (0x80 - 'A') * ones;
		uint64 pastZ = low + (0x80 - 'Z' - 1) * ones;
		uint64 upper = atLeastA & ~pastZ & ~chunk & highBits;
		return chunk | (upper >> 2);
	}

	// The chunk of the count (1 to 8) bytes at bytes. Most chunks are loaded whole, as the
	// eight bytes that end where the chunk ends, which lie in the text before it.
	static uint64 LoadChunk(const char* bytes, size_t count, const char* textStart)
	{
		uint64 chunk = 0;
		if constexpr (std::endian::native == std::endian::little) {
			if (count == 8 || bytes + count - 8 >= textStart) {
				memcpy(&chunk, bytes + count - 8, 8);
				return count == 8 ? chunk : chunk >> (64 - 8 * count);
			}
		}
		for (size_t i = 0; i < count; i++)
			chunk |= uint64(static_cast<unsigned char>(bytes[i])) << (8 * i);
		return chunk;
	}

	int32 FindKey(const char* bytes, size_t length, const char* textStart) const
	{
		if (fSlots.empty())
			return -1;
		uint64 hash = length * MULTIPLIER;
		uint64 firstChunk = 0;
		if (length > 0) {
			firstChunk = FoldChunk(LoadChunk(bytes, length < 8 ? length : 8, textStart));
			hash = Mix(hash, firstChunk);
			for (size_t done = 8; done < length; done += 8) {
				size_t count = length - done < 8 ? length - done : 8;
				hash = Mix(hash, FoldChunk(LoadChunk(bytes + done, count, textStart)));
			}
		}
		for (uint64 slot = hash & fSlotMask;; slot = (slot + 1) & fSlotMask) {
			const Slot& candidate = fSlots[slot];
			if (candidate.key < 0)
				return -1;
			if (candidate.hash == hash && candidate.length == length &&
			    candidate.firstChunk == firstChunk &&
			    (length <= 8 || Equals(fKeys[candidate.key], bytes, length)))
				return candidate.key;
		}
	}

	bool Equals(const Key& key, const char* bytes, size_t length) const
	{
		const char* folded = fBytes.data() + key.offset;
		for (size_t i = 0; i < length; i++) {
			if (static_cast<char>(FoldByte(bytes[i])) != folded[i])
				return false;
		}
		return true;
	}

	static uint64 Hash(std::string_view keyword);
	Slot SlotFor(int32 key) const;
	static uint64 LengthBit(size_t length) { return uint64(1) << (length < 63 ? length : 63); }
	void Rehash(size_t capacity);
	static size_t SlotsFor(size_t keyCount);

	std::vector<Key> fKeys;
	std::string fBytes;
	std::vector<KeywordPosition> fPositions;
	struct AddedPosition
	{
		int32 key;
		KeywordPosition position;
	};
	std::vector<AddedPosition> fAdded; // in the order added, until Finish files them by key
	std::vector<Slot> fSlots;          // open addressing
	std::vector<uint16> fQuickPlaces;  // indexed by a hash's top bits
	std::vector<QuickKey> fQuickKeys;
	unsigned fQuickShift = 63;
	uint64 fSlotMask = 0;
	// Bit n set: some keyword starting (ending) with this byte is n bytes long (63: 63 or
	// more). The empty keyword is filed under byte 0.
	uint64 fLengthsByFirstByte[256] = {};
	uint64 fLengthsByLastByte[256] = {};
};

#endif // _KEYWORD_INDEX_H
