// Edge cases of the colouring itself, through the real image: one table row per case.
#include "LanguageImage.h"
#include "Lexitint.h"
#include "Palette.h"
#include "ReferenceModel.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Kinds of range as the tables write them: 0 is plain text, 1 to 9 are keyword groups, and strings
// and comments take the model's own values.
const int TEXT = 0;
const int STRING = MODEL_STRING;
const int COMMENT = MODEL_COMMENT;

// The word file most rows share: no delimiter line, group 1 holding int, current group 1.
const char* const PLAIN = "File Extensions = t\n/C1\nint\n";

enum Operation {
	REPARSE_ALL,
	TEXT_INSERTED,
	TEXT_DELETED,
};

// One call on a fresh colorer and the ranges it must leave behind. The position is unused for
// REPARSE_ALL.
struct ColoringCase
{
	const char* name;
	const char* wordFile;
	const char* text;
	Operation operation;
	int position;
	// Start, end and kind, in the order delivered. A word's or string's end is the index of its
	// last byte, a comment's that of its line feed; where the text ends first, the end is the
	// text's length. An empty list means the call adds nothing.
	std::vector<ModelRange> expected;
};

// Rows print as their names in test listings and failures.
void
PrintTo(const ColoringCase& row, std::ostream* stream)
{
	*stream << row.name;
}

