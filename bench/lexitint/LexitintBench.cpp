// The colorer's costs, each against a baseline in the same run: one keystroke in a 10 MiB
// document against a 10 KiB one, a whole re-parse of a 1 MiB single-line text against the
// 10 MiB many-line one per byte, a whole re-parse shared out among threads against one
// thread's, and the memory a pending range takes.
#include "../support/RatioReporter.h"
#include "Lexitint.h"
#include "ModuleState.h"

#include <addon/LanguageAddOn.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The image the host would load: the build's, or another given with --image=PATH (an
// earlier build's, to compare with).
std::string sImagePath = LEXITINT_IMAGE_PATH;
instantiate_language_func sInstantiate = nullptr;
std::string sLarge;   // 10 MiB of C headers
std::string sSmall;   // their first 10 KiB, cut at a line's end
std::string sOneLine; // 1 MiB of them with every line feed made a space

std::string
read_file(const fs::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	std::stringstream content;
	content << stream.rdbuf();
	return content.str();
}

// Loads a private copy of the image as the module "Bench", beside the corpus's word file,
// with a settings folder of its own.
bool
load_image(const fs::path& folder)
{
	fs::create_directories(folder / "Languages" / "Wordfiles");
	fs::create_directories(folder / "settings");
	fs::copy_file(sImagePath, folder / "Languages" / "Lexitint-Lang-Bench");
	fs::copy_file(fs::path(LEXITINT_CORPUS) / "WordFileBench",
	              folder / "Languages" / "Wordfiles" / "WordFileBench");
	setenv("XDG_CONFIG_HOME", (folder / "settings").c_str(), 1);

	std::string image = (folder / "Languages" / "Lexitint-Lang-Bench").string();
	void* handle = dlopen(image.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (handle == nullptr) {
		fprintf(stderr, "%s\n", dlerror());
		return false;
	}
	auto initModule = reinterpret_cast<init_module_func>(dlsym(handle, INIT_MODULE_SYMBOL));
	sInstantiate =
	        reinterpret_cast<instantiate_language_func>(dlsym(handle, INSTANTIATE_LANGUAGE_SYMBOL));
	if (initModule == nullptr || sInstantiate == nullptr)
		return false;
	initModule(BString(image.c_str()));
	// The same module state for the colorer's class built into this program, whose sharing
	// out can be chosen.
	addonPath = (folder / "Languages" / "").c_str();
	WordFileName = "WordFileBench";
	return true;
}

int64_t
drain(SyntaxColorer* colorer)
{
	int start, end;
	rgb_color color;
	int64_t count = 0;
	colorer->InitColorGet();
	while (colorer->GetColorRange(start, end, color))
		count++;
	return count;
}

// The re-parse reports its time on standard output; the benchmark's own table goes there
// too, so the colorer's lines are sent away while it runs.
class QuietStdout
{
public:
	QuietStdout()
	{
		fflush(stdout);
		fSaved = dup(STDOUT_FILENO);
		FILE* null = fopen("/dev/null", "w");
		dup2(fileno(null), STDOUT_FILENO);
		fclose(null);
	}
	~QuietStdout()
	{
		fflush(stdout);
		dup2(fSaved, STDOUT_FILENO);
		close(fSaved);
	}

private:
	int fSaved;
};

// A keystroke: the host re-colours around the edit and walks what was added. The document
// was parsed and walked once before, so the walk must not pass over those ranges again.
void
keystroke(benchmark::State& state, const std::string& text)
{
	std::unique_ptr<SyntaxColorer> colorer(sInstantiate());
	{
		QuietStdout quiet;
		colorer->ReparseAll(text.c_str());
	}
	drain(colorer.get());
	size_t position = text.size() / 2;
	for (auto _ : state) {
		colorer->TextInserted(int(position), 1, text.c_str());
		benchmark::DoNotOptimize(drain(colorer.get()));
		position = position + 7919 < text.size() ? position + 7919 : text.size() / 3;
	}
}

void
BM_Keystroke_10KiB(benchmark::State& state)
{
	keystroke(state, sSmall);
}

void
BM_Keystroke_10MiB(benchmark::State& state)
{
	keystroke(state, sLarge);
}

// A whole re-parse and the walk of everything it added, over 10 MiB of text either way.
void
reparse(benchmark::State& state, const std::string& text, int repeats)
{
	std::unique_ptr<SyntaxColorer> colorer(sInstantiate());
	int64_t ranges = 0;
	for (auto _ : state) {
		QuietStdout quiet;
		for (int repeat = 0; repeat < repeats; repeat++) {
			colorer->ReparseAll(text.c_str());
			ranges += drain(colorer.get());
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()) * repeats);
	state.counters["ranges"] = double(ranges) / double(state.iterations());
}

void
BM_Reparse_10MiB_ManyLines(benchmark::State& state)
{
	reparse(state, sLarge, 1);
}

void
BM_Reparse_1MiB_OneLine_Ten_Times(benchmark::State& state)
{
	reparse(state, sOneLine, 10);
}

// The re-parse alone (no walk) of a text, on the calling thread only or shared out as the
// host's colorer shares it; the ranges are walked outside the timing.
const StepSplitter::Policy ONE_THREAD = {INT32_MAX, 1, 1};

void
BM_ReparseOnly(benchmark::State& state, const std::string* text, const StepSplitter::Policy* policy)
{
	Lexitint colorer;
	if (policy != nullptr)
		colorer.SetSplitPolicy(*policy);
	for (auto _ : state) {
		{
			QuietStdout quiet;
			colorer.ReparseAll(text->c_str());
		}
		state.PauseTiming();
		drain(&colorer);
		state.ResumeTiming();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
	state.counters["chunks"] = colorer.LastSplit().chunks;
}

// The bounds on re-parsing read these: the two sides of each ratio run in turns within every
// iteration, so that a busy stretch of the machine falls on both alike (see MeasureInTurns).

// Ten re-parses of the 1 MiB line against one of the 10 MiB of lines, each walked, through the
// loaded image as the host uses it.
void
BM_ReparsePerByteInTurns(benchmark::State& state)
{
	std::unique_ptr<SyntaxColorer> colorer(sInstantiate());
	QuietStdout quiet;
	MeasureInTurns(
	        state,
	        [&] {
		        for (int repeat = 0; repeat < 10; repeat++) {
			        colorer->ReparseAll(sOneLine.c_str());
			        drain(colorer.get());
		        }
	        },
	        [&] {
		        colorer->ReparseAll(sLarge.c_str());
		        drain(colorer.get());
	        });
	state.SetLabel("ten re-parses of the single line, one of the lines");
}

// The re-parse alone of 10 MiB shared out against one on the calling thread; each walk of
// what it added lies outside the timing.
void
BM_ReparseSharedInTurns(benchmark::State& state)
{
	Lexitint shared;
	Lexitint alone;
	alone.SetSplitPolicy(ONE_THREAD);
	auto reparse = [](Lexitint& colorer) {
		auto start = std::chrono::steady_clock::now();
		{
			QuietStdout quiet;
			colorer.ReparseAll(sLarge.c_str());
		}
		double seconds =
		        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		drain(&colorer);
		return seconds;
	};
	MeasureInTurns(
	        state, [&] { return reparse(shared); }, [&] { return reparse(alone); });
	state.counters["chunks"] = shared.LastSplit().chunks;
}

double sBytesPerRange = -1;

// Memory held for pending ranges: what the heap grows by while a re-parse of 10 MiB adds
// its ranges, per range; and what is left once they are walked.
void
BM_PendingRangeMemory(benchmark::State& state)
{
	for (auto _ : state) {
		std::unique_ptr<SyntaxColorer> colorer(sInstantiate());
		size_t before = mallinfo2().uordblks;
		{
			QuietStdout quiet;
			colorer->ReparseAll(sLarge.c_str());
		}
		size_t pending = mallinfo2().uordblks - before;
		int64_t count = drain(colorer.get());
		size_t after = mallinfo2().uordblks - before;
		sBytesPerRange = double(pending) / double(count);
		state.counters["ranges"] = double(count);
		state.counters["bytes_per_pending_range"] = sBytesPerRange;
		state.counters["bytes_kept_after_walk"] = double(after);
	}
}

BENCHMARK(BM_Keystroke_10KiB);
BENCHMARK(BM_Keystroke_10MiB);
BENCHMARK(BM_Reparse_10MiB_ManyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reparse_1MiB_OneLine_Ten_Times)->Unit(benchmark::kMillisecond);
// The host's colorer keeps the default policy (nullptr).
BENCHMARK_CAPTURE(BM_ReparseOnly, 10MiB_OneThread, &sLarge, &ONE_THREAD)
        ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReparseOnly, 10MiB_Shared, &sLarge, nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReparseOnly, 1MiB_OneLine_OneThread, &sOneLine, &ONE_THREAD)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReparseOnly, 1MiB_OneLine_Shared, &sOneLine, nullptr)
        ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReparsePerByteInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReparseSharedInTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PendingRangeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int
