// How Huewave's regeneration grows with the text: the input view's whole regeneration
// (generating, restyling each visible byte, showing the fragment) and a keystroke should grow
// linearly, a keystroke should cost at most twenty generations, and the generator alone should
// keep within ten times the cost of copying the bytes it writes.
// The program prints the ratios and fails when they exceed their bounds.
#include "ColorTextView.h"
#include "GradientGenerator.h"

#include "../support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const rgb_color RED = {255, 0, 0, 0};
const rgb_color BLUE = {0, 0, 255, 0};

std::string
SampleText(size_t length)
{
	const std::string words = "Create Font-FX in your Web-pages! <b>&nbsp;\xc3\xa9t\xc3\xa9 ";
	std::string text;
	while (text.size() < length)
		text += words;
	text.resize(length);
	return text;
}

// An input view wired to its HTML view as the main window wires them, outside any window:
// the benchmark's thread owns them. The input holds length bytes of sample text.
struct WiredViews
{
	WiredViews(size_t length, bool wrapAfterSpace)
	    : html(BRect(0, 0, 385, 150), "html", BRect(0, 0, 385, 150), B_FOLLOW_ALL, 0),
	      input(BRect(0, 0, 399, 44))
	{
		html.MakeEditable(false);
		input.fStartColor = RED;
		input.fEndColor = BLUE;
		input.fWrapAfterSpace = wrapAfterSpace;
		input.fHtmlView = &html;
		input.SetText(SampleText(length).c_str());
	}

	BTextView html;
	CColorTextView input;
};

// What 'WRAP' does: every visible byte restyled, the whole fragment shown again.
void
ToggleWrap(WiredViews& views)
{
	views.input.fWrapAfterSpace = !views.input.fWrapAfterSpace;
	views.input.RefreshHtml();
	benchmark::DoNotOptimize(views.html.CountLines());
}

void
RegenerateInView(benchmark::State& state)
{
	size_t length = size_t(state.range(0));
	WiredViews views(length, true);
	for (auto _ : state)
		ToggleWrap(views);
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}
BENCHMARK(RegenerateInView)->Arg(10 * 1000)->Arg(100 * 1000)->Unit(benchmark::kMillisecond);

// work on views of largeLength and of smallLength bytes of input, in turns.
template <typename Work>
void
GrowthInTurns(benchmark::State& state, size_t largeLength, size_t smallLength, Work work)
{
	WiredViews small(smallLength, true);
	WiredViews large(largeLength, true);
	MeasureInTurns(
	        state, [&] { work(large); }, [&] { work(small); });
}

// The regenerations of RegenerateInView with 100 KB and with 10 KB, in turns.
void
RegenerateGrowth(benchmark::State& state)
{
	GrowthInTurns(state, 100 * 1000, 10 * 1000, ToggleWrap);
	state.SetLabel("a regeneration of 100 KB, one of 10 KB");
}
BENCHMARK(RegenerateGrowth)->Unit(benchmark::kMillisecond);

// A key typed at the end of the input and taken back, each with what the window's redraw
// then asks of both views: the whole of what a keystroke costs the user. With spaces kept as
// spaces the whole fragment is one paragraph of the HTML view.
void
TypeAndTakeBack(WiredViews& views)
{
	BTextView& html = views.html;
	CColorTextView& input = views.input;
	int32 end = input.TextLength();
	input.Insert(end, "x", 1);
	benchmark::DoNotOptimize(html.CountLines());
	benchmark::DoNotOptimize(input.CountLines());
	input.Delete(end, end + 1);
	benchmark::DoNotOptimize(html.CountLines());
	benchmark::DoNotOptimize(input.CountLines());
}

void
Keystroke(benchmark::State& state, bool wrapAfterSpace)
{
	WiredViews views(size_t(state.range(0)), wrapAfterSpace);
	for (auto _ : state)
		TypeAndTakeBack(views);
	state.SetLabel("two keystrokes");
}

void
KeystrokeInView(benchmark::State& state)
{
	Keystroke(state, true);
}
// In the generator's unit, so that the two compare.
BENCHMARK(KeystrokeInView)->Arg(50 * 1000)->Arg(100 * 1000)->Unit(benchmark::kMicrosecond);

void
KeystrokeInViewSpacesKept(benchmark::State& state)
{
	Keystroke(state, false);
}
BENCHMARK(KeystrokeInViewSpacesKept)->Arg(100 * 1000)->Unit(benchmark::kMicrosecond);

// The keystrokes of KeystrokeInView with 100 KB and with 50 KB of input, in turns.
void
KeystrokeGrowth(benchmark::State& state)
{
	GrowthInTurns(state, 100 * 1000, 50 * 1000, TypeAndTakeBack);
	state.SetLabel("two keystrokes at 100 KB, two at 50 KB");
}
BENCHMARK(KeystrokeGrowth)->Unit(benchmark::kMillisecond);

void
Generate(benchmark::State& state)
{
	std::string text = SampleText(size_t(state.range(0)));
	gradient_result result;
	for (auto _ : state) {
		GenerateGradient(text.data(), text.size(), RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
		benchmark::DoNotOptimize(result.fragment.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(result.fragment.size()));
}
BENCHMARK(Generate)->Arg(100 * 1000)->Unit(benchmark::kMicrosecond);

void
CopyBytes(benchmark::State& state, const std::string& source)
{
	std::string target(source.size(), '\0');
	for (auto _ : state) {
		memcpy(target.data(), source.data(), source.size());
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// Copies as many bytes as the generator writes for the same text: its fragment.
void
CopyFragmentBytes(benchmark::State& state)
{
	std::string text = SampleText(size_t(state.range(0)));
	gradient_result result;
	GenerateGradient(text.data(), text.size(), RED, BLUE, GRADIENT_SPACE_AS_LINE_FEED, result);
	CopyBytes(state, result.fragment);
}
BENCHMARK(CopyFragmentBytes)->Arg(100 * 1000)->Unit(benchmark::kMicrosecond);

// Copies the text's own bytes, for scale only: the generator writes some 25 bytes for each.
void
CopyTextBytes(benchmark::State& state)
{
	CopyBytes(state, SampleText(size_t(state.range(0))));
}
BENCHMARK(CopyTextBytes)->Arg(100 * 1000)->Unit(benchmark::kMicrosecond);

} // namespace

int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	double againstText = reporter.Ratio("Generate/100000", "CopyTextBytes/100000");
	if (againstText > 0)
		printf("generating 100 KB against copying its 100 KB of text: %.2fx (for scale)\n",
		       againstText);
	// Ten times the text may cost ten times the time, a little more for the caches.
	return reporter.CheckBounds({
	        // Measured in turns, as MeasureInTurns says.
	        {"regenerating 100 KB in the input view against 10 KB", "RegenerateGrowth", nullptr,
	         12},
	        {"generating a fragment against copying its bytes", "Generate/100000",
	         "CopyFragmentBytes/100000", 10},
	        // Two keystrokes against one generation: a keystroke may cost twenty.
	        {"two keystrokes with 100 KB of input against one generation of it",
	         "KeystrokeInView/100000", "Generate/100000", 2 * 20},
	        {"the same with spaces kept as spaces", "KeystrokeInViewSpacesKept/100000",
	         "Generate/100000", 2 * 20},
	        // Measured in turns, as MeasureInTurns says.
	        {"two keystrokes with 100 KB of input against 50 KB", "KeystrokeGrowth", nullptr, 2.4},
	});
}
