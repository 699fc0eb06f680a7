// The word file as the module reads it: the extension test, and what loading keeps.
#include "LanguageImage.h"
#include "Palette.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace std::string_view_literals;

// A default string_view has a null data pointer, while "" has a valid one with length 0. That
// difference separates a missing word file from an empty one, so tests must look at data() and not
// at empty().
const std::string_view NO_WORD_FILE;

// One question to the module: a word file, a file name, the answer, and the exact text printed
// while answering.
struct HandlesCase
{
	const char* name;
	std::string_view wordFile; // NO_WORD_FILE: none at all
	const char* fileName;
	bool expected;
	const char* printed; // what reaches standard output; %s stands for the word file's path
};

// Rows print as their names in test listings and failures.
void
PrintTo(const HandlesCase& row, std::ostream* stream)
{
	*stream << row.name;
}

// The extension is what follows the dot, compared without regard to case with entries separated by
// single spaces. So a trailing space adds an empty entry that "main." matches, while an empty list
// matches nothing. The printed texts are compared letter by letter, their spelling included. In
// the binary row the sv suffix keeps the zero bytes, and the literal is split after \x7f because
// the following E would otherwise be read as another hex digit.
const HandlesCase HANDLES_CASES[] = {
        {"an empty name, even without a word file", NO_WORD_FILE, "", false, ""},
        {"an empty name", "File Extensions = cpp h\n", "", false, ""},
        {"a listed extension", "File Extensions = cpp h\n", "main.cpp", true, ""},
        {"the last one", "File Extensions = cpp h\n", "main.h", true, ""},
        {"in another letter case", "File Extensions = cpp h\n", "MAIN.CpP", true, ""},
        {"a further extension behind it", "File Extensions = cpp h\n", "main.cpp.bak", false, ""},
        {"an unlisted extension", "File Extensions = cpp h\n", "main.c", false, ""},
        {"no dot at all", "File Extensions = cpp h\n", "Makefile", false,
         "ERROR: No file extention, this makes thigs harder\n"},
        {"a name ending in a dot", "File Extensions = cpp h\n", "main.", false, ""},
        {"a trailing space lists the empty extension", "File Extensions = cpp h \n", "main.", true,
         ""},
        {"a dot that belongs to a folder", "File Extensions = cpp h\n", "src.cpp/readme", false,
         ""},
        {"everything after that dot is the extension", "File Extensions = cpp x/y\n", "a.x/y", true,
         ""},
        {"the field anywhere on the first line",
         "/L1\"C\" Line Comment = // File Extensions = c h\n", "a.c", true, ""},
        {"a carriage return stays on the last extension", "File Extensions = c h\r\n", "a.h", false,
         ""},
        {"the others still match", "File Extensions = c h\r\n", "a.c", true, ""},
        {"only the first line is looked at", "/L1 Line Comment = //\nFile Extensions = c\n", "a.c",
         false, ""},
        {"no field: no message even without a dot", "/C1\nint\n", "Makefile", false, ""},
        {"an empty list", "File Extensions = \n", "main.", false, ""},
        {"more than ten extensions are all kept",
         "File Extensions = e1 e2 e3 e4 e5 e6 e7 e8 e9 e10 e11 e12\n", "x.E12", true, ""},
        {"a word file without a final line feed", "File Extensions = c", "a.c", true, ""},
        {"an empty word file", "", "a.c", false, ""},
        {"a binary word file",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0\n"sv,
         "a.c", false, ""},
        {"a missing word file", NO_WORD_FILE, "a.c", false, "ERROR: %s does not exist\n"},
};

class HandlesTypeTest : public ::testing::TestWithParam<HandlesCase>
{
};

TEST_P(HandlesTypeTest, AnswersByTheFirstLine)
{
	const HandlesCase& row = GetParam();
	LanguageImage image;
	// Tests for null data, so that the row with an empty word file still writes a file of length
	// 0.
	if (row.wordFile.data() != nullptr)
		image.WriteWordFile(std::string(row.wordFile));
	// Loading has to succeed in every row, also when there is no word file; a missing one is only
	// reported by the call below.
	ASSERT_TRUE(image.LoadAndInit());

	// The capture begins after loading, so the printed text can come only from the one call being
	// tested.
	testing::internal::CaptureStdout();
	// The first argument plays no part in the expected answer; the decision is checked against the
	// second one, the file name.
	bool answer = image.fHandlesType(BString("ignored"), BString(row.fileName));
	std::string printed = testing::internal::GetCapturedStdout();

	std::string expectedPrinted = row.printed;
	// The word file's path is known only once the image exists, so the table holds a two-character
	// placeholder that is replaced here. Rows without one are compared as they stand.
	size_t placeholder = expectedPrinted.find("%s");
	if (placeholder != std::string::npos)
		expectedPrinted.replace(placeholder, 2, image.WordFilePath());
	EXPECT_EQ(answer, row.expected) << row.name << ": \"" << row.fileName << "\"";
	EXPECT_EQ(printed, expectedPrinted) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlesTypeTest, ::testing::ValuesIn(HANDLES_CASES),
                         [](const ::testing::TestParamInfo<HandlesCase>& info) {
	                         // Test names have to be unique and free of spaces and punctuation, so
	                         // the readable row name is converted before it is used.
	                         return RowName(info.param.name);
                         });

