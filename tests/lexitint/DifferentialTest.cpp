// Runs the real image and the plain reference model side by side on generated word files and
// texts, and on the real word files, comparing every range they produce.
#include "LanguageImage.h"
#include "Lexitint.h"
#include "Palette.h"
#include "ReferenceModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

// Pieces that make the interesting cases likely: delimiters, quotes, line feeds, markers,
// keywords and near-keywords, in mixed letter case.
const char* const KEYWORD_POOL[] = {"int",  "For", "x",   "if", "#define", "(int",
                                    "int)", "a b", "\"q", "",   "i",       "INT",
                                    "for(", ".",   "rem", "--", "ab\r",    "while"};
const char* const MARKER_POOL[] = {"//", "#", "--", "", "Rem", "/", "\"", "x"};
const char DELIMITER_POOL[] = "()#/-.;\"'\t,=<>x";
const char* const TEXT_POOL[] = {"int",    "INT", "iNt",  "for", "FOR(", "x",   "if",  "#define",
                                 "define", "(",   ")",    " ",   " ",    " ",   "\n",  "\n",
                                 "\"",     "\"",  "//",   "#",   "--",   "rem", "Rem", "REM",
                                 "/",      "-",   ".",    ";",   "\t",   "\r",  "a",   "b",
                                 "while",  "ab",  "\xe9", "=",   "'"};

class Generator
{
public:
	explicit Generator(uint32_t seed) : fRandom(seed) {}

	int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(fRandom); }
	bool Chance(int percent) { return Below(100) < percent; }

	std::string WordFile()
	{
		std::string file;
		std::string lineEnd = Chance(20) ? "\r\n" : "\n";
		if (Chance(70))
			file += "/L1\"T\" " + LineCommentField() + "File Extensions = t tt" + lineEnd;
		else
			file += "File Extensions = t" + lineEnd;
		int lines = Below(12);
		for (int line = 0; line < lines; line++)
			file += Line() + lineEnd;
		if (Chance(15))
			file += lineEnd + "/C1" + lineEnd + "int for" + lineEnd;
		return file;
	}

	std::string Text()
	{
		std::string text;
		int pieces = Below(60);
		for (int piece = 0; piece < pieces; piece++) {
			if (Chance(3))
				text += char(1 + Below(255));
			else
				text += TEXT_POOL[Below(std::size(TEXT_POOL))];
		}
		return text;
	}

private:
	std::string LineCommentField()
	{
		if (Chance(25))
			return "";
		std::string marker = MARKER_POOL[Below(std::size(MARKER_POOL))];
		return "Line Comment = " + marker + " ";
	}

	std::string Line()
	{
		switch (Below(9)) {
		case 0:
			return "/L2 " + LineCommentField();
		case 1:
			// A marker with nothing behind it runs to the end of the line.
			return std::string("/L3 Line Comment = ") + MARKER_POOL[Below(std::size(MARKER_POOL))];
		case 2: {
			std::string line = Chance(85) ? "/Delimiters = " : "/D";
			int count = Below(5);
			for (int i = 0; i < count; i++)
				line += DELIMITER_POOL[Below(int(sizeof(DELIMITER_POOL)) - 1)];
			return line;
		}
		case 3:
		case 4:
			return "/C" + std::to_string(Below(10));
		case 5: {
			const char* const odd[] = {"/C", "/Colors = 1,2", "/Cx", "//C1", "/L", "/X"};
			return odd[Below(std::size(odd))];
		}
		default: {
			std::string line;
			int words = 1 + Below(5);
			for (int i = 0; i < words; i++) {
				if (i > 0)
					line += Chance(10) ? "  " : " ";
				line += KEYWORD_POOL[Below(std::size(KEYWORD_POOL))];
			}
			// A keyword line may not start with "/" nor be empty.
			if (line.empty() || line[0] == '/')
				line = "w" + line;
			return line;
		}
		}
	}

	std::mt19937 fRandom;
};

