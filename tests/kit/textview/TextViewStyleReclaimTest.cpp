// A text view recoloured again and again in new colours: the styles nothing holds any more
// are forgotten, so its memory stays bounded, and every style still held keeps its look.
#include "RowName.h"
#include "TestColors.h"
#include "TextViewFixture.h"

#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count: it serves the allocations, so the C library's counts stay empty.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

const rgb_color KEPT = {12, 34, 56, 0};

// The bytes the process has allocated and not freed.
size_t
LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
	return __sanitizer_get_current_allocated_bytes();
#else
	struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
#endif
}

// A colour for each byte and pass that no other byte or pass has: neighbours never merge, and
// each pass brings as many new styles as the text has bytes.
rgb_color
PassColor(int32 offset, int32 pass)
{
	return make_color(offset & 0xFF, ((offset >> 8) & 0x0F) | ((pass & 0x0F) << 4),
	                  (pass >> 4) & 0xFF, 0);
}

void
RecolorEachByte(BTextView& view, int32 start, int32 end, int32 pass)
{
	BFont font(be_plain_font);
	for (int32 offset = start; offset < end; offset++) {
		rgb_color color = PassColor(offset, pass);
		view.SetFontAndColor(offset, offset + 1, &font, B_FONT_ALL, &color);
	}
}

struct StyledView : public RecordingTextView
{
	StyledView() { SetStylable(true); }
};

rgb_color
ColorAt(const BTextView& view, int32 offset)
{
	rgb_color color;
	view.GetFontAndColor(offset, nullptr, &color);
	return color;
}

} // namespace

TEST(TextViewStyleReclaimTest, RecolouringOverAndOverKeepsTheMemoryBounded)
{
	// Each pass leaves a thousand styles behind that no byte has any more; kept, two hundred
	// passes would hold some 200,000 of them.
	const int32 length = 1000;
	StyledView view;
	view.SetText(std::string(length, 'x').c_str());
	const int32 settled = 20;
	const int32 passes = 200;
	size_t settledBytes = 0;
	for (int32 pass = 0; pass < passes; pass++) {
		RecolorEachByte(view, 0, length, pass);
		if (pass == settled)
			settledBytes = LiveHeapBytes();
	}
	size_t now = LiveHeapBytes();
	size_t grown = now > settledBytes ? now - settledBytes : 0;
	EXPECT_LT(grown, size_t(1) << 20)
	        << "the heap grew by " << grown << " bytes over " << passes - settled << " passes";
	for (int32 offset = 0; offset < length; offset++) {
		ASSERT_TRUE(SameRgb(ColorAt(view, offset), PassColor(offset, passes - 1)))
		        << "offset " << offset << ": " << ColorText(ColorAt(view, offset));
	}
}

namespace {

// Restyles the bytes it inserts, many in new colours, from inside the hook: styles come and
// go while the change that calls it still holds the removed bytes' styles for undo.
class RecoloringHookView : public StyledView
{
public:
	bool fFlood = false;

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override
	{
		StyledView::InsertText(text, length, offset, runs);
		for (int32 pass = 0; fFlood && pass < 3; pass++)
			RecolorEachByte(*this, offset, offset + length, pass);
	}
};

struct HeldStyleCase
{
	const char* name;
	// Leaves KEPT held by something other than the runs, then brings in enough new styles to
	// make the view forget those it does not hold; returns the offset that must show KEPT.
	std::function<int32(RecoloringHookView&)> run;
};

const int32 TEXT_LENGTH = 3000;

const HeldStyleCase HELD_STYLE_CASES[] = {
        {"bytes the history holds",
         [](RecoloringHookView& view) {
	         view.Delete(0, 5);
	         for (int32 pass = 0; pass < 3; pass++)
		         RecolorEachByte(view, 0, view.TextLength(), pass);
	         view.Undo();
	         return 2;
         }},
        {"the style waiting at the caret",
         [](RecoloringHookView& view) {
	         view.Select(TEXT_LENGTH, TEXT_LENGTH);
	         BFont font(be_plain_font);
	         view.SetFontAndColor(&font, B_FONT_ALL, &KEPT);
	         for (int32 pass = 0; pass < 3; pass++)
		         RecolorEachByte(view, 0, TEXT_LENGTH, pass);
	         view.Insert("z");
	         return TEXT_LENGTH;
         }},
        {"a change whose hook brings new styles",
         [](RecoloringHookView& view) {
	         view.fFlood = true;
	         view.Replace(0, 5, std::string(TEXT_LENGTH, 'y').c_str(), TEXT_LENGTH);
	         view.fFlood = false;
	         view.Undo();
	         return 2;
         }},
};

class HeldStyleTest : public ::testing::TestWithParam<HeldStyleCase>
{
};

} // namespace

TEST_P(HeldStyleTest, KeepsItsLookWhileTheViewForgetsOthers)
{
	const HeldStyleCase& row = GetParam();
	RecoloringHookView view;
	view.SetText(std::string(TEXT_LENGTH, 'x').c_str());
	BFont font(be_plain_font);
	view.SetFontAndColor(0, 5, &font, B_FONT_ALL, &KEPT);
	int32 offset = row.run(view);
	EXPECT_TRUE(SameRgb(ColorAt(view, offset), KEPT))
	        << row.name << ": offset " << offset << " is " << ColorText(ColorAt(view, offset));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldStyleTest, ::testing::ValuesIn(HELD_STYLE_CASES),
                         [](const ::testing::TestParamInfo<HeldStyleCase>& info) {
	                         return RowName(info.param.name);
                         });
