// Finding a piece of text in a document, and replacing every occurrence of it.
#ifndef _TEXT_FINDER_H
#define _TEXT_FINDER_H

#include <support/SupportDefs.h>

#include <string>

enum find_case { FIND_ANY_CASE, FIND_MATCH_CASE };
enum find_extent { FIND_ANYWHERE, FIND_WHOLE_WORD };
enum find_wrap { FIND_STOP_AT_END, FIND_WRAP_AROUND };
enum find_direction { FIND_FORWARD, FIND_BACKWARD };

struct FindOptions
{
	find_case letterCase = FIND_ANY_CASE;
	find_extent extent = FIND_ANYWHERE;
	find_wrap wrap = FIND_WRAP_AROUND;
};

// Plain code over bytes. Without FIND_MATCH_CASE, ASCII letters match either case; other
// bytes match only themselves. A whole word has no letter, digit, underscore or byte of a
// multi-byte character right before or after it. Matches never overlap.
class TextFinder
{
public:
	TextFinder(const std::string& pattern, FindOptions options);

	bool IsEmpty() const { return fPattern.empty(); }
	int32 PatternLength() const { return int32(fPattern.size()); }

	// Forward: the first match starting at or after from; backward: the last one starting
	// before from. With wrapping, the search goes on from the other end. -1 for none.
	int32 Find(const char* text, int32 length, int32 from, find_direction direction) const;
	bool MatchesAt(const char* text, int32 length, int32 offset) const;

	// The text of [*spanStart, *spanEnd) with every match replaced, from the first match to
	// the end of the last; the count of matches, 0 leaving the outputs untouched.
	int32 ReplaceAll(const char* text, int32 length, const std::string& replacement,
	                 std::string* replaced, int32* spanStart, int32* spanEnd) const;

private:
	int32 _Scan(const char* text, int32 length, int32 first, int32 last,
	            find_direction direction) const;

	std::string fPattern;
	FindOptions fOptions;
};

#endif // _TEXT_FINDER_H