TEST(HandlesTypeFileTest, TheWordFileIsReadAfreshOnEveryCall)
{
	// The image is loaded once and the word file is rewritten afterwards, so a list remembered
	// from loading or from the first call would give the old answers.
	LanguageImage image;
	image.WriteWordFile("File Extensions = a\n");
	ASSERT_TRUE(image.LoadAndInit());
	EXPECT_TRUE(image.fHandlesType(BString(), BString("x.a")));
	image.WriteWordFile("File Extensions = b\n");
	// Both directions are checked: the old extension must stop matching and the new one must
	// start.
	EXPECT_FALSE(image.fHandlesType(BString(), BString("x.a")));
	EXPECT_TRUE(image.fHandlesType(BString(), BString("x.b")));
}

// What loading keeps, seen through the colouring of one word.
struct LoadingCase
{
	// The text is inserted at the given position and the resulting ranges are compared. The third
	// number of a range is the keyword group, 0 for a word in no group, or MODEL_COMMENT.
	const char* name;
	const char* wordFile;
	const char* text;
	int position;
	std::vector<ModelRange> expected;
	// The word file's length when it holds a zero byte; 0 for one that ends at its first.
	size_t wordFileLength = 0;
};

// Puts the words w0, w1 and so on, then the last one, on a single line in group 1. With 1500 words
// the line is nearly 7900 bytes long, so it also runs across many blocks of 512 bytes.
std::string
many_words(int count, const char* last)
{
	std::string line = "File Extensions = t\n/C1\n";
	for (int i = 0; i < count; i++)
		line += "w" + std::to_string(i) + " ";
	return line + last + "\n";
}

// Writes 120 filler delimiters, the same 20 characters six times over, and then the one to be
// tested as the 121st. That one must not occur in the filler, or it would be found early. The
// filler has no letters, so "int" itself is never split.
std::string
long_delimiter_line(char last)
{
	std::string line = "File Extensions = t\n/Delimiters = ";
	// The array has 20 characters plus a terminator; the remainder by 20 stays between 0 and 19
	// and never picks the terminator.
	const char filler[] = "0123456789!$%&*+,-.;";
	for (int i = 0; i < 120; i++)
		line += filler[i % 20];
	return line + last + "\n/C1\nint\n";
}

// A word file whose last line, "int", ends that many bytes from the file's start; a long
// comment line fills the space before it.
std::string
keyword_ending_at(size_t end)
{
	std::string head = "File Extensions = t\n/C1\n";
	std::string last = "int\n";
	return head + "//" + std::string(end - head.size() - last.size() - 3, 'x') + "\n" + last;
}

// A zero byte ends what a line keeps of the block of 512 bytes it falls in; the next block
// of the same line is kept again.
std::string
zero_byte_line()
{
	// The zero is appended as a character of its own, because a literal containing it would be cut
	// off there.
	std::string block = "for";
	block += '\0';
	block += " while";
	// Padding to exactly 512 makes the line's first block end here, so that " int" falls into the
	// second block.
	block.resize(512, ' ');
	// The block follows a line feed and therefore starts its line, which is where the blocks are
	// counted from. "for" and "int" are kept and "while", behind the zero, is lost.
	return "File Extensions = t\n/C1\n" + block + " int\n";
}

const size_t WORD_FILE_LIMIT = size_t(1) << 20;
// These strings have to be defined above the table and live as long as it does: the table stores
// only their c_str() pointers, and objects in one file are initialised in the order they are
// written.
const std::string MANY_WORDS = many_words(1500, "int");
const std::string LONG_DELIMITERS = long_delimiter_line('@');
const std::string KEYWORD_AT_THE_LIMIT = keyword_ending_at(WORD_FILE_LIMIT);
// One more filler character than in the previous string moves the end of "int" one byte past the
// limit; nothing else differs.
const std::string KEYWORD_PAST_THE_LIMIT = keyword_ending_at(WORD_FILE_LIMIT + 1);
const std::string ZERO_BYTE_LINE = zero_byte_line();