struct Comparison
{
	std::string wordFile;
	std::string text;
	std::string operation;
};

void
expect_same(const ReferenceModel& model, SyntaxColorer* colorer, const Comparison& context,
            const std::vector<ModelRange>& expected)
{
	std::vector<ModelRange> came = as_model(walk(colorer));
	if (came != expected) {
		ADD_FAILURE() << "word file \"" << escaped(context.wordFile) << "\"\ntext \""
		              << escaped(context.text) << "\"\n"
		              << context.operation << "\nexpected " << describe(expected) << "\ncame     "
		              << describe(came) << "\n(model: current group " << model.currentGroup
		              << ", marker \"" << escaped(model.marker) << "\" "
		              << (model.hasComment ? "on" : "off") << ")";
	}
}

// The same whole re-parse by the image's class in this process, shared out in chunks, however
// short the text: the same ranges in the same order.
void
expect_same_in_chunks(const ReferenceModel& model, Lexitint& colorer, const Comparison& context,
                      const std::vector<ModelRange>& expected, int chunks)
{
	colorer.SetSplitPolicy({0, 1, chunks});
	colorer.ReparseAll(context.text.c_str());
	expect_same(model, &colorer,
	            {context.wordFile, context.text,
	             "ReparseAll in " + std::to_string(colorer.LastSplit().chunks) + " of " +
	                     std::to_string(chunks) + " chunks"},
	            expected);
}

// One colorer per word file; every operation's ranges compared as the host would walk them.
// Returns false after the first mismatch, to keep the report short.
bool
compare_on(LanguageImage& image, const std::string& wordFile, const std::vector<std::string>& texts,
           std::mt19937& random)
{
	image.WriteWordFile(wordFile);
	ReferenceModel model;
	model.Load(wordFile);
	std::unique_ptr<SyntaxColorer> colorer(image.NewColorer());
	InProcessModule module(image);
	Lexitint chunked;
	for (const std::string& text : texts) {
		std::vector<ModelRange> expected;
		model.ReparseAll(text, expected);
		colorer->ReparseAll(text.c_str());
		expect_same(model, colorer.get(), {wordFile, text, "ReparseAll"}, expected);
		expect_same_in_chunks(model, chunked, {wordFile, text, ""}, expected,
		                      2 + int(text.size() % 7));
		if (::testing::Test::HasFailure())
			return false;

		int edits = text.empty() ? 1 : 6;
		for (int edit = 0; edit < edits; edit++) {
			int position = std::uniform_int_distribution<int>(0, int(text.size()))(random);
			expected.clear();
			model.TextInserted(position, text, expected);
			bool deleted = edit % 2 == 1;
			if (deleted)
				colorer->TextDeleted(position, 1, text.c_str());
			else
				colorer->TextInserted(position, 1, text.c_str());
			expect_same(model, colorer.get(),
			            {wordFile, text,
			             std::string(deleted ? "TextDeleted" : "TextInserted") + " at " +
			                     std::to_string(position)},
			            expected);
			if (::testing::Test::HasFailure())
				return false;
		}
	}
	return true;
}

class DifferentialTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		fImage.WriteColorSet(distinct_colors());
		ASSERT_TRUE(fImage.LoadAndInit());
	}

	LanguageImage fImage;
};

TEST_F(DifferentialTest, GeneratedWordFilesAndTexts)
{
	std::mt19937 positions(7);
	for (uint32_t seed = 1; seed <= 400; seed++) {
		Generator generator(seed);
		std::string wordFile = generator.WordFile();
		std::vector<std::string> texts;
		for (int i = 0; i < 6; i++)
			texts.push_back(generator.Text());
		if (!compare_on(fImage, wordFile, texts, positions))
			FAIL() << "seed " << seed;
	}
}

