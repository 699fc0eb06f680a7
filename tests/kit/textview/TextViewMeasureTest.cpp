// Widths taken from the font engine's ASCII tables, and paragraphs wrapped in one pass, must
// be what the engine's own glyph by glyph measure and the layout's word by word wrapping
// give: the same widths, line breaks and points, to the pixel.
#include <display/private/FontEngine.h>
#include <interface/Bitmap.h>
#include <interface/TextView.h>
#include <interface/private/LineLayout.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using BPrivate::FontEngine;

namespace {

// Checks a text view's fast measuring against slower references built here. The first tests
// compare table widths with the engine's glyph measure, both in the width and in the character
// carried on for kerning. CarefulLine then rebuilds a line's widths, pieces and breaks from a
// finished view's text and fonts, so a view must be filled and styled before one is made from it.
// Its answers are held against the view's line starts, its points and finally its pixels. A
// separate test sets a second text over a laid out first one and expects the layout of a view that
// never had the first.
const char* const KERNING_PAIRS = "AVAWAY To Ta LT Wa Yo AV Te P. F, r. y, \"A\" L' VA";

// Text of every kind that a measure splits differently: kerning pairs, UTF-8 of two, three
// and four bytes, tabs, bytes that are no character.
struct TextCase
{
	// Printed with a failed check to tell which row of a table it came from.
	const char* name;
	std::string text;
};

// The euro sign's literal ends before the "5" because a hex escape takes in every hex digit after
// it: written together, "\xac5" would be one escape. The last row mixes cut sequences, stray
// continuation bytes and bytes UTF-8 never uses.
const TextCase TEXTS[] = {
        {"ASCII with kerning pairs", KERNING_PAIRS},
        {"two-byte UTF-8", "\xc3\xa9t\xc3\xa9 AV\xc3\x89V caf\xc3\xa9 na\xc3\xafve A\xc3\x85"},
        {"three-byte UTF-8", "\xe2\x82\xac"
                             "5 A\xe2\x80\x94V \xe6\x97\xa5\xe6\x9c\xac To\xe2\x80\xa6"},
        {"four-byte UTF-8", "A\xf0\x9f\x98\x80V \xf0\x9d\x90\x80To \xf0\x9f\x8e\xa8 Wa"},
        {"tabs", "AV\tTo\t\tWa\tLT AV\tx"},
        {"bytes that are no character", "A\xc3V \xe2\x82 To \xff\xfeWa \x80\x80 \xc1\x81V"},
};

// The engine's own measure, one glyph after another.
float
CarefulWidth(const BFont& font, const std::string& text, uint32* previous)
{
	// The character in previous is kerned against the first one measured, and the last one
	// measured is left there. A caller can thus measure a text in pieces by passing the same
	// variable on, or start afresh by setting it to 0.
	return FontEngine::Default().MeasureOn(font.FaceIndex(), font.Size(), text.data(),
	                                       int32(text.size()), previous);
}

TEST(TextViewMeasure, TablesMeasureAsTheEngineDoes)
{
	BFont large(be_plain_font);
	large.SetSize(34);
	BFont odd(be_bold_font);
	// A size with a fraction, so that widths rounded to whole pixels sizes would show up beside
	// the whole sizes of the other fonts.
	odd.SetSize(13.25f);
	const BFont* fonts[] = {be_plain_font, be_fixed_font, &large, &odd};
	FontEngine& engine = FontEngine::Default();
	for (const TextCase& row : TEXTS) {
		for (const BFont* font : fonts) {
			const BPrivate::AsciiMetrics* metrics =
			        engine.GetAsciiMetrics(font->FaceIndex(), font->Size());
			// The metrics belong to one face and size, so they are fetched again for each font;
			// without them the measure below has nothing to work from, hence the assertion.
			ASSERT_NE(metrics, nullptr);
			// Measured on after no character, an ASCII one and one that is not.
			for (uint32 before : {uint32(0), uint32('A'), uint32(0xe9)}) {
				// Each measure gets its own copy of the starting character, since both overwrite
				// it.
				uint32 carefulPrevious = before;
				float careful = CarefulWidth(*font, row.text, &carefulPrevious);
				uint32 previous = before;
				float fast = engine.MeasureWithTables(metrics, font->FaceIndex(), font->Size(),
				                                      row.text.data(), int32(row.text.size()),
				                                      &previous);
				EXPECT_EQ(fast, careful)
				        << row.name << ", size " << font->Size() << ", after " << before;
				// The character left behind matters as much as the width: if it differed, the next
				// piece measured after this one would be kerned against the wrong character.
				EXPECT_EQ(previous, carefulPrevious) << row.name << ", after " << before;
			}
			uint32 none = 0;
			// StringWidth has no character before its text, so the reference starts from 0 here
			// and not from one of the characters tried above.
			EXPECT_EQ(font->StringWidth(row.text.c_str()), CarefulWidth(*font, row.text, &none))
			        << row.name << ": StringWidth";
		}
	}
}

TEST(TextViewMeasure, TablesStopAtANulAndStayExactPastFloatPrecision)
{
	FontEngine& engine = FontEngine::Default();
	struct Case
	{
		const char* name;
		float size;
		std::string text;
	};
	// At 2000 pixels, 12000 characters reach past 2^24 pixels, where float sums round.
	std::string wide;
	// The size goes up by four each time and stops at exactly 12000. Passing 2^24 = 16777216
	// pixels takes an average advance of about 1399 pixels, roughly 0.7 of the font size. From
	// there on a float no longer holds every whole number, so the order of additions can change
	// the sum.
	while (wide.size() < 12000)
		wide += "AVWa";
	// The lengths are given with the strings because a plain literal would end at its NUL:
	// "AV\0To" would become just "AV" and the bytes after the NUL would go untested.
	const Case cases[] = {
	        {"a NUL among ASCII", 10, std::string("AV\0To", 5)},
	        {"a NUL after UTF-8", 10, std::string("A\xc3\xa9\0V", 5)},
	        {"past 2^24 pixels", 2000, wide},
	};
	for (const Case& row : cases) {
		BFont font(be_plain_font);
		font.SetSize(row.size);
		uint32 carefulPrevious = 0;
		float careful = CarefulWidth(font, row.text, &carefulPrevious);
		uint32 previous = 0;
		float fast = engine.MeasureWithTables(engine.GetAsciiMetrics(font.FaceIndex(), font.Size()),
		                                      font.FaceIndex(), font.Size(), row.text.data(),
		                                      int32(row.text.size()), &previous);
		EXPECT_EQ(fast, careful) << row.name;
		EXPECT_EQ(previous, carefulPrevious) << row.name;
	}
}

// The fold a text view makes along a line, from the careful measure: each style run
// measured afresh as one piece (a run ending inside a character takes it whole), tabs at
// stops from the line's left edge, a line feed at a piece's end taking no room.
class CarefulLine
{
public:
	// Copies the text and one font per byte, so later edits or restyling of the view are not seen.
	// The view is kept by reference for its tab width and must outlive this object.
	explicit CarefulLine(const BTextView& view) : fView(view), fText(view.Text())
	{
		for (int32 offset = 0; offset < int32(fText.size()); offset++) {
			BFont font;
			view.GetFontAndColor(offset, &font);
			fFonts.push_back(font);
		}
	}

