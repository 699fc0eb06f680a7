// A whole re-parse shared out among threads gives exactly the ranges, in exactly the order, of
// one thread and of the reference model: texts cut at every kind of place into 2 to 8 chunks,
// a thread that cannot be started, and walks that cross from one chunk's ranges to the next.
#include "LanguageImage.h"
#include "Lexitint.h"
#include "Palette.h"
#include "ReferenceModel.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <grp.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const StepSplitter::Policy ONE_THREAD = {INT_MAX, 1, 1};

// The count is a request: a text without places to cut still ends up as one chunk, which the tests
// read from LastSplit.
StepSplitter::Policy
in_chunks(int chunks)
{
	return {0, 1, chunks};
}

struct Reparse
{
	std::vector<ModelRange> ranges;
	Lexitint::SplitReport split;
};

// The policy stays set on the colorer afterwards, so a test of the default policy has to come
// before the first call of this.
Reparse
reparse(Lexitint& colorer, const StepSplitter::Policy& policy, const std::string& text)
{
	colorer.SetSplitPolicy(policy);
	colorer.ReparseAll(text.c_str());
	Reparse result{{}, colorer.LastSplit()};
	result.ranges = as_model(walk(&colorer));
	return result;
}

// The first range where two lists part, for a failure message.
std::string
first_difference(const std::vector<ModelRange>& came, const std::vector<ModelRange>& expected)
{
	size_t index = 0;
	while (index < came.size() && index < expected.size() && came[index] == expected[index])
		index++;
	// Lists that agree up to the end of the shorter one still differ. With 3 ranges against 5,
	// index stops at 3 and the message says that nothing came there.
	if (index == came.size() && index == expected.size())
		return "none";
	auto show = [](const std::vector<ModelRange>& ranges, size_t at) {
		return at < ranges.size() ? describe({ranges[at]}) : std::string("nothing");
	};
	return "range " + std::to_string(index) + " of " + std::to_string(expected.size()) + ": came " +
	       show(came, index) + ", expected " + show(expected, index) + " (" +
	       std::to_string(came.size()) + " came)";
}

// Word files. Each has a comment marker or says why not.
const char* const C_LIKE = "/L1 Line Comment = // File Extensions = c\n"
                           "/Delimiters = ();,{}*&<>=+-?:.#[]\n/C3\n"
                           "int for while return char\n#define void (x\n/C2\nif else) struct\n";
// Lines are split at the line feed alone, so the model keeps the carriage return: it joins the
// delimiters, and the last word of a line is stored as "while" plus that byte.
const char* const C_LIKE_CRLF = "/L1 Line Comment = // File Extensions = c\r\n"
                                "/Delimiters = ();,{}*=#\r\n/C2\r\nint for while\r\n#define\r\n";
// The second space after the equals sign makes the marker empty, so in the model every step
// colours a comment from its own position to the end of the line.
const char* const EMPTY_MARKER = "/L1 Line Comment =  File Extensions = t\n/C1\nint\n";
// No /L line, so no comments. The first line does not start with a slash, and the model files its
// words under group 0, where they match nothing.
const char* const NO_MARKER = "File Extensions = t\n/Delimiters = ();\n/C2\nint for\n(x y)\n";
// '#' is both marker and delimiter. A position in "#define" finds the marker first, so that text
// becomes a comment although the keyword is listed.
const char* const EDGE_KEYWORDS = "/L1 Line Comment = # File Extensions = t\n"
                                  "/Delimiters = #();\n/C2\n(int int) #define ;; (\n";
// The two spaces between a and b leave an empty piece, which becomes a keyword. In the model it
// matches whenever a step lands on a delimiter outside comments and strings.
const char* const EMPTY_KEYWORD = "/L1 Line Comment = -- File Extensions = t\n/C1\na  b\nint\n";
// Bytes above 127 are negative where char is signed, so they try out comparisons of marker,
// delimiters and keywords. The model folds only A to Z, so bytes like these must match exactly.
const char* const HIGH_BYTES = "/L1 Line Comment = \xa7\xa7 File Extensions = t\n"
                               "/Delimiters = \xa0\xff()\n/C1\n\xe9t\xe9 \xc0\xc1\xc2 int\n";

// Texts made of lines of pieces picked at random, so that the places where the chunks are
// cut fall on every kind of byte.
class TextMaker
{
public:
	// The seed settles the whole sequence of picks, so the seed in a failure message is enough to
	// make the same text again.
	explicit TextMaker(uint32_t seed) : fRandom(seed) {}

