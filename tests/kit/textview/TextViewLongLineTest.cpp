// A long line is measured and drawn from known positions along it: what it shows and where
// it puts each offset must be what measuring it whole from its start gives.
#include <interface/Bitmap.h>
#include <interface/TextView.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serves as the height of both the views and the bitmaps, and as the number of pixel rows
// compared.
const float LINE_HEIGHT = 20;

// Code-like text on one line, with tabs, in runs of plain, bold and coloured bytes.
std::string
LongLine(int32 length)
{
	const char* const words[] = {"int", "colour", "\t", "=", "42;", "return", "(x)", "{}"};
	std::string text;
	// Whole words are added until the length is reached, then the excess is cut. The text is plain
	// ASCII, so a byte offset is also a character offset.
	for (int32 index = 0; (int32)text.size() < length; index++)
		text += std::string(words[index % 8]) + " ";
	text.resize(length);
	return text;
}

// Runs are 7 bytes long whatever the words are, so styles also change inside words. Every fifth
// run is bold and the three colours take turns, so the pattern repeats after 15 runs, or 105
// bytes. The last run is cut short at the end offset.
void
StyleInRuns(BTextView* view, int32 from, int32 to)
{
	BFont bold(be_bold_font);
	BFont plain(be_plain_font);
	rgb_color colors[3] = {make_color(200, 0, 0), make_color(0, 0, 200), make_color(0, 120, 0)};
	for (int32 offset = from, run = 0; offset < to; offset += 7, run++) {
		int32 end = std::min(offset + 7, to);
		view->SetFontAndColor(offset, end, run % 5 == 0 ? &bold : &plain, B_FONT_ALL,
		                      &colors[run % 3]);
	}
}

std::unique_ptr<BTextView>
MakeView(float width, const std::string& text)
{
	// A BRect includes its edges, so a width of 300 needs a right edge of 299.
	BRect frame(0, 0, width - 1, LINE_HEIGHT - 1);
	auto view = std::make_unique<BTextView>(frame, "long", frame, B_FOLLOW_ALL, B_WILL_DRAW);
	// The view must be stylable before the runs are set, or a font set on one range would apply to
	// the whole text. Wrapping is off so that the line stays one line at whatever width.
	view->SetStylable(true);
	view->SetWordWrap(false);
	view->SetText(text.c_str());
	StyleInRuns(view.get(), 0, view->TextLength());
	return view;
}

// The pixels of a view of width showing the text scrolled by scrollX, with a selection.
std::vector<uint32>
Render(const std::string& text, float width, float scrollX, int32 selectionStart,
       int32 selectionEnd, const std::function<void(BTextView*)>& before = {})
{
	// The last argument lets the bitmap take child views, which is what allows the text view to
	// draw into it.
	BBitmap bitmap(BRect(0, 0, width - 1, LINE_HEIGHT - 1), B_RGB32, true);
	std::unique_ptr<BTextView> owner = MakeView(width, text);
	// The bitmap deletes its children, so the view must leave the unique_ptr before it is added,
	// or it would be deleted twice.
	BTextView* view = owner.release();
	bitmap.Lock();
	bitmap.AddChild(view);
	view->MakeEditable(false);
	view->Select(selectionStart, selectionEnd);
	// Runs before the scrolling and drawing, so positions the callback measures come earlier than
	// those the drawing asks for.
	if (before)
		before(view);
	view->ScrollTo(BPoint(scrollX, 0));
	view->Draw(view->Bounds());
	// Drawing commands are carried out asynchronously; without waiting for them the bits could be
	// read before the text is in them.
	view->Sync();
	std::vector<uint32> pixels;
	int32 columns = bitmap.Bounds().IntegerWidth() + 1;
	for (int32 row = 0; row < (int32)LINE_HEIGHT; row++) {
		// Rows are stepped by BytesPerRow, which may include padding. The result is packed without
		// it, so the pixel at x, y is found at y * columns + x.
		const uint32* bits = reinterpret_cast<const uint32*>(
		        static_cast<const uint8*>(bitmap.Bits()) + row * bitmap.BytesPerRow());
		pixels.insert(pixels.end(), bits, bits + columns);
	}
	bitmap.Unlock();
	return pixels;
}

} // namespace