// A word's range starts at the delimiter before it and ends one before the delimiter after it. In
// "x int y\n" the first step, at 0, finds the delimiter at 1 and gives {0, 0}. The next step is at
// 1 + 2 = 3, inside "int", and gives {1, 4}. The delimiter at 5 leads to 7, the line feed, whose
// empty range is {7, 6}; y at 6 is jumped over. At the start of the text a plain word starts at 0,
// but a keyword matched there starts at -1.
const ColoringCase COLORING_CASES[] = {
        {"whole text: plain, keyword, the line feed; y is never visited",
         PLAIN,
         "x int y\n",
         REPARSE_ALL,
         0,
         {{0, 0, TEXT}, {1, 4, 1}, {7, 6, TEXT}}},
        {"the word y, through its leading delimiter",
         PLAIN,
         "x int y\n",
         TEXT_INSERTED,
         6,
         {{5, 6, TEXT}}},
        {"keywords ignore letter case", PLAIN, "x INT y\n", TEXT_INSERTED, 3, {{1, 4, 1}}},
        {"a first word matches with its leading byte and starts at -1",
         PLAIN,
         "int x",
         TEXT_INSERTED,
         0,
         {{-1, 2, 1}}},
        {"the same first word in a whole re-parse", PLAIN, "int x", REPARSE_ALL, 0, {{-1, 2, 1}}},
        {"a word cut short by the end of the text",
         PLAIN,
         "x in",
         TEXT_INSERTED,
         3,
         {{1, 4, TEXT}}},
        {"a keyword at the very end: its range ends at the text's length",
         PLAIN,
         "x int",
         TEXT_INSERTED,
         3,
         {{1, 5, 1}}},
        {"at a delimiter all three candidates are empty",
         PLAIN,
         "a b",
         TEXT_INSERTED,
         1,
         {{1, 0, TEXT}}},
        {"at position 0 on a delimiter", PLAIN, " b", TEXT_INSERTED, 0, {{0, -1, TEXT}}},
        {"at the text's length", PLAIN, "ab cd", TEXT_INSERTED, 5, {{2, 5, TEXT}}},
        {"TextDeleted does what TextInserted does",
         PLAIN,
         "x int y\n",
         TEXT_DELETED,
         3,
         {{1, 4, 1}}},
        {"an empty text adds nothing", PLAIN, "", REPARSE_ALL, 0, {}},
        {"a text of one byte adds one range", PLAIN, "x", REPARSE_ALL, 0, {{0, 1, TEXT}}},
        {"steps of the delimiter's index plus two",
         PLAIN,
         "ab cd ef",
         REPARSE_ALL,
         0,
         {{0, 1, TEXT}, {2, 4, TEXT}, {5, 8, TEXT}}},
        {"two delimiters in a row: the second step starts behind both",
         PLAIN,
         "a  b",
         REPARSE_ALL,
         0,
         {{0, 0, TEXT}, {2, 4, TEXT}}},

        {"a string", PLAIN, "a \"b c\"", TEXT_INSERTED, 5, {{2, 6, STRING}}},
        {"an unclosed string adds nothing", PLAIN, "a \"b c", TEXT_INSERTED, 5, {}},
        {"a string ends at its line", PLAIN, "a \"b c\nd\"", TEXT_INSERTED, 5, {}},
        {"no string opens across a line feed",
         PLAIN,
         "x \"a\nb c\"",
         TEXT_INSERTED,
         5,
         {{4, 5, TEXT}}},
        {"a quote at index 0 opens nothing", PLAIN, "\"a b\"", TEXT_INSERTED, 3, {{2, 5, TEXT}}},
        {"a quote at index 1 opens nothing", PLAIN, "a\"b c\"", TEXT_INSERTED, 4, {{3, 6, TEXT}}},
        {"a quote at index 2 does", PLAIN, "ab\"c d\"", TEXT_INSERTED, 5, {{2, 6, STRING}}},
        {"the position's own quote closes the string",
         PLAIN,
         "a \"bc\"",
         TEXT_INSERTED,
         5,
         {{2, 5, STRING}}},

        {"a line comment found at its line's first byte",
         "/L1 Line Comment = // File Extensions = t\n",
         "a\n// b\n",
         TEXT_INSERTED,
         3,
         {{2, 6, COMMENT}}},
        {"a comment runs to the end of a text without a final line feed",
         "/L1 Line Comment = // File Extensions = t\n",
         "x // b c",
         TEXT_INSERTED,
         6,
         {{2, 8, COMMENT}}},
        {"a comment on the line before is not this line's",
         "/L1 Line Comment = // File Extensions = t\n",
         "// a\nb",
         TEXT_INSERTED,
         5,
         {{4, 6, TEXT}}},
        {"a comment opens at the position itself",
         "/L1 Line Comment = // File Extensions = t\n",
         "a //b",
         TEXT_INSERTED,
         2,
         {{2, 5, COMMENT}}},
        {"a comment after the position is not searched",
         "/L1 Line Comment = // File Extensions = t\n",
         "a b //",
         TEXT_INSERTED,
         2,
         {{1, 2, TEXT}}},
        {"a marker cut short by the end of the text is no comment",
         "/L1 Line Comment = // File Extensions = t\n",
         "ab /",
         TEXT_INSERTED,
         3,
         {{2, 4, TEXT}}},
        {"the marker's letter case counts",
         "/L1 Line Comment = Rem File Extensions = t\n",
         "REM x",
         TEXT_INSERTED,
         4,
         {{3, 5, TEXT}}},
        {"the marker in its own case",
         "/L1 Line Comment = Rem File Extensions = t\n",
         "Rem x",
         TEXT_INSERTED,
         4,
         {{0, 5, COMMENT}}},
        {"an empty marker matches at once, up to the line's end",
         "/L1 Line Comment =  File Extensions = t\n",
         "ab cd\nef",
         TEXT_INSERTED,
         1,
         {{1, 5, COMMENT}}},
        {"a comment wins over a string",
         "/L1 Line Comment = // File Extensions = t\n",
         "a \"b // c\"",
         TEXT_INSERTED,
         8,
         {{5, 10, COMMENT}}},
        {"a marker at the end of its line runs to the end",
         "File Extensions = t\n/L1 Line Comment = --",
         "x -- y",
         TEXT_INSERTED,
         5,
         {{2, 6, COMMENT}}},

        {"a keyword in two groups adds two ranges, the higher group's last",
         "File Extensions = t\n/C1\nint\n/C2\nINT\n",
         "x int",
         TEXT_INSERTED,
         3,
         {{1, 5, 1}, {1, 5, 2}}},
        {"a keyword listed twice adds two ranges",
         "File Extensions = t\n/C1\nint for int\n",
         "x int",
         TEXT_INSERTED,
         3,
         {{1, 5, 1}, {1, 5, 1}}},
        {"groups above the last group line are not searched",
         "File Extensions = t\n/C2\nfor\n/C1\nint\n",
         "x for",
         TEXT_INSERTED,
         3,
         {{1, 5, TEXT}}},
        {"group 0 is never searched",
         "File Extensions = t\nint\n/C1\nfor\n",
         "x int",
         TEXT_INSERTED,
         3,
         {{1, 5, TEXT}}},
        {"group 9 is searched, in its fixed colour",
         "File Extensions = t\n/C9\nint\n",
         "x int",
         TEXT_INSERTED,
         3,
         {{1, 5, 9}}},
        {"a keyword matched with its leading delimiter",
         "File Extensions = t\n/Delimiters = #\n/C1\n#define\n",
         "x #define y",
         TEXT_INSERTED,
         4,
         {{1, 8, 1}}},
        {"a keyword matched with its trailing delimiter",
         "File Extensions = t\n/Delimiters = (\n/C1\nf(\n",
         "x f(y",
         TEXT_INSERTED,
         2,
         {{1, 3, 1}}},
        {"each keyword takes its first equal candidate; the search goes on",
         "File Extensions = t\n/Delimiters = (\n/C1\n(f f f(\n",
         "x (f(y",
         TEXT_INSERTED,
         3,
         {{1, 3, 1}, {2, 3, 1}, {2, 4, 1}}},
        {"an empty keyword matches the empty candidates at a delimiter",
         "File Extensions = t\n/C1\nint  for\n",
         "a b",
         TEXT_INSERTED,
         1,
         {{1, 0, 1}}},
        {"delimiters from the delimiter line",
         "File Extensions = t\n/Delimiters = ()\n/C1\nint\n",
         "(int)",
         TEXT_INSERTED,
         2,
         {{0, 3, 1}}},
        {"a tab is part of a word unless it is a delimiter",
         PLAIN,
         "x\tint",
         TEXT_INSERTED,
         3,
         {{0, 5, TEXT}}},
        {"a carriage return stays part of the last keyword",
         "File Extensions = t\r\n/C1\r\nint\r\n",
         "x int y",
         TEXT_INSERTED,
         3,
         {{1, 4, TEXT}}},
        {"the keyword with its carriage return",
         "File Extensions = t\r\n/C1\r\nint\r\n",
         "x int\r y",
         TEXT_INSERTED,
         3,
         {{1, 5, 1}}},
        {"binary bytes are ordinary bytes",
         PLAIN,
         "\x01\xff int\x80",
         TEXT_INSERTED,
         4,
         {{2, 7, TEXT}}},
};

