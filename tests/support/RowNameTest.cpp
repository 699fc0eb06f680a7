// Row names: what a table's description becomes in test listings.
#include "RowName.h"

#include <gtest/gtest.h>

namespace {

// Feeds a table of descriptions to RowName() and compares each result with the name expected,
// including the fallback for a text without letters or digits. A mismatch prints the row's own
// label and does not stop the rows after it.
TEST(RowNameTest, DescriptionsBecomeTestNames)
{
	struct Row
	{
		const char* name;
		const char* description;
		const char* expected;
	};
	const Row rows[] = {
	        {"words are capitalised", "an empty line ends it", "AnEmptyLineEndsIt"},
	        {"punctuation is dropped", "whole text: plain, keyword; y", "WholeTextPlainKeywordY"},
	        {"digits stay", "group 8 of 9", "Group8Of9"},
	        {"capitals inside a word stay", "a CR LF file", "ACRLFFile"},
	        {"bytes above ASCII are dropped", "caf\xc3\xa9 au lait", "CafAuLait"},
	        {"nothing left", " -- ", "Unnamed"},
	};
	for (const Row& row : rows)
		EXPECT_EQ(RowName(row.description), row.expected) << row.name;
}

} // namespace
