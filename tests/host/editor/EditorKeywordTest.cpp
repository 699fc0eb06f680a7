// Keywords typed on a line take the module's colour at once, whatever the lines around hold.
#include "EditorFixture.h"

#include <cstring>

// Opens one empty C document and reuses its window for each row: the text is reset, the caret
// placed and the row's text typed through the test driver. The colours are then checked twice,
// first the text view's own per byte against the module's walk over the final text, then the
// pixels drawn for each keyword.
TEST_F(EditorTest, ColorsKeywordsAsTheyAreTyped)
{
	const char* const typed = "while (1) { return NULL; }";
	struct Case
	{
		const char* name;
		// The document before typing, and where the caret stands in it.
		const char* before;
		// A byte offset into before: "int x; // note" is 14 bytes, so 14 is the end of the comment
		// and 15, past the newline, the start of the next line.
		int32 caret;
		const char* typed;
	};
	const Case cases[] = {
	        {"below a comment line", "int x; // note\n", 15, typed},
	        {"below a comment, more lines after", "int x; // note\n\nint y;\n", 15, typed},
	        {"below a plain line", "int x;\n", 7, typed},
	        {"Return after a comment", "int x; // note", 14, "\nwhile (1) { return NULL; }"},
	        {"everything typed", "", 0, "int x; // note\nwhile (1) { return NULL; }"},
	        {"after a comment in a long text", "int x; // note\n", 15, typed},
	};
	std::string path = WriteDocument("keywords.c", "");
	Open(path);
	for (const Case& row : cases) {
		SCOPED_TRACE(row.name);
		std::string before = row.before;
		// A long tail puts the edit in the copy's shorter head.
		if (strstr(row.name, "long") != nullptr)
			before += std::string(300, 'x') + "\n";
		Locked([&] {
			fWindow->TextView()->SetText(before.c_str());
			fWindow->TextView()->Select(row.caret, row.caret);
		});
		Idle();
		// Typed with the window unlocked, since its thread needs the lock to handle the keys.
		TestDriver::TypeText(row.typed);
		Idle();

		std::string text = Text();
		std::vector<rgb_color> expected = ExpectedColors(text, path.c_str());
		std::vector<rgb_color> got = ByteColors();
		ASSERT_EQ(got.size(), text.size());
		for (const char* word : {"while", "return", "NULL"}) {
			size_t at = text.rfind(word);
			ASSERT_NE(at, std::string::npos);
			EXPECT_TRUE(SameRgb(got[at], expected[at]))
			        << word << " at " << at << ": got " << ColorText(got[at]) << ", the walk gives "
			        << ColorText(expected[at]);
			BRect area;
			PixelImage image = PixelsOf(int32(at), int32(at + strlen(word)), &area);
			rgb_color ink = InkColor(image, area, BACKGROUND_COLOR);
			EXPECT_TRUE(NearRgb(ink, expected[at])) << word << " shown in " << ColorText(ink)
			                                        << ", not " << ColorText(expected[at]);
		}
	}
}