TEST(TextViewLongLine, ShowsWhatAViewWideEnoughForAllOfItShows)
{
	const std::string text = LongLine(3000);
	std::unique_ptr<BTextView> measuring = MakeView(400, text);
	// The offset at the text's end gives the line's length in pixels. Rounding it up keeps the
	// width whole, as the bitmap size and the pixel indexes need, and the 40 extra pixels leave
	// room after the last character.
	const float fullWidth = std::ceil(measuring->PointAt(measuring->TextLength()).x) + 40;
	const float width = 300;
	struct Case
	{
		const char* what;
		float scrollX;
		int32 selectionStart;
		int32 selectionEnd;
		// Measured elsewhere along the line first, so that known positions are used.
		bool measuredFirst;
	};
	const Case cases[] = {
	        {"the start", 0, 0, 0, false},
	        {"the middle", std::floor(fullWidth / 2), 0, 0, false},
	        {"the middle, after the end was measured", std::floor(fullWidth / 2), 0, 0, true},
	        {"the end", fullWidth - width, 0, 0, true},
	        {"a selection across the middle", std::floor(fullWidth / 2), 1400, 1600, true},
	};
	for (const Case& row : cases) {
		// Rendered anew for each case, because the selection is part of the picture.
		std::vector<uint32> whole =
		        Render(text, fullWidth, 0, row.selectionStart, row.selectionEnd);
		std::vector<uint32> part = Render(text, width, row.scrollX, row.selectionStart,
		                                  row.selectionEnd, [&](BTextView* view) {
			                                  if (row.measuredFirst)
				                                  view->PointAt(view->TextLength());
		                                  });
		int32 differing = 0;
		int32 columns = (int32)width;
		int32 wholeColumns = (int32)fullWidth;
		for (int32 y = 0; y < (int32)LINE_HEIGHT; y++) {
			for (int32 x = 0; x < columns; x++) {
				// Column x of the narrow view shows column x + scrollX of the wide one: scrolled
				// by 500, column 10 is compared with column 510. The scroll positions are whole
				// numbers, so the cast loses nothing.
				if (part[y * columns + x] != whole[y * wholeColumns + x + (int32)row.scrollX])
					differing++;
			}
		}
		EXPECT_EQ(differing, 0) << row.what << ": pixels differ from the whole line's";
	}
}

