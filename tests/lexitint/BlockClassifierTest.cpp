// Every routine this processor runs sorts a block's bytes as the definition says: the
// vector ones, chosen at run time, and the portable one, compared on the same blocks.
#include "BlockClassifier.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One table row. The test builds the classifier's delimiter table and marker byte from it, and
// works out the expected masks from the same fields.
struct ClassifierCase
{
	const char* name;
	std::string delimiters;
	int32 markerByte; // -1: none
};

void
PrintTo(const ClassifierCase& row, std::ostream* stream)
{
	*stream << row.name;
}

// Gives 203 bytes: the values 1 to 255 less the 52 letters. Zero is left out, since the test
// expects a stop at a zero byte whether or not it is listed.
std::string
every_byte_but_letters()
{
	std::string bytes;
	for (int byte = 1; byte < 256; byte++) {
		if (!((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')))
			bytes += char(byte);
	}
	return bytes;
}

// Some rows overlap on purpose: in the third, 0xff is both a delimiter and the marker, so one
// place must appear in stops and in markers.
const ClassifierCase CLASSIFIER_CASES[] = {
        {"the default delimiters, no marker", " \n", -1},
        {"a C word file's delimiters and a slash marker", " \n\t();,{}[]*&|!<>=+-%^~?:.#", '/'},
        {"high bytes and the quote as delimiters", " \n\x80\xa0\xff\"", 0xff},
        {"every byte but the letters", every_byte_but_letters(), '#'},
        {"a line feed that is no delimiter, a letter marker", "x", 'R'},
        {"a zero marker byte counts as none", " ", 0},
};

class BlockClassifierTest : public ::testing::TestWithParam<ClassifierCase>
{
};

TEST_P(BlockClassifierTest, EveryRoutineSortsEveryByteAsDefined)
{
	const ClassifierCase& row = GetParam();
	bool isDelimiter[256] = {};
	// Without the cast, a char such as \x80 can be negative where char is signed and would index
	// before the table.
	for (char c : row.delimiters)
		isDelimiter[static_cast<unsigned char>(c)] = true;

	// Blocks of every byte value at every place, and random ones.
	std::vector<std::string> blocks;
	// Four runs of 64 consecutive values, each also reversed: the line feed, value 10, is tested
	// at index 10 and at index 53.
	for (int first = 0; first < 256; first += 64) {
		std::string block;
		for (int index = 0; index < 64; index++)
			block += char(first + index);
		blocks.push_back(block);
		blocks.push_back(std::string(block.rbegin(), block.rend()));
	}
	// The fixed seed gives the same blocks on each run, so a failure can be repeated.
	std::mt19937 random(5);
	for (int count = 0; count < 200; count++) {
		std::string block;
		for (int index = 0; index < 64; index++)
			block += char(std::uniform_int_distribution<int>(0, 255)(random));
		blocks.push_back(block);
	}

	std::vector<classify_block_func> routines = block_classifiers();
	// Must stop here when the list is empty, because back() on an empty vector is undefined.
	ASSERT_FALSE(routines.empty());
	EXPECT_EQ(routines.back(), classify_portable) << "the portable routine comes last";
	for (size_t routine = 0; routine < routines.size(); routine++) {
		BlockClassifier classifier(routines[routine]);
		classifier.SetDelimiters(isDelimiter);
		classifier.SetMarkerByte(row.markerByte);
		for (const std::string& block : blocks) {
			BlockMasks expected{};
			for (int index = 0; index < 64; index++) {
				unsigned char byte = static_cast<unsigned char>(block[index]);
				// Bit n stands for byte n of the block. The one has to be 64 bits wide, as index
				// goes up to 63.
				uint64 bit = uint64(1) << index;
				if (isDelimiter[byte] || byte == 0)
					expected.stops |= bit;
				if (byte == '\n')
					expected.lineFeeds |= bit;
				if (byte == '"')
					expected.quotes |= bit;
				// Both -1 and 0 mean no marker, so neither may set a bit, even where the block
				// holds a zero byte.
				if (row.markerByte > 0 && byte == row.markerByte)
					expected.markers |= bit;
			}
			BlockMasks came;
			classifier.Classify(block.data(), came);
			EXPECT_EQ(came.stops, expected.stops) << "routine " << routine;
			EXPECT_EQ(came.lineFeeds, expected.lineFeeds) << "routine " << routine;
			EXPECT_EQ(came.quotes, expected.quotes) << "routine " << routine;
			EXPECT_EQ(came.markers, expected.markers) << "routine " << routine;
			if (HasFailure())
				return;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockClassifierTest, ::testing::ValuesIn(CLASSIFIER_CASES),
                         [](const auto& info) { return RowName(info.param.name); });

} // namespace
