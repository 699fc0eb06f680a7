// Finding and replacing text.
#include "TextFinder.h"

#include <algorithm>
#include <cctype>

namespace {

// Searches raw bytes for a pattern and builds the replacement text for its matches. MatchesAt()
// decides whether one offset matches, case and word limits included; Find() splits the document at
// the caret and lets _Scan() try each part, while ReplaceAll() walks the whole text itself.
// Nothing here changes the document: callers get offsets or a new string.
bool
IsWordByte(char byte)
{
	return uint8(byte) >= 0x80 || isalnum(uint8(byte)) || byte == '_';
}

} // namespace

TextFinder::TextFinder(const std::string& pattern, FindOptions options)
    : fPattern(pattern), fOptions(options)
{
}

bool
TextFinder::MatchesAt(const char* text, int32 length, int32 offset) const
{
	int32 size = int32(fPattern.size());
	if (size == 0 || offset < 0 || offset > length - size)
		return false;
	for (int32 index = 0; index < size; index++) {
		char got = text[offset + index];
		char wanted = fPattern[index];
		if (fOptions.letterCase == FIND_ANY_CASE) {
			got = char(tolower(uint8(got)));
			wanted = char(tolower(uint8(wanted)));
		}
		if (got != wanted)
			return false;
	}
	if (fOptions.extent == FIND_WHOLE_WORD) {
		// An edge is tested only where the pattern itself has a word byte there, so "(x" still
		// matches right after a letter.
		if (offset > 0 && IsWordByte(text[offset - 1]) && IsWordByte(fPattern.front()))
			return false;
		if (offset + size < length && IsWordByte(text[offset + size]) &&
		    IsWordByte(fPattern.back()))
			return false;
	}
	return true;
}

int32
TextFinder::_Scan(const char* text, int32 length, int32 first, int32 last,
                  find_direction direction) const
{
	// Starts in [first, last].
	first = std::max(first, int32(0));
	// The last start where the whole pattern still fits; callers may therefore pass length or from
	// - 1 freely, an empty range giving -1.
	last = std::min(last, length - PatternLength());
	if (direction == FIND_FORWARD) {
		for (int32 offset = first; offset <= last; offset++) {
			if (MatchesAt(text, length, offset))
				return offset;
		}
	} else {
		for (int32 offset = last; offset >= first; offset--) {
			if (MatchesAt(text, length, offset))
				return offset;
		}
	}
	return -1;
}

int32
TextFinder::Find(const char* text, int32 length, int32 from, find_direction direction) const
{
	if (IsEmpty() || length < PatternLength())
		return -1;
	from = std::clamp(from, int32(0), length);
	bool wrap = fOptions.wrap == FIND_WRAP_AROUND;
	if (direction == FIND_FORWARD) {
		int32 found = _Scan(text, length, from, length, FIND_FORWARD);
		// Only the starts not yet tried. Finding "ab" in "abcab" from 4 tries nothing up to 3,
		// then wraps and finds 0.
		if (found < 0 && wrap)
			found = _Scan(text, length, 0, from - 1, FIND_FORWARD);
		return found;
	}
	int32 found = _Scan(text, length, 0, from - 1, FIND_BACKWARD);
	if (found < 0 && wrap)
		found = _Scan(text, length, from, length, FIND_BACKWARD);
	return found;
}

int32
TextFinder::ReplaceAll(const char* text, int32 length, const std::string& replacement,
                       std::string* replaced, int32* spanStart, int32* spanEnd) const
{
	if (IsEmpty())
		return 0;
	std::string result;
	int32 count = 0;
	int32 first = -1;
	int32 copied = 0;
	for (int32 offset = 0; offset <= length - PatternLength();) {
		if (!MatchesAt(text, length, offset)) {
			offset++;
			continue;
		}
		if (first < 0) {
			first = offset;
			copied = offset;
		}
		// Copies the text between the previous match and this one. Replacing "a" by "b" in "xaya"
		// gives "byb" for the span [1, 4).
		result.append(text + copied, size_t(offset - copied));
		result += replacement;
		offset += PatternLength();
		copied = offset;
		count++;
	}
	if (count == 0)
		return 0;
	*replaced = result;
	*spanStart = first;
	*spanEnd = copied;
	return count;
}
