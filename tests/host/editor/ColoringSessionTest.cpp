// The colouring session without windows: its copy of the text, the ranges it applies, and
// the calls it makes, with a colorer that answers from a script.
#include "ColoringSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};

struct Range
{
	int start;
	int end;
	rgb_color color;
};

// Hands out the ranges it is given, and notes every call with the text it saw.
class ScriptColorer : public SyntaxColorer
{
public:
	rgb_color GetBackgroundColor() override { return rgb_color{10, 20, 30, 0}; }
	void ReparseAll(const char* text) override { fCalls.push_back("reparse " + std::string(text)); }
	void TextInserted(int position, int, const char* text) override
	{
		fCalls.push_back("inserted " + std::to_string(position) + " " + text);
	}
	void TextDeleted(int position, int, const char* text) override
	{
		fCalls.push_back("deleted " + std::to_string(position) + " " + text);
	}
	void InitColorGet() override {}
	bool GetColorRange(int& start, int& end, rgb_color& color) override
	{
		if (fRanges.empty())
			return false;
		start = fRanges.front().start;
		end = fRanges.front().end;
		color = fRanges.front().color;
		fRanges.erase(fRanges.begin());
		return true;
	}

	std::vector<Range> fRanges;
	std::vector<std::string> fCalls;
};

// The colour of every byte, as the text view would hold it: 'r', 'b', '.' for plain, '-' for
// never coloured.
class ByteTarget : public ColoringSession::Target
{
public:
	explicit ByteTarget(size_t length) : fBytes(length, '-') {}
	void ApplyColor(int32 start, int32 end, rgb_color color) override
	{
		ASSERT_LE(0, start);
		ASSERT_LT(start, end) << "an empty stretch was applied";
		ASSERT_LE(size_t(end), fBytes.size());
		EXPECT_EQ(color.alpha, 255) << "colours are shown opaque";
		char mark = color.red == 255 ? 'r' : color.blue == 255 ? 'b' : '.';
		for (int32 index = start; index < end; index++)
			fBytes[index] = mark;
	}

	std::string fBytes;
};

} // namespace

