// How text view costs grow with the text: restyling every byte one call at a time should
// grow linearly, and a keystroke in a long document should cost what it costs in a short
// one. The program prints the ratios and fails when they exceed their bounds.
#include <interface/TextView.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::string
SampleText(int32 length)
{
	static const char kLine[] = "int main(void) { return colour + 42; } // a comment\n";
	std::string text;
	while ((int32)text.size() < length)
		text += kLine;
	text.resize(length);
	return text;
}

// The way a gradient or a colourer walks a text: each byte its own call, its own colour.
void
RestyleEachByte(benchmark::State& state)
{
	int32 length = (int32)state.range(0);
	BTextView view(BRect(0, 0, 399, 299), "bench", BRect(0, 0, 399, 299), B_FOLLOW_ALL, 0);
	view.SetStylable(true);
	view.SetWordWrap(false);
	std::string text = SampleText(length);
	view.SetText(text.c_str());
	BFont font(be_plain_font);
	font.SetSize(34);
	int32 pass = 0;
	for (auto _ : state) {
		for (int32 offset = 0; offset < length; offset++) {
			rgb_color color = make_color((offset + pass) & 0xFF, (offset >> 8) & 0xFF, pass, 0);
			view.SetFontAndColor(offset, offset + 1, &font, B_FONT_SIZE, &color);
		}
		// The layout catches up once, as a redraw would make it.
		benchmark::DoNotOptimize(view.CountLines());
		pass++;
	}
}
BENCHMARK(RestyleEachByte)->Arg(10 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

// One byte typed in the middle of a coloured document and deleted again, each followed by
// what a redraw asks of the layout: the caret's line and point.
void
TypeInTheMiddle(benchmark::State& state)
{
	int32 length = (int32)state.range(0);
	BTextView view(BRect(0, 0, 399, 299), "bench", BRect(0, 0, 399, 299), B_FOLLOW_ALL, 0);
	view.SetStylable(true);
	view.SetWordWrap(false);
	std::string text = SampleText(length);
	view.SetText(text.c_str());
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

// Keeps each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		for (const Run& run : runs)
			fTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
		ConsoleReporter::ReportRuns(runs);
	}
	double Ratio(const std::string& large, const std::string& small) const
	{
		auto largeTime = fTimes.find(large);
		auto smallTime = fTimes.find(small);
		if (largeTime == fTimes.end() || smallTime == fTimes.end() || smallTime->second <= 0)
			return -1;
		return largeTime->second / smallTime->second;
	}

private:
	std::map<std::string, double> fTimes;
};

} // namespace

int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	struct Bound
	{
		const char* what;
		const char* large;
		const char* small;
		double limit;
	} bounds[] = {
	        {"restyling 100 KB byte by byte against 10 KB", "RestyleEachByte/102400",
	         "RestyleEachByte/10240", 12},
	        {"a keystroke in 5 MB against one in 5 KB", "TypeInTheMiddle/5242880",
	         "TypeInTheMiddle/5120", 3},
	};
	int status = 0;
	for (const Bound& bound : bounds) {
		double ratio = reporter.Ratio(bound.large, bound.small);
		if (ratio < 0)
			continue;
		bool within = ratio <= bound.limit;
		printf("%s: %.2fx (bound %.0fx) %s\n", bound.what, ratio, bound.limit,
		       within ? "ok" : "TOO SLOW");
		if (!within)
			status = 1;
	}
	return status;
}