	// Gives 0 to limit - 1, so limit must be at least 1.
	int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(fRandom); }

	// The size is a lower bound, because the last line is always finished. Pieces are joined with
	// nothing between them, so words can run together; a lineEnd without a line feed makes a
	// single long line.
	std::string Lines(const std::vector<std::string>& pieces, size_t size, const char* lineEnd,
	                  int piecesPerLine)
	{
		std::string text;
		while (text.size() < size) {
			int count = 1 + Below(piecesPerLine);
			for (int piece = 0; piece < count; piece++)
				text += pieces[size_t(Below(int(pieces.size())))];
			text += lineEnd;
		}
		return text;
	}

private:
	std::mt19937 fRandom;
};

// Some pieces hold a lone quote or a marker inside quotes, so whether a spot is string, comment or
// code depends on what was picked before it on the line. No piece holds a line feed, which the
// one-line rows rely on.
const std::vector<std::string> C_PIECES = {"int main(void) {",
                                           "  for (i = 0; i < n; i++)",
                                           "  x = \"a (string), int // not\";",
                                           "  // int a comment",
                                           " return x;",
                                           "#define MAX(a, b) ((a) > (b))",
                                           "}",
                                           " while (x) y--;",
                                           " char* s = \"",
                                           " struct s { int x; };",
                                           " if(x)else",
                                           " \"",
                                           " (x y)",
                                           " FOR WHILE Int",
                                           "\t",
                                           " ;; ",
                                           "  ",
                                           "x",
                                           "ab"};

struct TextRow
{
	// Also the source of the test's name, so it has to stay unique among the rows.
	const char* name;
	const char* wordFile;
	std::function<std::string(TextMaker&)> make;
	// Whether the texts hold places to cut; where they do not, the re-parse is one chunk.
	bool cuts;
};

// After a word of two or more letters, the steps of a re-parse no longer depend on where they
// began. In " ab cd", steps at 0, 1 and 2 all find the space at 3 and go on at 5. In " a b c", a
// step at 1 goes on at 4 but one at 2 goes on at 6. Rows marked as having no cuts hold no such
// word.
const TextRow TEXT_ROWS[] = {
        {"C-like code", C_LIKE,
         [](TextMaker& maker) { return maker.Lines(C_PIECES, 6000, "\n", 6); }, true},
        {"long comment lines and strings across the cuts", C_LIKE,
         [](TextMaker& maker) {
	         std::string text;
	         for (int line = 0; line < 6; line++) {
		         // The empty line end keeps all 1500 or more bytes on one line. Six such lines
		         // make over 9000 bytes, so an eighth of the text is shorter than a line and cuts
		         // can fall inside a comment or a string.
		         std::string words =
		                 maker.Lines({"w ", "int ", "(x) ", "\" ", "// "}, 1500, "", 40);
		         text += (line % 2 == 0 ? "x = 1; // " : "s = \"") + words + "\nint y;\n";
	         }
	         return text;
         },
         true},
        {"runs of delimiters of every length", C_LIKE,
         [](TextMaker& maker) {
	         return maker.Lines({"ab", " ", "  ", "   ", "(", "((", ")))", ";", "int", "c"}, 5000,
	                            "\n", 30);
         },
         true},
        {"lines of one-letter words with a few longer", NO_MARKER,
         [](TextMaker& maker) {
	         // Only "ab ", or letters that meet across pieces, could make a longer word; here each
	         // letter is followed by a delimiter, so "ab " alone offers places to cut, and they
	         // are rare.
	         return maker.Lines({"a ", "b ", "c ", "x(", "y)", "a;", "ab "}, 5000, "\n", 12);
         },
         true},
        {"an empty marker", EMPTY_MARKER,
         [](TextMaker& maker) { return maker.Lines(C_PIECES, 5000, "\n", 6); }, true},
        {"no marker", NO_MARKER,
         [](TextMaker& maker) { return maker.Lines(C_PIECES, 5000, "\n", 6); }, true},
        {"keywords that start or end with delimiters", EDGE_KEYWORDS,
         [](TextMaker& maker) {
	         return maker.Lines({"(int", "int)", " #define", "#", ";;", " (", "int", " x", "# c"},
	                            5000, "\n", 10);
         },
         true},
        {"the empty keyword", EMPTY_KEYWORD,
         [](TextMaker& maker) {
	         return maker.Lines({"a", " ", "  ", "b", "int", "-- c", "xy"}, 5000, "\n", 10);
         },
         true},
        {"CR LF line ends", C_LIKE_CRLF,
         [](TextMaker& maker) { return maker.Lines(C_PIECES, 5000, "\r\n", 6); }, true},
        {"high bytes", HIGH_BYTES,
         [](TextMaker& maker) {
	         return maker.Lines({"\xe9t\xe9", "\xc9T\xc9", "\xa0", "\xff", " \xc0\xc1\xc2", " ",
	                             "\xa7\xa7 x", "\x80\x81", "int"},
	                            5000, "\n", 10);
         },
         true},
        {"one long line", C_LIKE,
         [](TextMaker& maker) {
	         std::string text = maker.Lines(C_PIECES, 12000, " ", 6);
	         return "x " + text;
         },
         true},
        {"one long line in a comment", C_LIKE,
         [](TextMaker& maker) { return "a // " + maker.Lines(C_PIECES, 12000, " ", 6); }, true},
        {"no place to cut: one-letter words", NO_MARKER,
         [](TextMaker& maker) {
	         // Each letter is followed by a space or a line feed, so no two letters ever stand
	         // side by side.
	         return maker.Lines({"a ", "b ", "c\n", "(", ";"}, 3000, "\n", 12);
         },
         false},
        {"no place to cut: delimiters only", C_LIKE,
         [](TextMaker& maker) {
	         return maker.Lines({" ", "(", ")", ";", "\n", "  "}, 3000, "\n", 20);
         },
         false},
};