TEST_F(DifferentialTest, EveryPositionOfLongLines)
{
	// Long lines, one with a comment and strings in it, colored at every position: the
	// faster searches must agree with the plain ones far from the line's start.
	std::string wordFile = "/L1 Line Comment = // File Extensions = t\n/Delimiters = ()\n/C2\n"
	                       "int For\n";
	Generator generator(99);
	std::string text;
	while (text.size() < 6000) {
		std::string piece = generator.Text();
		for (char& c : piece) {
			if (c == '\n')
				c = ' ';
		}
		text += piece;
	}
	fImage.WriteWordFile(wordFile);
	ReferenceModel model;
	model.Load(wordFile);
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());

	std::vector<ModelRange> expected;
	model.ReparseAll(text, expected);
	colorer->ReparseAll(text.c_str());
	expect_same(model, colorer.get(), {wordFile, text.substr(0, 200), "ReparseAll"}, expected);
	{
		InProcessModule module(fImage);
		Lexitint chunked;
		for (int chunks = 2; chunks <= 8; chunks++)
			expect_same_in_chunks(model, chunked, {wordFile, text, ""}, expected, chunks);
	}
	for (int position = 0; position <= int(text.size()) && !HasFailure(); position += 7) {
		expected.clear();
		model.TextInserted(position, text, expected);
		colorer->TextInserted(position, 0, text.c_str());
		expect_same(model, colorer.get(),
		            {wordFile, text.substr(0, 200), "TextInserted at " + std::to_string(position)},
		            expected);
	}
}

TEST_F(DifferentialTest, RealWordFiles)
{
	// Files from a public collection: thousands of words a group, CR LF endings, Latin-1,
	// directives of another editor. Texts are made of their own keywords.
	std::filesystem::path folder(LEXITINT_TESTDATA_WORD_FILES);
	if (!std::filesystem::is_directory(folder))
		GTEST_SKIP() << "no real word files at " << folder;
	std::mt19937 random(3);
	int files = 0;
	for (const auto& entry : std::filesystem::directory_iterator(folder)) {
		std::string wordFile = read_file(entry.path());
		ReferenceModel model;
		model.Load(wordFile);
		std::vector<std::string> pool;
		for (const auto& group : model.groups)
			pool.insert(pool.end(), group.begin(), group.end());
		std::vector<std::string> texts;
		for (int t = 0; t < 4; t++) {
			std::string text;
			for (int piece = 0; piece < 80; piece++) {
				int pick = std::uniform_int_distribution<int>(0, 9)(random);
				if (pick < 5 && !pool.empty()) {
					std::string word =
					        pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
					if (pick == 0) {
						for (char& c : word)
							c = char(toupper(static_cast<unsigned char>(c)));
					}
					text += word;
				} else {
					text += TEXT_POOL[std::uniform_int_distribution<size_t>(
					        0, std::size(TEXT_POOL) - 1)(random)];
				}
			}
			texts.push_back(text);
		}
		SCOPED_TRACE(entry.path().string());
		if (!compare_on(fImage, wordFile, texts, random))
			return;
		files++;
	}
	EXPECT_GT(files, 0);
}

} // namespace

