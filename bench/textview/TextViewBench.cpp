// How text view costs grow with the text: restyling every byte one call at a time should
// grow linearly, and a keystroke in a long document should cost what it costs in a short
// one. The program prints the ratios and fails when they exceed their bounds.
#include <interface/Bitmap.h>
#include <interface/TextView.h>

#include "../support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const char* const SAMPLE_LINE = "int main(void) { return colour + 42; } // a comment\n";

// A stylable view without word wrap holding length bytes of code-like lines.
std::unique_ptr<BTextView>
MakeView(int32 length)
{
	auto view = std::make_unique<BTextView>(BRect(0, 0, 399, 299), "bench", BRect(0, 0, 399, 299),
	                                        B_FOLLOW_ALL, 0);
	view->SetStylable(true);
	view->SetWordWrap(false);
	std::string text;
	while ((int32)text.size() < length)
		text += SAMPLE_LINE;
	text.resize(length);
	view->SetText(text.c_str());
	return view;
}

// The way a gradient or a colourer walks a text: each byte its own call, its own colour, new
// colours on every pass.
struct EachByteRestyler
{
	explicit EachByteRestyler(int32 length) : length(length), owner(MakeView(length))
	{
		font.SetSize(34);
	}

	void Pass()
	{
		BTextView& view = *owner;
		for (int32 offset = 0; offset < length; offset++) {
			rgb_color color = make_color((offset + pass) & 0xFF, (offset >> 8) & 0xFF, pass, 0);
			view.SetFontAndColor(offset, offset + 1, &font, B_FONT_SIZE, &color);
		}
		// The layout catches up once, as a redraw would make it.
		benchmark::DoNotOptimize(view.CountLines());
		pass++;
	}

	int32 length;
	std::unique_ptr<BTextView> owner;
	BFont font{be_plain_font};
	int32 pass = 0;
};

void
RestyleEachByte(benchmark::State& state)
{
	EachByteRestyler restyler((int32)state.range(0));
	for (auto _ : state)
		restyler.Pass();
}
BENCHMARK(RestyleEachByte)->Arg(10 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// The passes of RestyleEachByte over 100 KB and over 10 KB, in turns.
void
RestyleGrowth(benchmark::State& state)
{
	EachByteRestyler small(10 * 1024);
	EachByteRestyler large(100 * 1024);
	MeasureInTurns(
	        state, [&] { large.Pass(); }, [&] { small.Pass(); });
	state.SetLabel("a pass over 100 KB, one over 10 KB");
}
BENCHMARK(RestyleGrowth)->Unit(benchmark::kMillisecond);

// One byte typed in the middle of a coloured document and deleted again, each followed by
// what a redraw asks of the layout: the caret's line and point.
void
TypeInTheMiddle(benchmark::State& state)
{
	int32 length = (int32)state.range(0);
	std::unique_ptr<BTextView> owner = MakeView(length);
	BTextView& view = *owner;
	BFont font(be_fixed_font);
	rgb_color colors[2] = {make_color(200, 0, 0), make_color(0, 0, 200)};
	for (int32 offset = 0; offset + 5 <= length; offset += 5)
		view.SetFontAndColor(offset, offset + 5, &font, B_FONT_ALL, &colors[offset / 5 % 2]);
	int32 caret = length / 2;
	view.Select(caret, caret);
	view.CountLines();
	for (auto _ : state) {
		// A byte typed and taken back, so that the line stays as long as it was.
		view.Insert("x");
		view.SetFontAndColor(caret, caret + 1, &font, B_FONT_ALL, &colors[0]);
		benchmark::DoNotOptimize(view.PointAt(caret + 1));
		benchmark::DoNotOptimize(view.CountLines());
		view.Delete(caret, caret + 1);
		benchmark::DoNotOptimize(view.PointAt(caret));
	}
}
BENCHMARK(TypeInTheMiddle)->Arg(5 * 1024)->Arg(5 * 1024 * 1024);

} // namespace