main(int argc, char** argv)
{
	const std::string imageOption = "--image=";
	for (int index = 1; index < argc; index++) {
		if (std::string(argv[index]).rfind(imageOption, 0) == 0) {
			sImagePath = argv[index] + imageOption.size();
			for (int rest = index; rest + 1 < argc; rest++)
				argv[rest] = argv[rest + 1];
			argc--;
			break;
		}
	}
	fs::path corpus(LEXITINT_CORPUS);
	sLarge = read_file(corpus / "corpus.c");
	sOneLine = read_file(corpus / "oneline.c");
	size_t cut = sLarge.rfind('\n', 10 * 1024);
	sSmall = sLarge.substr(0, cut == std::string::npos ? 10 * 1024 : cut + 1);
	if (sLarge.empty() || sOneLine.empty()) {
		fprintf(stderr, "no corpus in %s\n", corpus.c_str());
		return 1;
	}

	char pattern[] = "/tmp/lexitint-bench-XXXXXX";
	const char* folder = mkdtemp(pattern);
	if (folder == nullptr || !load_image(folder))
		return 1;

	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();
	fs::remove_all(folder);

	std::vector<RatioReporter::Bound> bounds = {
	        {"keystroke, 10 MiB against 10 KiB", "BM_Keystroke_10MiB", "BM_Keystroke_10KiB", 3},
	        // Both measured in turns, as MeasureInTurns says.
	        {"re-parse per byte, 1 MiB single line against 10 MiB of lines",
	         "BM_ReparsePerByteInTurns", nullptr, 1.5},
	};
	// Shared out over four processors or more, a re-parse takes at most half the time.
	if (std::thread::hardware_concurrency() >= 4) {
		bounds.push_back({"re-parse of 10 MiB, shared out against one thread",
		                  "BM_ReparseSharedInTurns", nullptr, 0.5});
	}
	int status = reporter.CheckBounds(bounds);
	if (sBytesPerRange >= 0) {
		bool within = sBytesPerRange <= 4;
		printf("memory per pending range: %.1f bytes (bound 4) %s\n", sBytesPerRange,
		       within ? "ok" : "TOO LARGE");
		if (!within)
			status = 1;
	}
	return status;
}