class ColoringTest : public ::testing::TestWithParam<ColoringCase>
{
};

// Runs one row on a newly loaded image, then walks the colorer and compares all that was added, so
// an extra, missing or reordered range fails as well as a wrong one.
TEST_P(ColoringTest, AppendsExactlyTheseRanges)
{
	const ColoringCase& row = GetParam();
	LanguageImage image;
	// The ranges come back as colours, not kinds. The colours must differ from each other for
	// as_model to tell a group, a string and a comment apart.
	image.WriteColorSet(distinct_colors());
	image.WriteWordFile(row.wordFile);
	ASSERT_TRUE(image.LoadAndInit());
	std::unique_ptr<SyntaxColorer> colorer(image.NewColorer());

	// ReparseAll prints its time to standard output. Capturing keeps that out of the test log and
	// lets the check below see whether anything was printed. Nothing between here and
	// GetCapturedStdout may return early, or the capture would stay open.
	testing::internal::CaptureStdout();
	switch (row.operation) {
	case REPARSE_ALL:
		colorer->ReparseAll(row.text);
		break;
	case TEXT_INSERTED:
		// The length is 1 in all rows; the expected ranges follow from the position and the text
		// alone.
		colorer->TextInserted(row.position, 1, row.text);
		break;
	case TEXT_DELETED:
		colorer->TextDeleted(row.position, 1, row.text);
		break;
	}
	std::string printed = testing::internal::GetCapturedStdout();

	// Walking takes the ranges out of the colorer, so they are kept here for both the comparison
	// and the message.
	std::vector<ModelRange> came = as_model(walk(colorer.get()));
	EXPECT_EQ(came, row.expected) << row.name << "\ntext \"" << escaped(row.text) << "\"\nexpected "
	                              << describe(row.expected) << "\ncame     " << describe(came);
	// Only a whole re-parse reports its time.
	if (row.operation == REPARSE_ALL)
		EXPECT_TRUE(printed.starts_with("StopWatch \"Parser\": ")) << printed;
	else
		EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ColoringTest, ::testing::ValuesIn(COLORING_CASES),
                         [](const ::testing::TestParamInfo<ColoringCase>& info) {
	                         // The row names hold spaces and punctuation, which googletest does
	                         // not accept in a test name, hence the conversion.
	                         return RowName(info.param.name);
                         });