TEST(ColoringSessionTest, AppliesRangesFromStartToEndClippedLaterOverEarlier)
{
	struct Case
	{
		const char* name;
		std::vector<Range> ranges;
		const char* expected;
	};
	// The text is "abcdefgh"; every byte gets a colour, the plain one where no range reached.
	// The ranges read as words: from the byte after the start (the word's delimiter) to the
	// end.
	const Case cases[] = {
	        {"after the start up to the end", {{1, 4, RED}}, "..rrr..."},
	        {"start before -1 is clipped", {{-2, 1, RED}}, "rr......"},
	        {"end past the text is clipped", {{5, 40, RED}}, "......rr"},
	        {"end before start colours nothing", {{4, 3, RED}}, "........"},
	        {"a one-byte word", {{2, 3, RED}}, "...r...."},
	        {"a word with nothing after its start", {{3, 3, RED}}, "........"},
	        {"the text's first word from 0", {{0, 2, RED}}, "rrr....."},
	        {"later over earlier", {{-1, 7, RED}, {1, 3, BLUE}}, "rrbbrrrr"},
	        {"earlier stays where later does not reach", {{1, 3, BLUE}, {2, 5, RED}}, "..brrr.."},
	        {"wholly outside", {{-6, -1, RED}, {7, 9, BLUE}}, "........"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		auto colorer = std::make_unique<ScriptColorer>();
		colorer->fRanges = row.ranges;
		ColoringSession session;
		session.SetColorer(std::move(colorer));
		session.SetText("abcdefgh", 8);
		ByteTarget target(8);
		session.ColorAll(target);
		EXPECT_EQ(target.fBytes, row.expected);
	}
}

TEST(ColoringSessionTest, AnEditColoursWhatTheWalkGivesAndNothingElse)
{
	struct Case
	{
		const char* name;
		std::vector<Range> ranges;
		const char* expected;
	};
	// After typing "x" at 3 of "abcdefg": the new byte starts plain, and only the stretches
	// the walk names change besides it.
	const Case cases[] = {
	        {"a range", {{1, 4, BLUE}}, "--bbb---"},
	        {"end before start", {{4, 3, BLUE}}, "---.----"},
	        {"start -2", {{-2, 0, BLUE}}, "b--.----"},
	        {"past the end", {{6, 9, RED}}, "---.---r"},
	        {"later over earlier", {{-1, 3, RED}, {1, 2, BLUE}}, "rrbr----"},
	        {"the first word from 0", {{0, 1, BLUE}}, "bb-.----"},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		auto owned = std::make_unique<ScriptColorer>();
		ScriptColorer* colorer = owned.get();
		ColoringSession session;
		session.SetColorer(std::move(owned));
		session.SetText("abcdefg", 7);
		colorer->fRanges = row.ranges;
		ByteTarget target(8);
		session.Inserted(3, "x", 1, target);
		EXPECT_EQ(target.fBytes, row.expected);
	}
}

TEST(ColoringSessionTest, KeepsTheWholeTextForEachCallAndCallsAtTheEditFirst)
{
	auto owned = std::make_unique<ScriptColorer>();
	ScriptColorer* colorer = owned.get();
	ColoringSession session;
	session.SetColorer(std::move(owned));
	session.SetText("int a", 5);
	ByteTarget target(16);

	session.Inserted(3, "eger", 4, target);
	EXPECT_STREQ(session.Text(), "integer a");
	session.Deleted(0, 2, target);
	EXPECT_STREQ(session.Text(), "teger a");
	session.Inserted(7, ";", 1, target);
	session.Inserted(0, " b", 2, target);
	EXPECT_STREQ(session.Text(), " bteger a;");
	// The edit's own position first, then the word before it and the one after.
	EXPECT_EQ(colorer->fCalls, (std::vector<std::string>{
	                                   "inserted 3 integer a",
	                                   "inserted 2 integer a",
	                                   "inserted 7 integer a",
	                                   "deleted 0 teger a",
	                                   "inserted 7 teger a;",
	                                   "inserted 6 teger a;",
	                                   "inserted 8 teger a;",
	                                   "inserted 0  bteger a;",
	                                   "inserted 1  bteger a;",
	                                   "inserted 2  bteger a;",
	                           }));
	EXPECT_EQ(session.TextLength(), 10);
}

TEST(ColoringSessionTest, TheColorersTextEndsAtTheFirstNulByte)
{
	auto owned = std::make_unique<ScriptColorer>();
	ScriptColorer* colorer = owned.get();
	ColoringSession session;
	session.SetColorer(std::move(owned));
	session.SetText("ab\0cd", 5);
	ByteTarget target(8);

	// Past the NUL: the copy follows, the colorer is not asked about a place outside its text.
	session.Inserted(4, "x", 1, target);
	EXPECT_EQ(std::string(session.Text(), 6), std::string("ab\0cxd", 6));
	EXPECT_TRUE(colorer->fCalls.empty());

	// A range reaching past the NUL colours only the text before it.
	colorer->fRanges = {{-1, 5, RED}};
	session.Inserted(1, "y", 1, target);
	EXPECT_EQ(target.fBytes.substr(0, 7), "rrr----");

	// Deleting the NUL joins the text: the colorer now sees all of it.
	session.Deleted(3, 4, target);
	EXPECT_STREQ(session.Text(), "aybcxd");
	EXPECT_EQ(colorer->fCalls.back(), "deleted 2 aybcxd");
}

TEST(ColoringSessionTest, BackgroundIsTheColorersOpaque)
{
	ColoringSession session;
	rgb_color none = session.BackgroundColor();
	EXPECT_EQ(none.red + none.green + none.blue + none.alpha, 4 * 255);
	session.SetColorer(std::make_unique<ScriptColorer>());
	rgb_color background = session.BackgroundColor();
	EXPECT_EQ(background.red, 10);
	EXPECT_EQ(background.green, 20);
	EXPECT_EQ(background.blue, 30);
	EXPECT_EQ(background.alpha, 255);
}

TEST(ColoringSessionTest, ColoringAllOffersEachWordNoRangeReached)
{
	struct Case
	{
		const char* name;
		std::vector<Range> ranges;
		// The calls after the whole parse.
		std::vector<std::string> offered;
	};
	// "ab (c d" with only the space and the line feed as delimiters: the words start at 0,
	// 3 and 6.
	const Case cases[] = {
	        {"no range: every word",
	         {},
	         {"inserted 0 ab (c d", "inserted 3 ab (c d", "inserted 6 ab (c d"}},
	        {"the first word reached",
	         {{-1, 1, RED}},
	         {"inserted 3 ab (c d", "inserted 6 ab (c d"}},
	        {"a word reached whole", {{2, 4, RED}}, {"inserted 0 ab (c d", "inserted 6 ab (c d"}},
	        {"a word reached in part, at its first byte left",
	         {{3, 4, RED}},
	         {"inserted 0 ab (c d", "inserted 3 ab (c d", "inserted 6 ab (c d"}},
	        {"all reached", {{-1, 7, BLUE}}, {}},
	};
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		auto owned = std::make_unique<ScriptColorer>();
		ScriptColorer* colorer = owned.get();
		colorer->fRanges = row.ranges;
		ColoringSession session;
		session.SetColorer(std::move(owned));
		session.SetText("ab (c d", 7);
		ByteTarget target(7);
		session.ColorAll(target);
		std::vector<std::string> expected = {"reparse ab (c d"};
		expected.insert(expected.end(), row.offered.begin(), row.offered.end());
		EXPECT_EQ(colorer->fCalls, expected);
	}
}