	float Width(int32 from, int32 to) const
	{
		// x runs on through all the runs, as tab stops count from the line's left edge, while the
		// kerning character starts again at 0 in each run. An empty range has no runs and gives 0.
		float x = 0;
		Runs(from, to, [&](int32 runStart, int32 runEnd) {
			uint32 previous = 0;
			int32 start = runStart;
			// The loop goes one step past the last byte so that the text after the last tab is
			// measured too; that extra step reads no byte and adds no tab.
			for (int32 offset = runStart; offset <= runEnd; offset++) {
				if (offset < runEnd && fText[offset] != '\t')
					continue;
				int32 visible = offset;
				while (visible > start && fText[visible - 1] == '\n')
					visible--;
				x += CarefulWidth(fFonts[runStart], fText.substr(start, visible - start),
				                  &previous);
				if (offset < runEnd) {
					// A tab moves to the next stop strictly to the right: with stops every 40
					// pixels, 37 goes to 40, but 40 itself goes to 80, so a tab never has zero
					// width.
					x = (std::floor(x / fView.TabWidth()) + 1) * fView.TabWidth();
					// Nothing is kerned across a tab; the character after it starts as if it were
					// the first.
					previous = 0;
				}
				start = offset + 1;
			}
		});
		return x;
	}

	// Each piece a line is drawn in, between its tabs: its bytes, font and left edge.
	void Pieces(int32 from, int32 to,
	            const std::function<void(int32, int32, const BFont&, float)>& piece) const
	{
		Runs(from, to, [&](int32 runStart, int32 runEnd) {
			int32 start = runStart;
			for (int32 offset = runStart; offset <= runEnd; offset++) {
				if (offset < runEnd && fText[offset] != '\t')
					continue;
				// Two tabs in a row, or a tab at a run's edge, leave nothing between them and
				// yield no piece. The left edge is measured again from the line's start, so it
				// includes earlier runs and tab stops.
				if (offset > start)
					piece(start, offset, fFonts[runStart], Width(from, start));
				start = offset + 1;
			}
		});
	}