// Tests of delivery rather than of colouring: how GetColorRange and InitColorGet behave when
// walks, edits and re-parses alternate. Each test gets its own image and a colorer that has
// nothing pending yet.
class WalkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		fImage.WriteColorSet(distinct_colors());
		fImage.WriteWordFile(PLAIN);
		ASSERT_TRUE(fImage.LoadAndInit());
		fColorer.reset(fImage.NewColorer());
	}

	// Takes the next pending range. The return value tells whether there was one; on false the
	// range passed in keeps its old contents.
	bool Next(ColorRange& range)
	{
		return fColorer->GetColorRange(range.start, range.end, range.color);
	}

	// Declared before the colorer, so that it is destroyed after it: the colorer must not outlive
	// the image that made it.
	LanguageImage fImage;
	std::unique_ptr<SyntaxColorer> fColorer;
};

TEST_F(WalkTest, ANewColorerHasNothingToDeliver)
{
	// Arbitrary values that no range could have put there, as nothing was coloured yet; the checks
	// at the end look for them again.
	ColorRange range{7, 8, {1, 2, 3, 4}};
	EXPECT_FALSE(Next(range));
	fColorer->InitColorGet();
	EXPECT_FALSE(Next(range));
	// The outputs stay untouched when there is nothing.
	EXPECT_EQ(range.start, 7);
	EXPECT_EQ(range.end, 8);
	EXPECT_EQ(range.color, (rgb_color{1, 2, 3, 4}));
}

TEST_F(WalkTest, RangesArriveOnceInTheOrderAdded)
{
	// The edits add {0, 1}, {2, 4} and {5, 9}. The last one ends at the text's length, 9, because
	// no delimiter follows "int".
	fColorer->TextInserted(0, 0, "ab cd int");
	fColorer->TextInserted(4, 0, "ab cd int");
	fColorer->TextInserted(7, 0, "ab cd int");
	std::vector<ModelRange> came = as_model(walk(fColorer.get()));
	std::vector<ModelRange> expected = {{0, 1, TEXT}, {2, 4, TEXT}, {5, 9, 1}};
	EXPECT_EQ(came, expected) << describe(came);

	ColorRange range;
	EXPECT_FALSE(Next(range));
	fColorer->InitColorGet();
	EXPECT_FALSE(Next(range)) << "InitColorGet makes nothing pending again";
}

TEST_F(WalkTest, ARangeAddedAfterTheWalkEndedIsDeliveredNext)
{
	ColorRange range;
	fColorer->TextInserted(0, 0, "ab");
	ASSERT_TRUE(Next(range));
	// Reaching the end matters here: the colorer must leave its end-of-walk state when the next
	// edit adds a range.
	ASSERT_FALSE(Next(range));

	// Without InitColorGet in between.
	fColorer->TextInserted(3, 0, "x int");
	// Must be the new {1, 5}, not the {0, 2} of "ab" delivered before.
	ASSERT_TRUE(Next(range));
	EXPECT_EQ(range.start, 1);
	EXPECT_EQ(range.end, 5);
	EXPECT_EQ(color_kind(range.color), 1);
	EXPECT_FALSE(Next(range));

	// With it.
	fColorer->TextInserted(0, 0, "x int");
	// Called with a range already pending: it may neither drop that range nor bring back the ones
	// already taken.
	fColorer->InitColorGet();
	ASSERT_TRUE(Next(range));
	// Position 0 is in "x", whose delimiter is at 1, so the range is {0, 0}: one byte, as the end
	// is included.
	EXPECT_EQ(range.start, 0);
	EXPECT_EQ(range.end, 0);
	EXPECT_EQ(color_kind(range.color), TEXT);
	EXPECT_FALSE(Next(range));
}

