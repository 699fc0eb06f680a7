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

// Built once from the searched groups; lookups then cost one hash of the word. Every keyword
// keeps its own entry, so a keyword listed twice (or in two groups) is found twice.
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

	// The positions of the keywords equal to the already case-folded word, in colouring order.
	std::span<const KeywordPosition> Find(std::string_view foldedWord) const
	{
		size_t length = foldedWord.size();
		unsigned char first = length > 0 ? static_cast<unsigned char>(foldedWord[0]) : 0;
		unsigned char last = length > 0 ? static_cast<unsigned char>(foldedWord[length - 1]) : 0;
		if (!MayHold(first, last, length))
			return {};
		return Lookup(foldedWord);
	}

	static unsigned char FoldByte(char c)
	{
		return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
	}

	// No keyword is longer than this, so a longer word needs no lookup.
	size_t MaxLength() const { return fMaxLength; }
	bool IsEmpty() const { return fKeys.empty(); }

	static void Fold(const char* bytes, size_t length, char* folded);

private:
	struct Key
	{
		std::string folded;
		uint64 hash;
		std::vector<KeywordPosition> positions;
		uint32 first; // into fPositions, once finished
		uint32 count;
	};

	static uint64 Hash(std::string_view bytes);
	static uint64 LengthBit(size_t length) { return uint64(1) << (length < 63 ? length : 63); }
	int32 FindKey(std::string_view folded, uint64 hash) const;
	std::span<const KeywordPosition> Lookup(std::string_view foldedWord) const;

	std::vector<Key> fKeys;
	std::vector<KeywordPosition> fPositions;
	std::vector<int32> fSlots; // open addressing; -1 marks an empty slot
	uint64 fSlotMask = 0;
	size_t fMaxLength = 0;
	// Bit n set: some keyword starting (ending) with this byte is n bytes long (63: 63 or
	// more). The empty keyword is filed under byte 0.
	uint64 fLengthsByFirstByte[256] = {};
	uint64 fLengthsByLastByte[256] = {};
};

#endif // _KEYWORD_INDEX_H