TEST_F(DifferentialTest, LongKeywordsOddBytesAndFarRanges)
{
	// Keywords longer than eight bytes, bytes next to the letter ranges ('@', '[', '`', '{')
	// and Latin-1 letters that must not fold, words at the very start and end of the text,
	// ranges far from the one before and texts long enough to fill many blocks of ranges.
	std::string wordFile = "/L1 Line Comment = // File Extensions = t\n/Delimiters = ();\n/C1\n"
	                       "int __attribute__ __Attribute_X constant_expression_1\n/C2\n"
	                       "abcdefgh abcdefghi ABCDEFGHIJKLMNOPQRSTU @x[y `z{ \xc1\xe9z\n/C3\n"
	                       "abcdefghi x(int int;\n";
	const std::string words[] = {"int",
	                             "INT",
	                             "__ATTRIBUTE__",
	                             "__attribute_",
	                             "__attribute__x",
	                             "__aTTribute_x",
	                             "constant_expression_1",
	                             "constant_expression_",
	                             "ABCDEFGH",
	                             "abcdefgH",
	                             "abcdefghI",
	                             "abcdefghij",
	                             "bcdefghi",
	                             "abcdefghijklmnopqrstu",
	                             "abcdefghijklmnopqrstU",
	                             "abcdefghijklmnopqrst",
	                             "@X[Y",
	                             "`x{y",
	                             "`Z{",
	                             "@z[",
	                             "\xe1\xe9z",
	                             "\xc1\xc9Z",
	                             "\xc1\xe9Z",
	                             "x",
	                             "(int",
	                             "int;"};
	std::vector<std::string> texts;
	for (const std::string& word : words) {
		texts.push_back(word);
		texts.push_back(" " + word);
		texts.push_back(word + " a " + word);
		texts.push_back("a(" + word + ";b\n" + word + ")");
	}
	std::string many;
	for (int i = 0; many.size() < 120000; i++)
		many += words[i % std::size(words)] + (i % 7 == 0 ? "\n" : " ");
	texts.push_back(many);
	// A comment and a word each tens of thousands of bytes long.
	texts.push_back("x //" + std::string(70000, 'c') + "\nint " + std::string(70000, 'w') +
	                " abcdefghi");

	std::mt19937 positions(11);
	compare_on(fImage, wordFile, texts, positions);
}

namespace {

// Colours one text with ReparseAll and then at every position, comparing each walk.
void
compare_at_every_position(SyntaxColorer* colorer, const ReferenceModel& model,
                          const std::string& wordFile, const std::string& text, Lexitint& chunked,
                          int chunks)
{
	std::vector<ModelRange> expected;
	model.ReparseAll(text, expected);
	colorer->ReparseAll(text.c_str());
	expect_same(model, colorer, {wordFile, text, "ReparseAll"}, expected);
	expect_same_in_chunks(model, chunked, {wordFile, text, ""}, expected, chunks);
	for (int position = 0; position <= int(text.size()) && !::testing::Test::HasFailure();
	     position++) {
		expected.clear();
		model.TextInserted(position, text, expected);
		colorer->TextInserted(position, 0, text.c_str());
		expect_same(model, colorer, {wordFile, text, "TextInserted at " + std::to_string(position)},
		            expected);
	}
}

} // namespace