TEST_F(WalkTest, RangesAddedDuringAWalkAreDeliveredByIt)
{
	ColorRange range;
	fColorer->TextInserted(0, 0, "ab cd");
	fColorer->InitColorGet();
	ASSERT_TRUE(Next(range));
	// Added while the first range, {0, 1}, has been taken and the walk has not yet reported its
	// end. The next call must give {2, 5}, the word "cd".
	fColorer->TextInserted(4, 0, "ab cd");
	ASSERT_TRUE(Next(range));
	EXPECT_EQ(range.start, 2);
	EXPECT_FALSE(Next(range));
}

TEST_F(WalkTest, ThousandsOfRangesWalkedInPortionsBetweenEdits)
{
	// Walks that stop and resume at every kind of place, with ranges added in between, still
	// deliver everything once, in the order added.
	std::string text;
	// Each fifth word is the keyword "int", the others are distinct plain words, and each ninth is
	// followed by a line feed instead of a space, so kinds and lines vary along the text.
	for (int word = 0; word < 3000; word++)
		text += (word % 5 == 0 ? "int" : "w" + std::to_string(word)) + (word % 9 ? " " : "\n");
	ReferenceModel model;
	model.Load(PLAIN);
	std::vector<ModelRange> expected;
	std::vector<ModelRange> came;

	// The running totals taken are 1, 8, 1024, 1025, 2048, 3072, 4097, 4100 and 6148, so walks
	// pause at multiples of 1024, just past them and in between. The last portion is larger than
	// what can be pending, so that walk runs dry before the final edits are added.
	const int portions[] = {1, 7, 1016, 1, 1023, 1024, 1025, 3, 2048, 100000};
	int edit = 0;
	fColorer->ReparseAll(text.c_str());
	model.ReparseAll(text, expected);
	for (int portion : portions) {
		ColorRange range;
		// The count is tested before Next is called. The other way round, the call that ends a
		// portion would take a range and lose it.
		for (int taken = 0; taken < portion && Next(range); taken++)
			came.push_back({range.start, range.end, color_kind(range.color)});
		// The step of 37 carries on from one portion to the next and wraps at the text's length,
		// which spreads the edits over words, delimiters and line feeds.
		for (int more = 0; more < 600; more++, edit += 37) {
			int position = edit % int(text.size());
			fColorer->TextInserted(position, 1, text.c_str());
			// The model appends to the same list throughout, so expected holds the full sequence
			// that all the portions together must yield.
			model.TextInserted(position, text, expected);
		}
	}
	// The 600 edits after the last portion are still pending here.
	std::vector<ModelRange> rest = as_model(walk(fColorer.get()));
	came.insert(came.end(), rest.begin(), rest.end());
	// Has to stop on a difference, since the loop below indexes both lists by the length of one.
	ASSERT_EQ(came.size(), expected.size());
	for (size_t index = 0; index < came.size(); index++)
		ASSERT_EQ(came[index], expected[index]) << "range " << index;
}

TEST_F(WalkTest, ReparseAllOnlyAppends)
{
	// Leaves {0, 2} pending. The re-parse is of a different text, yet that range must still come
	// first, followed by the three of "x int y\n".
	fColorer->TextInserted(0, 0, "ab");
	fColorer->ReparseAll("x int y\n");
	std::vector<ModelRange> came = as_model(walk(fColorer.get()));
	std::vector<ModelRange> expected = {{0, 2, TEXT}, {0, 0, TEXT}, {1, 4, 1}, {7, 6, TEXT}};
	EXPECT_EQ(came, expected) << describe(came);
}

} // namespace

