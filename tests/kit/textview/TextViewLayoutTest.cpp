// Where a text view puts its lines and characters: wrapping at the text rectangle, points
// and offsets that map back to each other, alignment and tabs.
#include "TextViewFixture.h"

#include <cmath>

namespace {

std::vector<int32>
LineStarts(const BTextView& view)
{
	std::vector<int32> starts;
	for (int32 line = 0; line < view.CountLines(); line++)
		starts.push_back(view.OffsetAt(line));
	return starts;
}

} // namespace

TEST(TextViewLayoutTest, WordWrapFollowsTheTextRectangle)
{
	// In the fixed font every character is as wide as any other.
	RecordingTextView view;
	view.SetFont(be_fixed_font);
	const char* text = "alpha beta gamma delta\nepsilon";
	float character = be_fixed_font->StringWidth("m");
	float wordWidth = character * 11;
	view.SetText(text);

	view.SetWordWrap(false);
	EXPECT_EQ(LineStarts(view), (std::vector<int32>{0, 23}));

	// Room for two words: each line breaks before the word that would cross the edge.
	view.SetWordWrap(true);
	view.SetTextRect(BRect(0, 0, wordWidth + 1, 200));
	EXPECT_EQ(LineStarts(view), (std::vector<int32>{0, 11, 23}));
	for (int32 line = 0; line < view.CountLines(); line++) {
		int32 start = view.OffsetAt(line);
		int32 end = line + 1 < view.CountLines() ? view.OffsetAt(line + 1) : view.TextLength();
		std::string piece(text + start, end - start);
		while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\n'))
			piece.pop_back();
		EXPECT_LE(be_fixed_font->StringWidth(piece.c_str()), wordWidth + 1) << "line " << line;
	}

	// A narrower rectangle wraps more; editing keeps the lines up to date.
	view.SetTextRect(BRect(0, 0, character * 7 + 1, 200));
	EXPECT_EQ(LineStarts(view), (std::vector<int32>{0, 6, 11, 17, 23}));
	view.Delete(0, 6);
	EXPECT_EQ(LineStarts(view), (std::vector<int32>{0, 5, 11, 17}));
	EXPECT_EQ(view.LineAt(view.TextLength()), 3);

	// A word longer than a line is cut between characters.
	view.SetText("abcdefghijklmnop");
	EXPECT_EQ(LineStarts(view), (std::vector<int32>{0, 7, 14}));
}

TEST(TextViewLayoutTest, PointsAndOffsetsMapBackToEachOther)
{
	RecordingTextView view;
	view.SetWordWrap(false);
	view.SetText("first line\n\nthird \xc3\xa9t\xc3\xa9\tend\n");
	float lineHeight = view.LineHeight(0);
	ASSERT_GT(lineHeight, 0);
	EXPECT_EQ(view.CountLines(), 4);
	for (int32 offset = 0; offset <= view.TextLength(); offset++) {
		// The second byte of a two-byte character is no place for the caret.
		if ((view.ByteAt(offset) & 0xC0) == 0x80)
			continue;
		float height;
		BPoint point = view.PointAt(offset, &height);
		EXPECT_EQ(height, lineHeight) << "offset " << offset;
		EXPECT_EQ(point.y, view.TextRect().top + view.LineAt(offset) * lineHeight)
		        << "offset " << offset;
		EXPECT_EQ(view.OffsetAt(BPoint(point.x + 0.5f, point.y + height / 2)), offset)
		        << "offset " << offset;
	}
	struct Row
	{
		const char* name;
		BPoint point;
		int32 offset;
	} rows[] = {
	        {"above the text", BPoint(30, -20), 0},
	        {"left of a line", BPoint(-50, lineHeight / 2), 0},
	        {"right of a line stops before its line feed", BPoint(1000, lineHeight / 2), 10},
	        {"the empty line", BPoint(40, lineHeight * 1.5f), 11},
	        {"below the text", BPoint(10, lineHeight * 20), view.TextLength()},
	};
	for (const Row& row : rows)
		EXPECT_EQ(view.OffsetAt(row.point), row.offset) << row.name;
}

TEST(TextViewLayoutTest, TabsStopAtMultiplesOfTheTabWidth)
{
	RecordingTextView view;
	view.SetText("a\tb\t\tc");
	float tab = view.TabWidth();
	float left = view.TextRect().left;
	// "a" then a tab reaches the first stop; "b" and two tabs the third.
	EXPECT_EQ(view.PointAt(2).x - left, tab);
	EXPECT_EQ(view.PointAt(3).x - left, tab + be_plain_font->StringWidth("b"));
	EXPECT_EQ(view.PointAt(4).x - left, tab * 2);
	EXPECT_EQ(view.PointAt(5).x - left, tab * 3);
}

TEST(TextViewLayoutTest, AlignmentPlacesEachLineInTheRectangle)
{
	RecordingTextView view;
	view.SetWordWrap(false);
	view.SetTextRect(BRect(10, 0, 209, 100));
	view.SetText("wide line\nab");
	float width = be_plain_font->StringWidth("ab");
	struct Row
	{
		alignment flag;
		float left;
	} rows[] = {
	        {B_ALIGN_LEFT, 10},
	        {B_ALIGN_RIGHT, 10 + 199 - width},
	        {B_ALIGN_CENTER, 10 + std::floor((199 - width) / 2)},
	};
	for (const Row& row : rows) {
		view.SetAlignment(row.flag);
		EXPECT_FLOAT_EQ(view.PointAt(10).x, row.left) << "alignment " << row.flag;
		EXPECT_EQ(view.OffsetAt(BPoint(row.left + 0.5f, view.PointAt(10).y + 2)), 10)
		        << "alignment " << row.flag;
	}
}
