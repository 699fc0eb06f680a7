// Finds every keyword equal to a word, ignoring letter case, without comparing all of them.
#ifndef _KEYWORD_INDEX_H
#define _KEYWORD_INDEX_H

#include <support/SupportDefs.h>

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
	// Adds a keyword, in colouring order (groups ascending, keywords in file order).
	void Add(std::string_view keyword, int32 group, int32 index);
	// Makes the added keywords searchable; call once after the last Add.
	void Finish();

	// Whether some keyword of this length starts and ends with these (folded) bytes; for the
	// empty word both are 0. Most words are no keyword, and this turns nearly all of them
	// away before any folding or hashing.
	bool MayHold(unsigned char first, unsigned char last, size_t length) const
	{
		uint64 bit = LengthBit(length);
		return length <= fMaxLength && (fLengthsByFirstByte[first] & bit) != 0 &&
		       (fLengthsByLastByte[last] & bit) != 0;
	}

	// The positions of the keywords equal to the length bytes at bytes, letter case aside,
	// in colouring order. Two words find the same span exactly when they are equal.
	std::span<const KeywordPosition> Find(const char* bytes, size_t length) const
	{
		unsigned char first = length > 0 ? FoldByte(bytes[0]) : 0;
		unsigned char last = length > 0 ? FoldByte(bytes[length - 1]) : 0;
		if (!MayHold(first, last, length))
			return {};
		int32 key = FindKey(bytes, length, Hash(bytes, length));
		if (key < 0)
			return {};
		const Key& found = fKeys[key];
		return std::span<const KeywordPosition>(fPositions.data() + found.first, found.count);
	}

	static unsigned char FoldByte(char c)
	{
		return KEYWORD_FOLD.bytes[static_cast<unsigned char>(c)];
	}

	// No keyword is longer than this, so a longer word needs no lookup.
	size_t MaxLength() const { return fMaxLength; }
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

	struct Slot
	{
		uint64 hash;
		int32 key; // -1 marks an empty slot
	};

	// Hashes the folded bytes eight at a time; keywords are short, so this is one or two
	// rounds.
	static uint64 Hash(const char* bytes, size_t length)
	{
		const uint64 multiplier = 0x9e3779b97f4a7c15ull;
		uint64 hash = length * multiplier;
		uint64 chunk = 0;
		unsigned shift = 0;
		for (size_t i = 0; i < length; i++) {
			chunk |= uint64(FoldByte(bytes[i])) << shift;
			shift += 8;
			if (shift == 64) {
				hash = (hash ^ chunk) * multiplier;
				hash ^= hash >> 32;
				chunk = 0;
				shift = 0;
			}
		}
		if (shift != 0) {
			hash = (hash ^ chunk) * multiplier;
			hash ^= hash >> 32;
		}
		return hash;
	}

	int32 FindKey(const char* bytes, size_t length, uint64 hash) const
	{
		if (fSlots.empty())
			return -1;
		for (uint64 slot = hash & fSlotMask;; slot = (slot + 1) & fSlotMask) {
			const Slot& candidate = fSlots[slot];
			if (candidate.key < 0)
				return -1;
			if (candidate.hash == hash && Equals(fKeys[candidate.key], bytes, length))
				return candidate.key;
		}
	}

	bool Equals(const Key& key, const char* bytes, size_t length) const
	{
		if (key.length != length)
			return false;
		const char* folded = fBytes.data() + key.offset;
		for (size_t i = 0; i < length; i++) {
			if (static_cast<char>(FoldByte(bytes[i])) != folded[i])
				return false;
		}
		return true;
	}

	static uint64 LengthBit(size_t length) { return uint64(1) << (length < 63 ? length : 63); }
	void Rehash(size_t capacity);

	std::vector<Key> fKeys;
	std::string fBytes;
	std::vector<KeywordPosition> fPositions;
	std::vector<std::vector<KeywordPosition>> fAdded; // each key's positions until Finish
	std::vector<Slot> fSlots;                         // open addressing
	uint64 fSlotMask = 0;
	size_t fMaxLength = 0;
	// Bit n set: some keyword starting (ending) with this byte is n bytes long (63: 63 or
	// more). The empty keyword is filed under byte 0.
	uint64 fLengthsByFirstByte[256] = {};
	uint64 fLengthsByLastByte[256] = {};
};

#endif // _KEYWORD_INDEX_H
