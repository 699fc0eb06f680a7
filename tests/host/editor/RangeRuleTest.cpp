// The host's reading of a range by its kind, and the word-file facts it rests on.
#include "RangeRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a small word file given as text, so that a test can state the delimiters and the line
// comment its ranges rest on right beside its rows.
WordFileFacts
Facts(const std::string& wordFile)
{
	WordFileFacts facts;
	facts.Parse(wordFile);
	return facts;
}

} // namespace

TEST(RangeRuleTest, EachKindColoursWhatItMeans)
{
	struct Case
	{
		const char* name;
		std::string text;
		int32 start;
		int32 end;
		// The bytes coloured, as the text they cover; empty for none.
		std::string expected;
	};
	// Here `(`, `&` and the quote are delimiters and `//` opens a comment. Space counts as a
	// delimiter without being listed, which the keyword rows below need.
	const WordFileFacts facts = Facts("File Extensions = c\n/L Line Comment = // \n/D = (&\"\n");
	// Ends are inclusive. A word range may start on the delimiter before the word, and just that
	// one byte is dropped: in "a &nbsp;" the range 1 to 6 starts on the space, so the `&` at 2
	// stays although it is a delimiter too. A comment loses its line end: with CR LF at 6 and 7,
	// the range 2 to 7 shrinks to 2 to 5. A string needs a quote at both ends; in "\"ab c" byte 2
	// is `b`, so the quote at 0 is dropped as a delimiter.
	const Case cases[] = {
	        {"a keyword without the delimiter before it", "(int x", 0, 3, "int"},
	        {"the text's first keyword at -1", "int x", -1, 2, "int"},
	        {"a keyword with its leading delimiter", "a &nbsp;", 1, 6, "&nbsp"},
	        {"the first word at 0 where no delimiter stands", "x int", 0, 0, "x"},
	        {"a word at 0 where a delimiter stands", "(x", 0, 1, "x"},
	        {"a comment up to its line feed", "a // b\nc", 2, 6, "// b"},
	        {"a comment at the end of the text", "a // b", 2, 6, "// b"},
	        {"a comment before CR LF", "a // b\r\nc", 2, 7, "// b"},
	        {"a string from quote to quote", "a \"b c\" d", 2, 6, "\"b c\""},
	        {"a word after a quote is no string", "\"ab c", 0, 2, "ab"},
	        {"an end before the start", "abc", 2, 1, ""},
	        {"wholly before the text", "abc", -5, -1, ""},
	        {"wholly behind the text", "abc", 3, 9, ""},
	        {"an end past the text", "ab cd", 2, 40, "cd"},
	};
	const RangeRule rule(facts);
	for (const Case& row : cases) {
		int32 first = -1;
		int32 last = -1;
		bool colours = rule.Apply(row.text.c_str(), int32(row.text.size()), row.start, row.end,
		                          first, last);
		// The bounds are read only when Apply() answers true. `last` is the last coloured byte
		// itself, hence the + 1 for a length.
		std::string got = colours ? row.text.substr(first, last - first + 1) : "";
		EXPECT_EQ(got, row.expected) << row.name;
	}
}

TEST(RangeRuleTest, WithoutALineCommentAMarkerIsAWord)
{
	// A module that has no line comment delivers no comment ranges: a range at "//" is a word.
	const RangeRule rule(Facts("File Extensions = html\n/D = /<>\n"));
	// Byte 3 is the second slash, a delimiter in this word file, so it is dropped and `b` at 4 is
	// left.
	std::string text = "a //b\n";
	int32 first;
	int32 last;
	// This has to be an ASSERT: the bounds have no value of their own, and the line after it would
	// read them even if Apply() had answered false.
	ASSERT_TRUE(rule.Apply(text.c_str(), int32(text.size()), 3, 4, first, last));
	EXPECT_EQ(text.substr(first, last - first + 1), "b");
}

TEST(WordFileFactsTest, ReadsAsTheModuleDoes)
{
	struct Case
	{
		const char* name;
		std::string wordFile;
		std::string delimitersAsked;
		std::string delimitersExpected;
		bool hasLineComment;
		// Checked apart from the flag, because a later language line clears the flag while the
		// marker text stays, as the row with "/L Nocase x" expects.
		std::string marker;
	};
	const Case cases[] = {
	        {"space and line feed always", "", " \nab", " \n", false, ""},
	        {"a delimiter line from its '= '", "/D = ()=\n", "()=x/", "()=", false, ""},
	        {"a delimiter line without '= ' adds nothing", "/D ()\n", "()", "", false, ""},
	        {"the marker up to the next space", "/L Line Comment = # String\n", "", "", true, "#"},
	        {"a later language line clears it", "/L Line Comment = # x\n/L Nocase x\n", "", "",
	         false, "#"},
	        {"a language line without a space is passed over", "/L Line Comment = # x\n/LNocase\n",
	         "", "", true, "#"},
	        {"the first empty line ends the file", "/C1\nint\n\n/D = ()\n", "()", "", false, ""},
	        {"a keyword line is not read as a delimiter line", "D = ()\n", "()", "", false, ""},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		WordFileFacts facts;
		facts.Parse(row.wordFile);
		// Collects the bytes accepted in the order asked, so the expected string follows
		// `delimitersAsked` and not the order in the word file.
		std::string delimiters;
		for (char byte : row.delimitersAsked) {
			if (facts.IsDelimiter(uint8(byte)))
				delimiters += byte;
		}
		EXPECT_EQ(delimiters, row.delimitersExpected);
		EXPECT_EQ(facts.HasLineComment(), row.hasLineComment);
		EXPECT_EQ(facts.LineComment(), row.marker);
	}
}