TEST(TextViewLongLine, PositionsFollowEditsAlongTheLine)
{
	const std::string text = "a first line\n" + LongLine(4000) + "\nand a last line";
	// The first line takes 13 bytes with its line feed, so the long line spans offsets 13 to 4013
	// and 2000 falls well inside it. The cases rely on this: deleting 0 to 13 removes exactly the
	// line before, and inserting at 4013 adds to the long line's end.
	const int32 middle = 2000;
	struct Case
	{
		const char* what;
		std::function<void(BTextView*)> edit;
	};
	BFont bold(be_bold_font);
	rgb_color red = make_color(255, 0, 0);
	const Case cases[] = {
	        {"typed in the middle", [](BTextView* view) { view->Insert(middle, "wide WWW", 8); }},
	        {"deleted in the middle", [](BTextView* view) { view->Delete(middle, middle + 40); }},
	        {"restyled in the middle",
	         [&](BTextView* view) {
		         view->SetFontAndColor(middle, middle + 30, &bold, B_FONT_ALL, &red);
	         }},
	        {"a tab in the middle", [](BTextView* view) { view->Insert(middle, "\t", 1); }},
	        {"a line feed in the middle", [](BTextView* view) { view->Insert(middle, "\n", 1); }},
	        {"typed on the line before", [](BTextView* view) { view->Insert(3, "xyz", 3); }},
	        {"the line before removed", [](BTextView* view) { view->Delete(0, 13); }},
	        {"typed at the line's end", [](BTextView* view) { view->Insert(4013, "end", 3); }},
	};
	for (const Case& row : cases) {
		// One view is measured all along before the edit, the other only after it.
		std::unique_ptr<BTextView> measured = MakeView(400, text);
		std::unique_ptr<BTextView> fresh = MakeView(400, text);
		// Steps of 97 leave positions spread along the text before the edit, while the check below
		// steps by 13 and so mostly asks for offsets between them. The end is measured separately,
		// since the steps can miss it.
		for (int32 offset = 0; offset <= measured->TextLength(); offset += 97)
			measured->PointAt(offset);
		measured->PointAt(measured->TextLength());
		row.edit(measured.get());
		row.edit(fresh.get());
		// Offsets can be compared only while both views hold the same text, so a difference here
		// stops the test.
		ASSERT_EQ(std::string(measured->Text()), std::string(fresh->Text())) << row.what;
		for (int32 offset = 0; offset <= fresh->TextLength(); offset += 13) {
			BPoint expected = fresh->PointAt(offset);
			BPoint got = measured->PointAt(offset);
			// The comparison is exact: positions kept from before the edit must lead to the very
			// same float as a view first measured after it.
			ASSERT_EQ(got.x, expected.x) << row.what << ": offset " << offset;
			ASSERT_EQ(got.y, expected.y) << row.what << ": offset " << offset;
		}
	}
}

// Measuring a line a little further each time (as wrapping and a moving caret do) goes on
// from the last measure, kerning across the join included: it must give what measuring each
// offset afresh gives.
TEST(TextViewLongLine, MeasuresGoneOnWithMatchThoseMadeAfresh)
{
	struct Case
	{
		const char* what;
		std::string text;
		bool styled;
	};
	const Case cases[] = {
	        {"kerning pairs in one run", "AVAWAY To Ta LT Wa Yo AV\xc3\xa9V fly ffi", false},
	        {"kerning pairs across runs", "AVAWAY To Ta LT Wa Yo AVAV AWAW To To", true},
	        {"tabs between words", "AV\tTo\t\tWa\tLT AV\tx", true},
	        {"line feeds", "AV To\nWa LT\n\nYo AV", true},
	        {"bytes that are no character", "A\xc3V \xe2\x82 To \xff\xfeWa", false},
	};
	for (const Case& row : cases) {
		// The view does not wrap, so lines end at line feeds alone. Without the styling the text
		// stays in a single run.
		auto makeView = [&] {
			BRect frame(0, 0, 399, 99);
			auto view =
			        std::make_unique<BTextView>(frame, "measure", frame, B_FOLLOW_ALL, B_WILL_DRAW);
			view->SetStylable(true);
			view->SetWordWrap(false);
			view->SetText(row.text.c_str());
			if (row.styled)
				StyleInRuns(view.get(), 0, view->TextLength());
			return view;
		};
		// Two views are needed so that what one has measured cannot serve the other.
		std::unique_ptr<BTextView> onwards = makeView();
		std::unique_ptr<BTextView> afresh = makeView();
		int32 length = onwards->TextLength();
		// One more than the length, because the position after the last byte is checked too.
		std::vector<float> expected(length + 1);
		// Backwards, no measure can go on from the one before it.
		for (int32 offset = length; offset >= 0; offset--)
			expected[offset] = afresh->PointAt(offset).x;
		// Each byte offset is asked for, including those inside a multi-byte character or a broken
		// sequence, so both orders must agree there as well.
		for (int32 offset = 0; offset <= length; offset++) {
			EXPECT_EQ(onwards->PointAt(offset).x, expected[offset])
			        << row.what << ": offset " << offset;
		}
	}
}