void
PrintTo(const TextRow& row, std::ostream* out)
{
	*out << row.name;
}

class SplitReparseTest : public ::testing::TestWithParam<TextRow>
{
protected:
	// The colours must all differ, because the ranges come back with colours and are turned into
	// kinds again: two kinds sharing a colour could not be told apart.
	void SetUp() override { fImage.WriteColorSet(distinct_colors()); }

	LanguageImage fImage;
};

TEST_P(SplitReparseTest, ChunksGiveTheRangesOfOneThreadAndOfTheModel)
{
	const TextRow& row = GetParam();
	fImage.WriteWordFile(row.wordFile);
	ReferenceModel model;
	model.Load(row.wordFile);
	InProcessModule module(fImage);
	// One colorer serves all seeds and chunk counts, so anything left over from one re-parse would
	// show up in the next comparison. It is declared after the module and therefore destroyed
	// before it.
	Lexitint colorer;
	for (uint32_t seed = 1; seed <= 3; seed++) {
		TextMaker maker(seed);
		const std::string text = row.make(maker);
		std::vector<ModelRange> expected;
		model.ReparseAll(text, expected);
		const Reparse alone = reparse(colorer, ONE_THREAD, text);
		ASSERT_EQ(alone.split.chunks, 1);
		// One thread is held against the model first, so a later mismatch points to the sharing
		// out and not to the colouring itself.
		ASSERT_TRUE(alone.ranges == expected)
		        << row.name << ", seed " << seed
		        << ", one thread: " << first_difference(alone.ranges, expected);
		for (int chunks = 2; chunks <= 8; chunks++) {
			const Reparse shared = reparse(colorer, in_chunks(chunks), text);
			ASSERT_TRUE(shared.ranges == expected)
			        << row.name << ", seed " << seed << ", " << chunks
			        << " chunks: " << first_difference(shared.ranges, expected);
			if (row.cuts) {
				// Equal ranges alone would also come from a re-parse that quietly stayed in one
				// chunk, so the count is checked as well.
				EXPECT_EQ(shared.split.chunks, chunks) << row.name << ", seed " << seed;
				// The calling thread takes one chunk itself: 8 chunks need 7 more threads.
				EXPECT_EQ(shared.split.threadsStarted, shared.split.chunks - 1) << row.name;
			} else
				EXPECT_EQ(shared.split.chunks, 1) << row.name << ", seed " << seed;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitReparseTest, ::testing::ValuesIn(TEXT_ROWS),
                         [](const ::testing::TestParamInfo<TextRow>& info) {
	                         // GoogleTest allows only letters, digits and underscores in these
	                         // names, so the row's sentence cannot be used as it stands.
	                         return RowName(info.param.name);
                         });

class SplitLargeTextTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		fImage.WriteColorSet(distinct_colors());
		fImage.WriteWordFile(C_LIKE);
	}

	LanguageImage fImage;
};