TEST_F(DifferentialTest, WordsAndMarksAcrossEveryBlockBoundary)
{
	// A whole re-parse reads the text in blocks of 64 bytes and looks most words up without
	// comparing bytes: every piece here is moved across the boundaries of those blocks and
	// the text's end, after runs of word bytes, of delimiters and of lines. Keywords of
	// every length up to 20 (around the lengths of eight and sixteen bytes that the quick
	// lookup takes apart), listed twice, with a delimiter at either end, of one letter; two-
	// byte markers, high bytes as delimiters, quotes near the text's start.
	struct Row
	{
		const char* name;
		std::string wordFile;
	};
	std::string lengths = "q";
	for (const char c : std::string("rstuvwxyzabcdefghij")) {
		std::string keyword = lengths.substr(lengths.rfind(' ') + 1) + c;
		lengths += " " + keyword;
	}
	const Row rows[] = {
	        {"two-byte marker, high delimiters",
	         "/L1 Line Comment = // File Extensions = t\n/Delimiters = ();\xa0\xff\n/C1\n"
	         "qrstuvwx\n/C2\n" +
	                 lengths + "\nint int (x y) ;; Z\n"},
	        {"one-byte marker that is a delimiter, the empty keyword",
	         "/L1 Line Comment = # File Extensions = t\n/Delimiters = #()\n/C1\n" + lengths +
	                 "\na  b\n"},
	        {"an empty marker", "/L1 Line Comment =  File Extensions = t\n/C1\nint\n"},
	        {"no comments, a marker starting with a quote",
	         "/L1 Line Comment = \"x File Extensions = t\n/L2 x\n/C3\n" + lengths + "\n"},
	};
	const std::string pieces[] = {"q",
	                              "qrstuvwx",
	                              "qrstuvwxy",
	                              "QRSTUVWXYZABCDEF",
	                              "qrstuvwxyzabcdefg",
	                              "qrstuvwxyzabcdefghij",
	                              "qrstuvwxyzabcdefghijk",
	                              "int",
	                              "(x",
	                              "y)",
	                              ";;",
	                              "Z",
	                              "z",
	                              "a",
	                              "//c",
	                              "/",
	                              "#d",
	                              "\"s\"",
	                              "\"",
	                              "\xe9\xff",
	                              "\xa0",
	                              "((((",
	                              "\n",
	                              std::string(70, 'w'),
	                              std::string(130, ' ')};
	const std::string pads[] = {"x", " ", "\n", "(", "\""};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		fImage.WriteWordFile(row.wordFile);
		ReferenceModel model;
		model.Load(row.wordFile);
		std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
		InProcessModule module(fImage);
		Lexitint chunked;
		for (int shift = 0; shift <= 130 && !HasFailure(); shift++) {
			const std::string& pad = pads[shift % std::size(pads)];
			std::string padding;
			while (padding.size() < size_t(shift))
				padding += pad;
			for (size_t first = 0; first < std::size(pieces) && !HasFailure(); first += 3) {
				std::string text = padding;
				for (size_t piece = first; piece < first + 4 && piece < std::size(pieces); piece++)
					text += pieces[piece] + (piece % 2 == 0 ? " " : "\n");
				// Texts that end inside a word, on a delimiter and right after a marker.
				for (const char* end : {"", "qrs", "(", "/", "#"}) {
					const int chunks = 2 + (shift + int(first)) % 7;
					if (shift % 16 == 0) {
						compare_at_every_position(colorer.get(), model, row.wordFile, text + end,
						                          chunked, chunks);
					} else {
						std::vector<ModelRange> expected;
						model.ReparseAll(text + end, expected);
						colorer->ReparseAll((text + end).c_str());
						expect_same(model, colorer.get(), {row.wordFile, text + end, "ReparseAll"},
						            expected);
						expect_same_in_chunks(model, chunked, {row.wordFile, text + end, ""},
						                      expected, chunks);
					}
				}
			}
		}
	}
}

TEST_F(DifferentialTest, LongRangesRepeatedBetweenOtherTexts)
{
	// Every word of a long comment line adds the same long range, which the colorer keeps
	// in a byte as a repeat of the last long one. Between them come edits of other texts
	// whose short ranges start where the comment does, each walk delivering what is new.
	std::string wordFile = "/L1 Line Comment = // File Extensions = t\n/C1\nint\n";
	fImage.WriteWordFile(wordFile);
	ReferenceModel model;
	model.Load(wordFile);
	std::unique_ptr<SyntaxColorer> colorer(fImage.NewColorer());
	const std::string comment = "// " + std::string(150, 'c') + " d e\nint x";
	const std::string quoted = "\"" + std::string(140, 'q') + " r s\" int";
	struct Edit
	{
		const std::string* text;
		int position;
	};
	const std::string shortText = "ab int";
	const Edit edits[] = {{&comment, 5},   {&comment, 155}, {&shortText, 0}, {&comment, 157},
	                      {&shortText, 3}, {&comment, 0},   {&quoted, 145},  {&shortText, 0},
	                      {&quoted, 143},  {&quoted, 1},    {&comment, 5}};
	for (const Edit& edit : edits) {
		std::vector<ModelRange> expected;
		model.TextInserted(edit.position, *edit.text, expected);
		colorer->TextInserted(edit.position, 0, edit.text->c_str());
		expect_same(model, colorer.get(),
		            {wordFile, *edit.text, "TextInserted at " + std::to_string(edit.position)},
		            expected);
	}
	for (const std::string* text : {&comment, &quoted}) {
		std::vector<ModelRange> expected;
		model.ReparseAll(*text, expected);
		colorer->ReparseAll(text->c_str());
		expect_same(model, colorer.get(), {wordFile, *text, "ReparseAll"}, expected);
	}
}