namespace {

// A colorer derived from the image's class, recording the calls that reach its override.
class RecordingColorer : public Lexitint
{
public:
	// Does not call the base class, so no range is added; the test relies on this to show that the
	// work of colouring happens in TextInserted.
	void TextInserted(int position, int length, const char*) override
	{
		calls.push_back({position, length});
	}

	std::vector<std::pair<int, int>> calls;
};

// A colorer derived from the image's class that passes every call on to it unchanged.
class ForwardingColorer : public Lexitint
{
public:
	void TextInserted(int position, int length, const char* text) override
	{
		calls++;
		// The qualified name is needed: a plain TextInserted call would dispatch to this override
		// again and never end.
		Lexitint::TextInserted(position, length, text);
	}

	int calls = 0;
};

// A class derived from the colorer that overrides TextInserted must receive the calls that
// TextDeleted and ReparseAll make.
TEST(DerivedColorerTest, TextDeletedAndReparseAllCallTheOverride)
{
	LanguageImage image;
	image.WriteWordFile(PLAIN);
	{
		// Declared before the colorer, and in an inner block, so that the colorer goes first, then
		// the module, then the image.
		InProcessModule module(image);
		RecordingColorer colorer;
		// Reaches the override with position and length unchanged, as {3, 9}.
		colorer.TextDeleted(3, 9, "x int y");
		testing::internal::CaptureStdout();
		// The steps are at 0, 4 and 7. The delimiters are at 2 and 5, and the end of the text at 8
		// counts as the last one, which gives the lengths 3, 6 and 9.
		colorer.ReparseAll("ab cd ef");
		testing::internal::GetCapturedStdout();

		// Each step passes its position and the index of the delimiter it found, plus one.
		std::vector<std::pair<int, int>> expected = {{3, 9}, {0, 3}, {4, 6}, {7, 9}};
		EXPECT_EQ(colorer.calls, expected);
		EXPECT_TRUE(walk(&colorer).empty()) << "the override added nothing";
	}
}

// A derived class that passes each step on to the colorer's own TextInserted gets the ranges
// the colorer gets alone, in the same order: the step's facts, found once by the whole
// re-parse, are handed over with the call.
TEST(DerivedColorerTest, PassingStepsOnColoursAsTheColorerDoes)
{
	LanguageImage image;
	// Chosen so that a step can add more than one range or none of the plain kind: "int" is in two
	// groups, "(x" and "y)" match with a delimiter attached, and the text also has a string and a
	// comment.
	image.WriteWordFile("/L1 Line Comment = // File Extensions = t\n/Delimiters = ()\n/C1\n"
	                    "int (x y) while\n/C2\nint\n");
	std::string text = "int x;\n  \"a b\" (x y)\nwhile // int c\n";
	// Doubles the 36 bytes until they reach 576, so that the re-parse makes many steps.
	while (text.size() < 300)
		text += text;
	{
		InProcessModule module(image);
		Lexitint plain;
		ForwardingColorer derived;
		testing::internal::CaptureStdout();
		plain.ReparseAll(text.c_str());
		// Same text and same module as the plain colorer, so any difference comes from going
		// through the override.
		derived.ReparseAll(text.c_str());
		testing::internal::GetCapturedStdout();
		std::vector<ColorRange> expected = walk(&plain);
		std::vector<ColorRange> came = walk(&derived);
		// Guards the comparison: if the re-parse skipped the override, the ranges would agree
		// without proving anything.
		EXPECT_GT(derived.calls, 50);
		ASSERT_EQ(came.size(), expected.size());
		for (size_t index = 0; index < came.size(); index++) {
			// Colours are compared directly, without turning them into kinds, since both colorers
			// take theirs from the same module.
			EXPECT_TRUE(came[index].start == expected[index].start &&
			            came[index].end == expected[index].end &&
			            came[index].color == expected[index].color)
			        << "range " << index;
		}
	}
}

} // namespace