TEST_F(SplitLargeTextTest, AMebibyteOnOneLineAsOneThreadColoursIt)
{
	// Far too long a line for the reference model, which scans the line for every step; the
	// shorter single lines above are compared with it.
	TextMaker maker(5);
	std::string line = maker.Lines(C_PIECES, 1 << 20, " ", 6);
	InProcessModule module(fImage);
	Lexitint colorer;
	// The second text turns all but its first two bytes into comment, so the cuts fall inside one
	// comment of a mebibyte.
	for (const std::string& text : {line, "a // " + line}) {
		const Reparse alone = reparse(colorer, ONE_THREAD, text);
		for (int chunks : {2, 5, 8}) {
			const Reparse shared = reparse(colorer, in_chunks(chunks), text);
			EXPECT_EQ(shared.split.chunks, chunks);
			ASSERT_TRUE(shared.ranges == alone.ranges)
			        << chunks << " chunks: " << first_difference(shared.ranges, alone.ranges);
		}
	}
}

TEST_F(SplitLargeTextTest, TheDefaultSharesOnlyLongTexts)
{
	// The host's colorer keeps the default: short texts on the calling thread, a text of
	// a few mebibytes over several.
	InProcessModule module(fImage);
	Lexitint colorer;
	TextMaker maker(6);
	// The text is a temporary, gone when the statement ends, so the walk that follows has to
	// manage without it.
	colorer.ReparseAll(maker.Lines(C_PIECES, 100000, "\n", 6).c_str());
	// Takes the short text's ranges out first, so that the next walk holds only those of the long
	// text.
	walk(&colorer);
	EXPECT_EQ(colorer.LastSplit().chunks, 1);
	const std::string text = maker.Lines(C_PIECES, 3 << 20, "\n", 6);
	colorer.ReparseAll(text.c_str());
	const std::vector<ModelRange> shared = as_model(walk(&colorer));
	// With a single processor online, one chunk is accepted too.
	if (sysconf(_SC_NPROCESSORS_ONLN) > 1) {
		EXPECT_GT(colorer.LastSplit().chunks, 1);
	}
	EXPECT_LE(colorer.LastSplit().chunks, StepSplitter::MAXIMUM_CHUNKS);
	// Has to come last, since it replaces the default policy that this test is about.
	const Reparse alone = reparse(colorer, ONE_THREAD, text);
	EXPECT_TRUE(shared == alone.ranges) << first_difference(shared, alone.ranges);
}

// What both colorers of the walk test are put through, one step after another.
struct WalkStep
{
	enum Kind { REPARSE, INSERT, TAKE, RESTART } kind;
	// Not used by REPARSE and RESTART, which carry 0.
	int value; // a position to re-colour, or how many ranges to take
};

TEST_F(SplitLargeTextTest, WalksCrossFromChunkToChunkWithEditsBetween)
{
	// Each chunk's ranges fill several blocks; walks stop before, inside and after the
	// joins, edits add ranges behind them and InitColorGet comes between. The colorer
	// that shares its re-parses out must deliver what the one-thread colorer delivers.
	TextMaker maker(7);
	const std::string text = maker.Lines(C_PIECES, 1 << 20, "\n", 6);
	const int size = int(text.size());
	// The first edits come before any re-parse, so ranges already wait when the chunks' ranges
	// arrive. A take of 1000000 is more than is waiting and empties the colorer.
	const WalkStep steps[] = {
	        {WalkStep::INSERT, 5},          {WalkStep::INSERT, size / 2}, {WalkStep::TAKE, 1},
	        {WalkStep::REPARSE, 0},         {WalkStep::TAKE, 1},          {WalkStep::TAKE, 20000},
	        {WalkStep::INSERT, size - 1},   {WalkStep::RESTART, 0},       {WalkStep::TAKE, 30001},
	        {WalkStep::REPARSE, 0},         {WalkStep::INSERT, size / 3}, {WalkStep::TAKE, 100000},
	        {WalkStep::RESTART, 0},         {WalkStep::TAKE, 1000000},    {WalkStep::INSERT, 17},
	        {WalkStep::TAKE, 1000000},      {WalkStep::REPARSE, 0},       {WalkStep::TAKE, 1000000},
	        {WalkStep::INSERT, size - 100}, {WalkStep::TAKE, 1000000},
	};
	InProcessModule module(fImage);
	Lexitint shared;
	Lexitint alone;
	shared.SetSplitPolicy(in_chunks(8));
	alone.SetSplitPolicy(ONE_THREAD);
	std::vector<ModelRange> fromShared;
	std::vector<ModelRange> fromAlone;
	auto take = [](Lexitint& colorer, int count, std::vector<ModelRange>& into) {
		ColorRange range;
		// The count is tested before GetColorRange is called; the other way round, one range too
		// many would be taken and lost.
		for (int taken = 0;
		     taken < count && colorer.GetColorRange(range.start, range.end, range.color); taken++)
			into.push_back({range.start, range.end, color_kind(range.color)});
	};
	int reparses = 0;
	for (const WalkStep& step : steps) {
		for (Lexitint* colorer : {&shared, &alone}) {
			std::vector<ModelRange>& into = colorer == &shared ? fromShared : fromAlone;
			switch (step.kind) {
			case WalkStep::REPARSE:
				colorer->ReparseAll(text.c_str());
				break;
			case WalkStep::INSERT:
				// The text is the same each time; the step only asks for the ranges around one
				// position again.
				colorer->TextInserted(step.value, 1, text.c_str());
				break;
			case WalkStep::TAKE:
				take(*colorer, step.value, into);
				break;
			case WalkStep::RESTART:
				colorer->InitColorGet();
				break;
			}
		}
		if (step.kind == WalkStep::REPARSE) {
			reparses++;
			EXPECT_EQ(shared.LastSplit().chunks, 8);
		}
		// Everything taken so far is compared after each step, so the message names the first step
		// where the two part, counted from 0.
		ASSERT_TRUE(fromShared == fromAlone) << "after step " << &step - steps << ": "
		                                     << first_difference(fromShared, fromAlone);
	}
	EXPECT_EQ(reparses, 3);
	// Three re-parses of about 170,000 ranges each, all delivered.
	EXPECT_GT(fromAlone.size(), size_t(3 * 100000));
	// The last step took all that was left, so one more request has to fail.
	ColorRange range;
	EXPECT_FALSE(shared.GetColorRange(range.start, range.end, range.color));
}