// A keystroke and the redraw after it, drawn into a bitmap: only the visible lines are
// measured and drawn, however long the document.
void
TypeAndDraw(benchmark::State& state)
{
	int32 length = (int32)state.range(0);
	BRect frame(0, 0, 399, 299);
	BBitmap bitmap(frame, B_RGB32, true);
	std::unique_ptr<BTextView> owner = MakeView(length);
	BTextView* view = owner.release();
	bitmap.Lock();
	// The bitmap owns the view from here on.
	bitmap.AddChild(view);
	int32 caret = length / 2;
	view->Select(caret, caret);
	view->ScrollToSelection();
	for (auto _ : state) {
		view->Insert("x");
		view->Draw(view->Bounds());
		view->Delete(caret, caret + 1);
		view->Draw(view->Bounds());
	}
	view->Sync();
	bitmap.Unlock();
}
BENCHMARK(TypeAndDraw)->Arg(5 * 1024)->Arg(5 * 1024 * 1024);

// A view of one line of length bytes (code with every line feed made a space), coloured in
// runs of five bytes as a colourer leaves it, drawn into a bitmap, with the caret at caret
// (-1: at the end). A length of 0 stands for an ordinary C file of short lines instead.
struct DrawnView
{
	BBitmap bitmap;
	BTextView* view;

	DrawnView(int32 length, int32 caret)
	    : bitmap(BRect(0, 0, 399, 299), B_RGB32, true), view(nullptr)
	{
		const int32 ordinaryLength = 20 * 1024;
		std::unique_ptr<BTextView> owner = MakeView(length > 0 ? length : ordinaryLength);
		if (length > 0) {
			std::string line = owner->Text();
			for (char& byte : line) {
				if (byte == '\n')
					byte = ' ';
			}
			owner->SetText(line.c_str());
		}
		int32 textLength = owner->TextLength();
		BFont font(be_fixed_font);
		rgb_color colors[2] = {make_color(200, 0, 0), make_color(0, 0, 200)};
		for (int32 offset = 0; offset + 5 <= textLength; offset += 5)
			owner->SetFontAndColor(offset, offset + 5, &font, B_FONT_ALL, &colors[offset / 5 % 2]);
		view = owner.release();
		bitmap.Lock();
		// The bitmap owns the view from here on.
		bitmap.AddChild(view);
		caret = caret < 0 ? textLength : caret;
		view->Select(caret, caret);
		view->ScrollToSelection();
		view->Draw(view->Bounds());
	}
	~DrawnView()
	{
		view->Sync();
		bitmap.Unlock();
	}
};

// One frame of a window showing the start of the text.
void
FrameAtTheStart(benchmark::State& state)
{
	DrawnView drawn((int32)state.range(0), 0);
	for (auto _ : state) {
		drawn.view->Invalidate();
		drawn.view->Draw(drawn.view->Bounds());
	}
}
BENCHMARK(FrameAtTheStart)->Arg(0)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// A key typed at the end of the line and taken back, each followed by its frame.
void
KeyAtTheEndOfALine(benchmark::State& state)
{
	DrawnView drawn((int32)state.range(0), -1);
	int32 caret = drawn.view->TextLength();
	for (auto _ : state) {
		drawn.view->Insert("x");
		drawn.view->Draw(drawn.view->Bounds());
		drawn.view->Delete(caret, caret + 1);
		drawn.view->Draw(drawn.view->Bounds());
	}
}
BENCHMARK(KeyAtTheEndOfALine)->Arg(80)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	// Ten times the bytes may cost ten times the time, a little more for the caches; a
	// keystroke should cost the same in any length of document, a little more for the caches.
	return reporter.CheckBounds({
	        // Measured in turns, as MeasureInTurns says.
	        {"restyling 100 KB byte by byte against 10 KB", "RestyleGrowth", nullptr, 12},
	        {"a keystroke in 5 MB against one in 5 KB", "TypeInTheMiddle/5242880",
	         "TypeInTheMiddle/5120", 3},
	        {"a keystroke and its redraw in 5 MB against 5 KB", "TypeAndDraw/5242880",
	         "TypeAndDraw/5120", 3},
	        {"a frame of a 1 MB line's start against one of a C file", "FrameAtTheStart/1048576",
	         "FrameAtTheStart/0", 3},
	        {"a key at the end of a 1 MB line against one at the end of a short line",
	         "KeyAtTheEndOfALine/1048576", "KeyAtTheEndOfALine/80", 3},
	});
}