void
PrintTo(const LoadingCase& row, std::ostream* stream)
{
	*stream << row.name;
}

// Most rows colour "x int" and tell from the group whether "int" was learnt: 1 after /C1, 2 after
// /C2, 0 if it was not kept. Delimiter rows also look at where the range starts: "x=int" is one
// word from 0 because the equals sign separates nothing, while "x@int" has its range from 1. /C13
// gives group 1, since only the third character of the line is read.
const LoadingCase LOADING_CASES[] = {
        {"an empty line ends the word file",
         "File Extensions = t\n/C1\nfor\n\nint\n",
         "x int",
         3,
         {{1, 5, 0}}},
        {"keywords before it still count",
         "File Extensions = t\n/C1\nint\n\nfor\n",
         "x int",
         3,
         {{1, 5, 1}}},
        {"a line starting with two slashes is ignored",
         "File Extensions = t\n/C1\n//int\nfor\n",
         "x int",
         3,
         {{1, 5, 0}}},
        {"a group line of another editor keeps the group",
         "File Extensions = t\n/C2\n/Colors = 1\nint\n",
         "x int",
         3,
         {{1, 5, 2}}},
        {"so does a bare group line",
         "File Extensions = t\n/C2\n/C\nint\n",
         "x int",
         3,
         {{1, 5, 2}}},
        {"a group number is its line's third character",
         "File Extensions = t\n/C13\nint\n",
         "x int",
         3,
         {{1, 5, 1}}},
        {"a later language line without the field clears the comment",
         "/L1 Line Comment = // File Extensions = t\n/L2 Nothing here\n",
         "x //y",
         3,
         {{1, 5, 0}}},
        {"a language line without any space is ignored",
         "/L1 Line Comment = // File Extensions = t\n/L2\n",
         "x //y",
         3,
         {{2, 5, MODEL_COMMENT}}},
        {"a delimiter line ending in its \"= \" adds nothing",
         "File Extensions = t\n/Delimiters = \n/C1\nint\n",
         "x=int",
         3,
         {{0, 5, 0}}},
        {"a delimiter line without \"= \" is ignored",
         "File Extensions = t\n/D(\n/C1\nint\n",
         "x(int",
         3,
         {{0, 5, 0}}},
        {"spaces on the delimiter line are delimiters too",
         "File Extensions = t\n/Delimiters = ( )\n/C1\nint\n",
         "(int)",
         2,
         {{0, 3, 1}}},
        {"a word far beyond the first thousand of its group",
         MANY_WORDS.c_str(),
         "x int",
         3,
         {{1, 5, 1}}},
        {"a delimiter far beyond the hundredth", LONG_DELIMITERS.c_str(), "x@int", 3, {{1, 5, 1}}},
        {"no word file: two delimiters, no keywords", nullptr, "x int", 3, {{1, 5, 0}}},
        {"a line ending at the 1 MiB limit is read",
         KEYWORD_AT_THE_LIMIT.c_str(),
         "x int",
         3,
         {{1, 5, 1}}},
        {"a line ending one byte past it is not",
         KEYWORD_PAST_THE_LIMIT.c_str(),
         "x int",
         3,
         {{1, 5, 0}}},
        {"a zero byte hides the rest of its block",
         ZERO_BYTE_LINE.c_str(),
         "x while",
         3,
         {{1, 7, 0}},
         ZERO_BYTE_LINE.size()},
        {"the next block of the line counts again",
         ZERO_BYTE_LINE.c_str(),
         "x int",
         3,
         {{1, 5, 1}},
         ZERO_BYTE_LINE.size()},
};

class LoadingTest : public ::testing::TestWithParam<LoadingCase>
{
};

TEST_P(LoadingTest, ColorsAsTheWordFileSays)
{
	const LoadingCase& row = GetParam();
	LanguageImage image;
	// Each kind of range needs a colour of its own, because the kinds are worked out from the
	// colours afterwards; with two equal colours a wrong group could pass.
	image.WriteColorSet(distinct_colors());
	// A string built from a plain pointer stops at the first zero byte, so rows that contain one
	// pass their length explicitly. A null pointer means that no word file is written at all.
	if (row.wordFile != nullptr)
		image.WriteWordFile(row.wordFileLength > 0 ? std::string(row.wordFile, row.wordFileLength)
		                                           : std::string(row.wordFile));
	ASSERT_TRUE(image.LoadAndInit());
	// The capture covers creating the colourer and the first insertion. The row without a word
	// file comes through here too, so unlike the extension test this path must not report the
	// missing file.
	testing::internal::CaptureStdout();
	// Declared after the image and therefore destroyed before it, so the colourer never outlives
	// the module it came from.
	std::unique_ptr<SyntaxColorer> colorer(image.NewColorer());
	colorer->TextInserted(row.position, 0, row.text);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "loading is silent";
	std::vector<ModelRange> came = as_model(walk(colorer.get()));
	EXPECT_EQ(came, row.expected) << row.name << "\nexpected " << describe(row.expected)
	                              << "\ncame     " << describe(came);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingTest, ::testing::ValuesIn(LOADING_CASES),
                         [](const ::testing::TestParamInfo<LoadingCase>& info) {
	                         return RowName(info.param.name);
                         });