	// Where the layout's word by word wrapping breaks the text at the width.
	std::vector<int32> LineStarts(float wrapWidth) const
	{
		// The layout reads everything through these callbacks: a byte, with NUL past the end, the
		// text's length, the width of a range and a fixed 10 for any range. Only line starts are
		// taken from it, and the width callback is what makes its breaks follow the careful
		// measure.
		BPrivate::LineLayout layout(BPrivate::LineLayout::Source{
		        [this](int32 offset) {
			        return offset < int32(fText.size()) ? fText[offset] : '\0';
		        },
		        [this]() { return int32(fText.size()); },
		        [this](int32 from, int32 to) { return Width(from, to); },
		        [](int32, int32) { return 10.0f; }});
		layout.SetWrapWidth(wrapWidth);
		std::vector<int32> starts;
		for (int32 line = 0; line < layout.CountLines(); line++)
			starts.push_back(layout.LineStart(line));
		return starts;
	}

private:
	// Each style run of [from, to); a run ending inside a character takes it whole.
	void Runs(int32 from, int32 to, const std::function<void(int32, int32)>& run) const
	{
		// The runs cover the range without gaps or overlaps. Only fonts are compared, so a change
		// of colour alone does not split a run.
		int32 position = from;
		while (position < to) {
			int32 runEnd = position + 1;
			while (runEnd < to && fFonts[runEnd] == fFonts[position])
				runEnd++;
			// UTF-8 continuation bytes have 10 as their top bits, which the mask 0xC0 leaves as
			// 0x80. If a font changes at byte 3 inside a character at bytes 1 to 4, the first run
			// is [0, 5) and the next starts at 5, whatever font byte 3 had.
			while (runEnd < to && (uint8(fText[runEnd]) & 0xC0) == 0x80)
				runEnd++;
			run(position, runEnd);
			position = runEnd;
		}
	}

