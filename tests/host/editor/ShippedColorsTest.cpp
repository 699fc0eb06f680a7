// The colour sets we ship: whole, and readable on their background.
#include "ShippedColors.h"
#include "AppTestSupport.h"
#include "WordFileFacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The relative luminance of a colour on a screen, and the contrast of two, as the common
// accessibility guidelines define them.
double
Luminance(rgb_color color)
{
	// Turns a stored channel value into linear light, so that the weights below can be summed. 0
	// gives 0 and 255 gives 1.
	auto channel = [](uint8 value) {
		double c = value / 255.0;
		return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
	};
	// The weights add up to 1, so white has luminance 1 and black 0.
	return 0.2126 * channel(color.red) + 0.7152 * channel(color.green) +
	       0.0722 * channel(color.blue);
}

double
Contrast(rgb_color first, rgb_color second)
{
	double a = Luminance(first);
	double b = Luminance(second);
	// Taking the lighter colour on top makes the order of the arguments irrelevant. Black and
	// white give 1.05 / 0.05 = 21, two equal colours give 1, and the added 0.05 keeps black from
	// dividing by zero.
	return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double
Distance(rgb_color first, rgb_color second)
{
	// The conversion to double comes before the subtraction. Two colours that differ only by 40 in
	// one channel are exactly 40 apart.
	return std::hypot(double(first.red) - second.red, double(first.green) - second.green,
	                  double(first.blue) - second.blue);
}

// The last group line of a word file: the groups that colour are 1 up to it.
int
LastGroup(const std::string& wordFile)
{
	int group = 0;
	std::istringstream lines(wordFile);
	std::string line;
	// An empty line ends the word file, so a group line behind it does not count. A file without
	// any group line gives 0.
	while (std::getline(lines, line) && !line.empty()) {
		if (line.size() > 2 && line[0] == '/' && line[1] == 'C' && isdigit(uint8(line[2])))
			group = line[2] - '0';
	}
	return group;
}

} // namespace

TEST(ShippedColorSetTest, EveryLanguageShipsAWholeReadableSet)
{
	// Counted so that the test cannot pass by finding no word files; the check after the loop
	// wants at least thirty.
	int languages = 0;
	for (const auto& entry : std::filesystem::directory_iterator(WORD_FILES)) {
		std::string leaf = entry.path().filename();
		if (leaf.rfind("WordFile", 0) != 0)
			continue;
		// Cuts off the eight letters of "WordFile"; what remains also names the colour set's file.
		std::string name = leaf.substr(8);
		SCOPED_TRACE(name);
		languages++;
		ShippedColors shipped;
		ASSERT_EQ(shipped.Read(std::string(WORD_FILES) + "/ColorSet" + name), B_OK)
		        << shipped.ErrorText();

		// The keys the language shows: text, string, comment and its groups.
		std::vector<int> shown = {ColorSetFile::KeyIndex("Text"), ColorSetFile::KeyIndex("String"),
		                          ColorSetFile::KeyIndex("Comment")};
		int lastGroup = LastGroup(ReadFileText(entry.path()));
		EXPECT_GE(lastGroup, 1);
		// The sets have keys for groups up to 8 only. A digit 9 would have no key, as the unknown
		// key row in the next test shows.
		for (int group = 1; group <= lastGroup && group <= 8; group++)
			shown.push_back(ColorSetFile::KeyIndex(std::to_string(group)));
		rgb_color background = shipped.Color(ColorSetFile::KeyIndex("BG"));
		for (size_t index = 0; index < shown.size(); index++) {
			rgb_color color = shipped.Color(shown[index]);
			EXPECT_GE(Contrast(color, background), 4.5)
			        << ColorSetFile::KEYS[shown[index]] << " is hard to read on its background";
			// Compares with the colours before this one, so each pair is measured once. The
			// background is not in the list; the contrast check covers it.
			for (size_t other = 0; other < index; other++) {
				EXPECT_GE(Distance(color, shipped.Color(shown[other])), 40)
				        << ColorSetFile::KEYS[shown[index]] << " looks like "
				        << ColorSetFile::KEYS[shown[other]];
			}
		}
	}
	EXPECT_GE(languages, 30);
}

TEST(ShippedColorSetTest, ASetMustBeWhole)
{
	std::string whole;
	// Every key gets the same colour, since parsing checks that a set is whole and not that its
	// colours differ.
	for (const char* key : ColorSetFile::KEYS)
		whole += std::string(key) + " 102030ff\n";
	struct Case
	{
		const char* name;
		std::string content;
		status_t expected;
	};
	// Cutting `whole` after its first line feed removes one key's line. The rows with a bad colour
	// put a BG line in front of the rest, to test the colour's form: eight hex digits, alpha
	// included.
	const Case cases[] = {
	        {"all twelve keys", whole, B_OK},
	        {"with notes and empty lines", "# a note\n\n" + whole, B_OK},
	        {"a key missing", whole.substr(whole.find('\n') + 1), B_BAD_DATA},
	        {"a key twice", whole + "BG 000000ff\n", B_BAD_DATA},
	        {"an unknown key", whole + "9 000000ff\n", B_BAD_DATA},
	        {"a colour that is not hex", "BG 1020zzff\n" + whole.substr(whole.find('\n') + 1),
	         B_BAD_DATA},
	        {"a colour without alpha", "BG 102030\n" + whole.substr(whole.find('\n') + 1),
	         B_BAD_DATA},
	};
	for (const Case& row : cases) {
		// A new object for each row, so that nothing read from one content can count for the next.
		ShippedColors shipped;
		EXPECT_EQ(shipped.Parse(row.content), row.expected)
		        << row.name << ": " << shipped.ErrorText();
	}
}