// The answers of the child that colours with no thread to spare.
enum ChildAnswer {
	// These travel as the child's exit status, the only thing the parent learns from it.
	CHILD_SAME = 0,
	CHILD_DIFFERENT = 1,
	CHILD_THREADS_STARTED = 2,
	CHILD_NO_OTHER_USER = 3,
};

TEST_F(SplitLargeTextTest, AThreadThatCannotStartLeavesItsChunkToTheCaller)
{
	// The child process may run no more processes than it has: its user's limit at one,
	// under a user of its own when the test runs as root (whom the limit does not bind).
	TextMaker maker(8);
	const std::string text = maker.Lines(C_PIECES, 300000, "\n", 6);
	InProcessModule module(fImage);
	Lexitint colorer;
	// Worked out before the fork, so the child has its own copy to compare with and the parent
	// needs no ranges back.
	const std::vector<ModelRange> alone = reparse(colorer, ONE_THREAD, text).ranges;
	colorer.SetSplitPolicy(in_chunks(8));

	// Output still buffered at the fork would be copied into the child and could be printed twice.
	fflush(stdout);
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		if (geteuid() == 0) {
			const gid_t nobody = 65534;
			// The groups have to go before the user: once the process is no longer root, it may
			// not change them.
			if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
			    setresuid(nobody, nobody, nobody) != 0)
				_exit(CHILD_NO_OTHER_USER);
		}
		// The limit counts what the user already runs, and the child alone makes one, so no thread
		// can be added.
		const struct rlimit one = {1, 1};
		setrlimit(RLIMIT_NPROC, &one);
		colorer.ReparseAll(text.c_str());
		const Lexitint::SplitReport split = colorer.LastSplit();
		// The text must still be cut into 8 chunks, with none of them handed to a thread. If
		// threads did start, the limit had no effect and the comparison would prove nothing.
		if (split.chunks != 8 || split.threadsStarted != 0)
			_exit(CHILD_THREADS_STARTED);
		fflush(stdout);
		// _exit leaves without running destructors or the test framework's own ending, which
		// belong to the parent.
		_exit(as_model(walk(&colorer)) == alone ? CHILD_SAME : CHILD_DIFFERENT);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status)) << "the child ended with status " << status;
	switch (WEXITSTATUS(status)) {
	case CHILD_SAME:
		break;
	case CHILD_DIFFERENT:
		ADD_FAILURE() << "with no thread started, the ranges differ from one thread's";
		break;
	case CHILD_THREADS_STARTED:
		// GTEST_SKIP returns from the test, so this case does not run on into the next.
		GTEST_SKIP() << "the process limit did not stop threads from starting here";
	case CHILD_NO_OTHER_USER:
		GTEST_SKIP() << "root could not become another user to be bound by a process limit";
	default:
		ADD_FAILURE() << "the child answered " << WEXITSTATUS(status);
	}
}

} // namespace