// Checks that each word file works with the module as a whole: its name, its extensions and at
// least one keyword, without fixing which group the keyword is in.
TEST(ShippedWordFileTest, EachHandlesItsExtensionsAndColorsItsKeywords)
{
	// The word files we install: each names its extensions on its first line and has
	// keywords in searched groups.
	struct Shipped
	{
		const char* name;
		const char* document;
		const char* text;
		int position;
	};
	// Each position lies inside the keyword. In the plain rows that is 4, two characters into the
	// word after "x "; in "<body>" it is 3.
	const Shipped shipped[] = {
	        {"C", "main.c", "x return y", 4},        {"C++", "main.cpp", "x namespace y", 4},
	        {"Python", "setup.py", "x lambda y", 4}, {"Shell", "build.sh", "x then y", 4},
	        {"HTML", "index.html", "<body>", 3},     {"JavaScript", "app.js", "x function y", 4},
	        {"Java", "Main.java", "x extends y", 4},
	};
	for (const Shipped& language : shipped) {
		// Adds the language to every failure message in this round, as the assertions below don't
		// name it.
		SCOPED_TRACE(language.name);
		LanguageImage image(language.name);
		image.WriteColorSet(distinct_colors());
		image.WriteWordFile(
		        read_file(std::string(LEXITINT_WORD_FILES) + "/WordFile" + language.name));
		ASSERT_TRUE(image.LoadAndInit());
		EXPECT_EQ(std::string(image.fGetModuleName().String()), language.name);
		EXPECT_TRUE(image.fHandlesType(BString(), BString(language.document)));
		// A negative check as well, since a module that accepted every file would pass the line
		// above.
		EXPECT_FALSE(image.fHandlesType(BString(), BString("notes.txt")));
		std::unique_ptr<SyntaxColorer> colorer(image.NewColorer());
		colorer->TextInserted(language.position, 0, language.text);
		std::vector<ModelRange> came = as_model(walk(colorer.get()));
		// Asserted because the first element is read next; an empty result would otherwise be read
		// out of bounds.
		ASSERT_EQ(came.size(), 1u) << describe(came);
		// Groups are single digits from 1 to 9. A kind of 0 would mean that the word was coloured
		// but not found among the keywords.
		EXPECT_GE(came[0].kind, 1) << describe(came);
		EXPECT_LE(came[0].kind, 9) << describe(came);
	}
}

TEST(RealWordFileTest, CarriageReturnsChangeWhatMatches)
{
	// The same published file with CR LF endings and with LF only.
	std::string folder = LEXITINT_TESTDATA_WORD_FILES;
	// These files may be absent, in which case the test is skipped and not failed. Only this one
	// file is looked for; the others are taken to be beside it.
	if (!std::filesystem::exists(folder + "/bash.uew"))
		GTEST_SKIP() << "no real word files in " << folder;
	struct Row
	{
		const char* file;
		const char* document;
		bool handled;
	};
	// With CR LF endings the last extension is really "csh" plus a carriage return, so run.csh is
	// refused while sh, which stands earlier in the list, still matches. In the LF copy the same
	// run.csh is accepted.
	const Row rows[] = {
	        {"bash.uew", "run.sh", true},
	        {"bash.uew", "run.csh", false}, // the last extension carries the CR
	        {"bash.uew.lf", "run.csh", true},
	        {"c_cplusplus.uew.lf", "lib.awk", true},
	};
	for (const Row& row : rows) {
		// A new image for each row keeps anything loaded from the previous word file out of this
		// answer.
		LanguageImage image;
		image.WriteWordFile(read_file(folder + "/" + row.file));
		ASSERT_TRUE(image.LoadAndInit());
		EXPECT_EQ(image.fHandlesType(BString(), BString(row.document)), row.handled)
		        << row.file << " " << row.document;
	}
}

} // namespace
