// The words that the whole parse left out, as the complete colouring finds and offers them.
#include "CompleteColoring.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Delivers nothing and notes where each word was offered.
class OfferedWords : public SyntaxColorer
{
public:
	void ReparseAll(const char*) override {}
	void TextInserted(int position, int, const char*) override { fOffered.push_back(position); }
	void TextDeleted(int, int, const char*) override {}
	void InitColorGet() override {}
	bool GetColorRange(int&, int&, rgb_color&) override { return false; }

	std::vector<int> fOffered;
};

// The first byte of each stretch of non-delimiters within each uncoloured run, read from the
// painter's runs byte by byte.
std::vector<int>
MissedWords(const std::string& text, size_t length, const RangePainter& painter)
{
	std::vector<int> words;
	painter.ForEachRun([&](size_t start, size_t end, uint32 colorIndex) {
		if (colorIndex != RangePainter::NO_COLOR)
			return;
		// The painter's runs cover the whole text, which can be longer than the colorer's, so the
		// walk also stops at length.
		for (size_t index = start; index < end && index < length; index++) {
			bool delimiter = text[index] == ' ' || text[index] == '\n';
			// The first byte of a run has no predecessor here, even when a coloured letter stands
			// before it. In "abcdef gh" with bytes 0 to 2 coloured, the words are therefore found
			// at 3 and 7.
			bool before = index > start && text[index - 1] != ' ' && text[index - 1] != '\n';
			if (!delimiter && !before)
				words.push_back(int(index));
		}
	});
	return words;
}

struct MissedCase
{
	const char* name;
	std::string text;
	size_t length; // the colorer's text: up to a NUL
	// First and last byte of each coloured stretch, both included: {3, 4} covers "cd" in "ab cd
	// ef".
	std::vector<std::pair<int32, int32>> colored;
};

class MissedWordsTest : public testing::TestWithParam<MissedCase>
{
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of MissedCase.
void
PrintTo(const MissedCase& row, std::ostream* out)
{
	*out << row.name;
}

TEST_P(MissedWordsTest, AreOfferedAtTheirFirstUncolouredByte)
{
	const MissedCase& row = GetParam();
	RangePainter painter(row.text.size(), row.length);
	for (const auto& [first, last] : row.colored)
		painter.Add(first, last, rgb_color{1, 2, 3, 0});
	// The colours are resolved once all ranges are in; both searches below then read the same
	// painter.
	painter.Resolve();
	OfferedWords colorer;
	int32 offered = CompleteColoring::OfferMissedWords(colorer, row.text.c_str(), int32(row.length),
	                                                   RangeRule(), painter);
	// The plain walk over the bytes is the reference for OfferMissedWords; the comparison covers
	// the order of the offers as well as their places.
	std::vector<int> expected = MissedWords(row.text, row.length, painter);
	EXPECT_EQ(colorer.fOffered, expected) << row.name;
	EXPECT_EQ(offered, int32(expected.size())) << row.name;
}

// Words of one to nine letters and one to three delimiters, every other word coloured whole
// or in part.
MissedCase
ManyWords(const char* name, size_t size, uint32 seed)
{
	// A fixed seed gives the same sequence of random numbers in every run, so a failure can be
	// repeated.
	std::mt19937 random(seed);
	MissedCase row{name, "", 0, {}};
	while (row.text.size() < size) {
		size_t start = row.text.size();
		row.text.append(1 + random() % 9, 'w');
		if (random() % 2 == 0) {
			// The stretch may come out empty. For a one-letter word at 10, first is 10 to 12 and
			// last is 9 or 10, so the painter also gets ranges that end before they start.
			int32 first = int32(start + random() % 3);
			row.colored.push_back({first, int32(row.text.size() - 1 - random() % 2)});
		}
		row.text.append(1 + random() % 3, random() % 5 == 0 ? '\n' : ' ');
	}
	row.length = row.text.size();
	return row;
}

std::string
Blocks(std::initializer_list<std::pair<size_t, char>> pieces)
{
	std::string text;
	// The counts add up to offsets: after 60 spaces, ten x's take bytes 60 to 69 and so lie across
	// offset 64.
	for (const auto& [count, byte] : pieces)
		text.append(count, byte);
	return text;
}

const MissedCase MISSED_CASES[] = {
        {"no range at all", "ab cd\nef", 8, {}},
        {"the uncoloured rest of a coloured word", "abcdef gh", 9, {{0, 2}}},
        {"a word before and after a coloured one", "ab cd ef", 8, {{3, 4}}},
        {"only delimiters", "  \n \n", 5, {}},
        {"a word across the first block's end", Blocks({{60, ' '}, {10, 'x'}, {60, ' '}}), 130, {}},
        {"a word that starts a block",
         Blocks({{63, ' '}, {1, ' '}, {5, 'x'}, {59, ' '}, {2, 'y'}}),
         130,
         {{0, 3}}},
        {"a coloured word ending where a block ends, a missed one after",
         Blocks({{50, ' '}, {14, 'a'}, {14, 'b'}}),
         78,
         {{50, 63}}},
        {"bytes behind the colorer's text are never offered",
         std::string("ab cd") + '\0' + "ef gh" + std::string(70, 'z'),
         5,
         {}},
        ManyWords("many words over several chunks", 3 * 65536 + 77, 7),
        ManyWords("many words in a short text", 1000, 11),
};

// The rows' names contain spaces and commas, which gtest does not accept in a test name, so
// RowName converts them.
INSTANTIATE_TEST_SUITE_P(Cases, MissedWordsTest, testing::ValuesIn(MISSED_CASES),
                         [](const testing::TestParamInfo<MissedCase>& info) {
	                         return RowName(info.param.name);
                         });

} // namespace
