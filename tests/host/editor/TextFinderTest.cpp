// Finding and replacing over plain bytes.
#include "TextFinder.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TextFinderTest, FindsWhatTheOptionsAllow)
{
	// Without regard to case, "int" stands at 0, 4, 10, 14, 20 and 24. As a whole word it stands
	// at 0, 4, 14 and 24, because the underscore at 9 and the `r` at 19 belong to words, while the
	// line feed and the parentheses do not.
	const char* const text = "Int int x_int int\nprint(int);";
	struct Case
	{
		const char* name;
		const char* pattern;
		find_case letterCase;
		find_extent extent;
		find_wrap wrap;
		// Forward, a match that starts at this offset counts; backward, only one that starts
		// before it does. So a search from 4 finds 4 forward and 0 backward, and repeating a
		// backward search from its own result moves on.
		int32 from;
		find_direction direction;
		int32 found;
	};
	// A wrapped search goes on from the other end: backward from 0 finds the last match, 24, and
	// with FIND_STOP_AT_END it gives -1. An offset behind the text is no error: backward from 500
	// finds 24 as well.
	const Case cases[] = {
	        {"any case from the start", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 0,
	         FIND_FORWARD, 0},
	        {"match case skips the capital", "int", FIND_MATCH_CASE, FIND_ANYWHERE,
	         FIND_WRAP_AROUND, 0, FIND_FORWARD, 4},
	        {"a match at from counts", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 4,
	         FIND_FORWARD, 4},
	        {"inside a word", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 5,
	         FIND_FORWARD, 10},
	        {"whole word skips an underscore word", "int", FIND_ANY_CASE, FIND_WHOLE_WORD,
	         FIND_WRAP_AROUND, 5, FIND_FORWARD, 14},
	        {"whole word skips print", "int", FIND_ANY_CASE, FIND_WHOLE_WORD, FIND_WRAP_AROUND, 15,
	         FIND_FORWARD, 24},
	        {"at a line start", "print", FIND_ANY_CASE, FIND_WHOLE_WORD, FIND_WRAP_AROUND, 0,
	         FIND_FORWARD, 18},
	        {"wrap around", "Int", FIND_MATCH_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 1,
	         FIND_FORWARD, 0},
	        {"no wrap at the end", "Int", FIND_MATCH_CASE, FIND_ANYWHERE, FIND_STOP_AT_END, 1,
	         FIND_FORWARD, -1},
	        {"backward finds the one before", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND,
	         10, FIND_BACKWARD, 4},
	        {"backward skips a match at from", "int", FIND_ANY_CASE, FIND_ANYWHERE,
	         FIND_WRAP_AROUND, 4, FIND_BACKWARD, 0},
	        {"backward wraps to the last", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 0,
	         FIND_BACKWARD, 24},
	        {"backward without wrap", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_STOP_AT_END, 0,
	         FIND_BACKWARD, -1},
	        {"a match ending the text", "int);", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND, 0,
	         FIND_FORWARD, 24},
	        {"longer than the text", "Int int x_int int print(int); and more", FIND_ANY_CASE,
	         FIND_ANYWHERE, FIND_WRAP_AROUND, 0, FIND_FORWARD, -1},
	        {"an empty pattern finds nothing", "", FIND_ANY_CASE, FIND_ANYWHERE, FIND_WRAP_AROUND,
	         0, FIND_FORWARD, -1},
	        {"from past the end", "int", FIND_ANY_CASE, FIND_ANYWHERE, FIND_STOP_AT_END, 500,
	         FIND_BACKWARD, 24},
	};
	for (const Case& row : cases) {
		FindOptions options;
		options.letterCase = row.letterCase;
		options.extent = row.extent;
		options.wrap = row.wrap;
		TextFinder finder(row.pattern, options);
		EXPECT_EQ(finder.Find(text, int32(strlen(text)), row.from, row.direction), row.found)
		        << row.name;
	}
}

// ReplaceAll() answers with a single edit: the span from the start of the first match to the end
// of the last, and the new text for it, including the unchanged bytes between matches.
TEST(TextFinderTest, ReplacesEveryMatchInOneSpan)
{
	struct Case
	{
		const char* name;
		const char* text;
		const char* pattern;
		const char* replacement;
		find_extent extent;
		int32 count;
		// The span replaced and what it became.
		int32 start;
		// The end is exclusive, unlike the ranges of RangeRule. In "a cat, a cat" the matches
		// start at 2 and 9, so the span runs from 2 to 12 and the leading "a " is left out.
		int32 end;
		const char* replaced;
	};
	// The search goes on behind each match in the old text. So "aaaa" holds two matches of "aa",
	// at 0 and 2, and a replacement that contains the pattern is not searched again. In "a-b-c"
	// the span 1 to 4 covers "-b-" and becomes "b".
	const Case cases[] = {
	        {"every match", "a cat, a cat", "cat", "dog", FIND_ANYWHERE, 2, 2, 12, "dog, a dog"},
	        {"whole words only", "cat concat cat", "cat", "dog", FIND_WHOLE_WORD, 2, 0, 14,
	         "dog concat dog"},
	        {"matches do not overlap", "aaaa", "aa", "b", FIND_ANYWHERE, 2, 0, 4, "bb"},
	        {"a replacement holding the pattern", "x x", "x", "xx", FIND_ANYWHERE, 2, 0, 3,
	         "xx xx"},
	        {"replaced by nothing", "a-b-c", "-", "", FIND_ANYWHERE, 2, 1, 4, "b"},
	        {"nothing found", "abc", "z", "y", FIND_ANYWHERE, 0, -7, -7, "untouched"},
	};
	for (const Case& row : cases) {
		// Letter case keeps its default, which makes no difference here: the texts and patterns
		// have no capitals.
		FindOptions options;
		options.extent = row.extent;
		TextFinder finder(row.pattern, options);
		// Values that no replacement in the table produces. The row without a match expects them
		// back, which shows that ReplaceAll() leaves all three outputs alone when it returns 0.
		std::string replaced = "untouched";
		int32 start = -7;
		int32 end = -7;
		int32 count = finder.ReplaceAll(row.text, int32(strlen(row.text)), row.replacement,
		                                &replaced, &start, &end);
		EXPECT_EQ(count, row.count) << row.name;
		EXPECT_EQ(start, row.start) << row.name;
		EXPECT_EQ(end, row.end) << row.name;
		EXPECT_EQ(replaced, row.replaced) << row.name;
	}
}