	// Borrowed, not owned.
	const BTextView& fView;
	std::string fText;
	// One entry for each byte of fText, at the same index.
	std::vector<BFont> fFonts;
};

enum Styling {
	ONE_STYLE,
	// Runs of three bytes in three fonts and two colours, so that runs join inside kerning
	// pairs and inside characters.
	SEVERAL_STYLES,
};

std::unique_ptr<BTextView>
MakeView(const std::string& text, Styling styling, float wrapWidth)
{
	BRect frame(0, 0, 399, 199);
	// Text starts at 3, so an x that leaves out the text rectangle's left edge is off by three
	// pixels. A wrap width of 0 means no wrapping; the rectangle then reaches the frame's right
	// edge, 3 + 396 = 399.
	BRect textRect(3, 2, 3 + (wrapWidth > 0 ? wrapWidth : 396), 197);
	auto view = std::make_unique<BTextView>(frame, "measured", textRect, B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetStylable(true);
	view->SetWordWrap(wrapWidth > 0);
	view->SetText(text.c_str(), int32(text.size()));
	if (styling == SEVERAL_STYLES) {
		BFont large(be_plain_font);
		large.SetSize(17);
		const BFont* fonts[] = {be_plain_font, be_bold_font, &large};
		rgb_color colors[] = {make_color(200, 0, 0), make_color(0, 0, 200)};
		// Fonts repeat every three runs and colours every two, so neighbours differ in both and
		// the pattern starts again after six runs, or 18 bytes.
		for (int32 offset = 0, run = 0; offset < view->TextLength(); offset += 3, run++)
			view->SetFontAndColor(offset, offset + 3, fonts[run % 3], B_FONT_ALL, &colors[run % 2]);
	}
	return view;
}

TEST(TextViewMeasure, LinesAndPointsAreTheCarefulMeasuresOwn)
{
	struct Layout
	{
		const char* name;
		Styling styling;
		float wrapWidth;
	};
	const Layout layouts[] = {
	        {"unwrapped, one style", ONE_STYLE, 0},
	        {"unwrapped, several styles", SEVERAL_STYLES, 0},
	        {"wrapped, one style", ONE_STYLE, 61},
	        {"wrapped, several styles", SEVERAL_STYLES, 61},
	        // Narrower than many words: they are cut between characters.
	        {"wrapped narrow, several styles", SEVERAL_STYLES, 17},
	};
	for (const TextCase& text : TEXTS) {
		// Several paragraphs, one of them empty, the text repeated so that lines wrap.
		std::string content = text.text + " " + text.text + "\n\n" + text.text + "\t" + text.text;
		for (const Layout& layout : layouts) {
			std::unique_ptr<BTextView> view = MakeView(content, layout.styling, layout.wrapWidth);
			CarefulLine careful(*view);
			std::vector<int32> starts;
			for (int32 line = 0; line < view->CountLines(); line++)
				starts.push_back(view->OffsetAt(line));
			// Checked before the points, because the widths below are measured from the view's own
			// line starts and would say little if those were wrong.
			ASSERT_EQ(starts, careful.LineStarts(layout.wrapWidth))
			        << text.name << ", " << layout.name << ": line starts";
			// Goes through every byte offset, also those inside a character and the one after the
			// last byte, so cut sequences are measured as well.
			for (int32 offset = 0; offset <= view->TextLength(); offset++) {
				int32 line = view->LineAt(offset);
				int32 lineStart = view->OffsetAt(line);
				int32 lineEnd = line + 1 < view->CountLines() ? view->OffsetAt(line + 1)
				                                              : view->TextLength();
				// A line's line feed takes no room.
				int32 contentEnd = lineEnd;
				if (contentEnd > lineStart && view->ByteAt(contentEnd - 1) == '\n')
					contentEnd--;
				float expected = view->TextRect().left +
				                 careful.Width(lineStart, std::min(offset, contentEnd));
				ASSERT_EQ(view->PointAt(offset).x, expected)
				        << text.name << ", " << layout.name << ": offset " << offset;
			}
		}
	}
}

// Records what a view's layout gives: each line's start, top and height.
std::vector<std::string>
Lines(const BTextView& view)
{
	std::vector<std::string> lines;
	for (int32 line = 0; line < view.CountLines(); line++) {
		int32 start = view.OffsetAt(line);
		// An entry reads "start@top+height", so a failed comparison shows which line moved or
		// changed height. The text's total height is added as the last entry.
		lines.push_back(std::to_string(start) + "@" + std::to_string(view.PointAt(start).y) + "+" +
		                std::to_string(view.LineHeight(line)));
	}
	lines.push_back("height " + std::to_string(view.TextHeight(0, view.CountLines())));
	return lines;
}

// A view whose insertion hook may change more than the text it is given.
class HookedView : public BTextView
{
public:
	HookedView(BRect frame, BRect textRect)
	    : BTextView(frame, "hooked", textRect, B_FOLLOW_ALL, B_WILL_DRAW)
	{
	}
	// Empty until a test sets it, so texts set before then go in without a hook.
	std::function<void(BTextView*)> fAfterInsert;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override
	{
		// The text goes in first, so the hook sees the new bytes and can restyle or add to them
		// while the call that inserts them is still running.
		BTextView::InsertText(text, length, offset, runs);
		if (fAfterInsert)
			fAfterInsert(this);
	}
};

TEST(TextViewMeasure, ATextSetAgainIsLaidOutAsOneSetAfresh)
{
	std::string paragraphs;
	// Forty paragraphs, with a tab in every third. Those numbered 0, 7, 14, 21, 28 and 35 are
	// followed by an empty one, so the text has 46 line feeds and ends with one.
	for (int32 index = 0; index < 40; index++)
		paragraphs += std::string(KERNING_PAIRS) + (index % 3 == 0 ? "\t" : " ") + "line " +
		              std::to_string(index) + "\n" + (index % 7 == 0 ? "\n" : "");
	std::string oneParagraph;
	// The piece is 28 bytes long, so 72 of them make 2016 bytes without a line feed. The text ends
	// in a space, so whatever is appended begins a new word.
	while (oneParagraph.size() < 2000)
		oneParagraph += "color=#ff0000>C</font><font ";
	// Far wider than the 150 pixels wrapped at below, so it has to be cut between characters over
	// several lines.
	const std::string longWord(300, 'W');
	BFont bold(be_bold_font);
	bold.SetSize(15);
	rgb_color green = make_color(0, 128, 0);
	struct Case
	{
		const char* name;
		std::string before;
		std::string after;
		bool boldRuns;
		std::function<void(BTextView*)> afterInsert;
		// Runs of a taller font in the first text, which the second does not keep.
		bool tallRuns = false;
	};
	std::string middle = paragraphs.substr(0, paragraphs.size() / 2) + "X" +
	                     paragraphs.substr(paragraphs.size() / 2);
	// Most rows share a long beginning between the two texts, where an earlier layout could be
	// kept, and differ in where the change falls. The hook rows change something at or before that
	// beginning while the second text is being set.
	const Case cases[] = {
	        {"changed near the end", paragraphs, paragraphs + "more words", false, nullptr},
	        {"changed near the end of tall runs", paragraphs, paragraphs + "more words", false,
	         nullptr, true},
	        {"changed in the middle", paragraphs, middle, false, nullptr},
	        {"the same text", paragraphs, paragraphs, false, nullptr},
	        {"cut short", paragraphs, paragraphs.substr(0, paragraphs.size() - 100), false,
	         nullptr},
	        {"cut after a line feed", paragraphs, paragraphs.substr(0, paragraphs.find('\n') + 1),
	         false, nullptr},
	        {"one paragraph changed at its end", oneParagraph, oneParagraph + "x", false, nullptr},
	        {"one paragraph changed in its middle", oneParagraph,
	         oneParagraph.substr(0, 1000) + "wide WWW " + oneParagraph.substr(1000), false,
	         nullptr},
	        {"a word that began a line cut short", oneParagraph + longWord, oneParagraph + "x",
	         false, nullptr},
	        {"a word cut across lines made longer", paragraphs + longWord,
	         paragraphs + longWord + "W", false, nullptr},
	        {"a word cut across lines ended", paragraphs + longWord, paragraphs + longWord + " x",
	         false, nullptr},
	        {"set with runs of another font", paragraphs, paragraphs + "x", true, nullptr},
	        {"restyled at the start by the hook", paragraphs, paragraphs + "x", false,
	         [&](BTextView* view) { view->SetFontAndColor(0, 3, &bold, B_FONT_ALL, &green); }},
	        {"text put at the start by the hook", paragraphs, paragraphs + "x", false,
	         [](BTextView* view) {
		         // An insertion made from the hook may call the hook again; finding the "#"
		         // already there ends the recursion and leaves just one.
		         if (view->ByteAt(0) != '#')
			         view->Insert(0, "#", 1);
	         }},
	        {"tab width changed by the hook", paragraphs, paragraphs + "x", false,
	         [](BTextView* view) { view->SetTabWidth(40); }},
	};
	text_run_array* runs = BTextView::AllocRunArray(1);
	runs->runs[0].font = bold;
	runs->runs[0].color = green;
	for (float wrapWidth : {0.0f, 150.0f}) {
		for (const Case& row : cases) {
			BRect frame(0, 0, 399, 199);
			BRect textRect(3, 2, 3 + (wrapWidth > 0 ? wrapWidth : 396), 197);
			auto setUp = [&](HookedView& view) {
				view.SetStylable(true);
				view.SetWordWrap(wrapWidth > 0);
			};
			HookedView again(frame, textRect);
			setUp(again);
			again.SetText(row.before.c_str());
			BFont large(be_plain_font);
			large.SetSize(19);
			// The flag is part of the loop's condition, so rows without tall runs skip it.
			// Otherwise four bytes in every fifty are made taller, which raises the lines they are
			// on.
			for (int32 offset = 0; row.tallRuns && offset < again.TextLength(); offset += 50)
				again.SetFontAndColor(offset, offset + 4, &large, B_FONT_ALL, &green);
			// Asking for the line count has the first text laid out before the second one replaces
			// it.
			again.CountLines();
			// Set only now, so the hook runs for the second text and not for the first, just as in
			// the other view.
			again.fAfterInsert = row.afterInsert;
			again.SetText(row.after.c_str(), row.boldRuns ? runs : nullptr);

			HookedView afresh(frame, textRect);
			setUp(afresh);
			afresh.fAfterInsert = row.afterInsert;
			afresh.SetText(row.after.c_str(), row.boldRuns ? runs : nullptr);
			// The styles the first text left behind for the new one.
			text_run_array* styles = again.RunArray(0, again.TextLength());
			// The two views may style the same text differently because of what came before.
			// Giving this one the other's styles, and its tab width below, leaves layout as the
			// only thing that can differ.
			afresh.SetRunArray(0, afresh.TextLength(), styles);
			BTextView::FreeRunArray(styles);
			afresh.SetTabWidth(again.TabWidth());

			ASSERT_EQ(std::string(again.Text()), std::string(afresh.Text())) << row.name;
			EXPECT_EQ(Lines(again), Lines(afresh)) << row.name << ", wrapped at " << wrapWidth;
		}
	}
	BTextView::FreeRunArray(runs);
}

// The pixels of a bitmap the size of the view.
std::vector<uint32>
Pixels(const BBitmap& bitmap)
{
	std::vector<uint32> pixels;
	// Bounds include both edges: a width of 399 means 400 columns. Rows are copied one at a time
	// so that any padding at their ends stays out of the comparison.
	int32 columns = bitmap.Bounds().IntegerWidth() + 1;
	for (int32 row = 0; row <= bitmap.Bounds().IntegerHeight(); row++) {
		const uint32* bits = reinterpret_cast<const uint32*>(
		        static_cast<const uint8*>(bitmap.Bits()) + row * bitmap.BytesPerRow());
		pixels.insert(pixels.end(), bits, bits + columns);
	}
	return pixels;
}

TEST(TextViewMeasure, DrawsEachPieceWhereTheCarefulMeasurePutsIt)
{
	struct Layout
	{
		const char* name;
		float wrapWidth;
	};
	const Layout layouts[] = {{"unwrapped", 0}, {"wrapped", 90}};
	for (const TextCase& text : TEXTS) {
		std::string content = text.text + " " + text.text + "\n\n" + text.text;
		for (const Layout& layout : layouts) {
			std::unique_ptr<BTextView> owner = MakeView(content, SEVERAL_STYLES, layout.wrapWidth);
			// Adding the view to the bitmap hands over its ownership, so this pointer stays valid
			// only as long as the bitmap does.
			BTextView* view = owner.get();
			CarefulLine careful(*view);
			BBitmap drawn(view->Frame(), B_RGB32, true);
			drawn.Lock();
			drawn.AddChild(owner.release());
			view->MakeEditable(false);
			view->Draw(view->Bounds());
			// Waits until the drawing is finished, as the bitmap's bits are read directly later.
			view->Sync();

			// The same pieces drawn one by one where the careful measure puts them.
			BBitmap expected(view->Frame(), B_RGB32, true);
			BView* canvas = new BView(view->Frame(), "canvas", B_FOLLOW_ALL, B_WILL_DRAW);
			expected.Lock();
			expected.AddChild(canvas);
			// The canvas is filled with the view's own background, or the pixels between the
			// glyphs would differ.
			canvas->SetLowColor(view->ViewColor());
			canvas->FillRect(canvas->Bounds(), B_SOLID_LOW);
			for (int32 line = 0; line < view->CountLines(); line++) {
				int32 start = view->OffsetAt(line);
				int32 end = line + 1 < view->CountLines() ? view->OffsetAt(line + 1)
				                                          : view->TextLength();
				if (end > start && view->ByteAt(end - 1) == '\n')
					end--;
				float ascent = 0;
				// Takes at least one step, so an empty line still gets the ascent of the font at
				// its start.
				for (int32 offset = start; offset < std::max(end, start + 1); offset++) {
					BFont font;
					view->GetFontAndColor(offset, &font);
					font_height height;
					font.GetHeight(&height);
					ascent = std::max(ascent, height.ascent);
				}
				// One baseline serves the whole line, set by its tallest ascent and rounded up: an
				// ascent of 9.3 puts it 10 pixels below the line's top, for the smaller fonts too.
				float baseline = view->PointAt(start).y + std::ceil(ascent);
				careful.Pieces(start, end, [&](int32 from, int32 to, const BFont& font, float x) {
					rgb_color color;
					// The first byte's colour does for the whole piece, because MakeView changes
					// font and colour at the same offsets.
					view->GetFontAndColor(from, nullptr, &color);
					std::string bytes = std::string(view->Text()).substr(from, to - from);
					canvas->SetFont(&font);
					canvas->SetHighColor(color);
					canvas->DrawString(bytes.data(), int32(bytes.size()),
					                   BPoint(view->TextRect().left + x, baseline));
				});
			}
			canvas->Sync();
			// Compares the whole 400 by 200 pixels, so anything drawn outside the pieces fails
			// too.
			EXPECT_TRUE(Pixels(drawn) == Pixels(expected)) << text.name << ", " << layout.name;
			expected.Unlock();
			drawn.Unlock();
		}
	}
}

} // namespace
