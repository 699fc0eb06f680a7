// How BList appends grow with the list when the caller's block size is small: the cost per
// item should stay flat from a hundred thousand items to millions, and stay close to a
// std::vector's. The program prints the ratios and fails when they exceed their bounds.
#include <support/List.h>

#include "../support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A range list grows this way: one append per range, block size 20.
void
AppendItems(int64 count)
{
	BList list(20);
	for (int64 i = 0; i < count; i++)
		list.AddItem((void*)(intptr_t)(i + 1));
	benchmark::DoNotOptimize(list.Items());
}

void
AppendWithBlockSize20(benchmark::State& state)
{
	int64 count = state.range(0);
	for (auto _ : state)
		AppendItems(count);
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendWithBlockSize20)->Arg(100000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// The appends of AppendWithBlockSize20 for 4 M items and for 100 K, in turns.
void
AppendGrowth(benchmark::State& state)
{
	MeasureInTurns(
	        state, [] { AppendItems(4000000); }, [] { AppendItems(100000); });
	state.SetLabel("4 M appends, 100 K appends");
}
BENCHMARK(AppendGrowth)->Unit(benchmark::kMillisecond);

// The baseline: the standard library's growable array doing the same appends.
void
AppendToVector(benchmark::State& state)
{
	int64 count = state.range(0);
	for (auto _ : state) {
		std::vector<void*> list;
		for (int64 i = 0; i < count; i++)
			list.push_back((void*)(intptr_t)(i + 1));
		benchmark::DoNotOptimize(list.data());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendToVector)->Arg(4000000)->Unit(benchmark::kMillisecond);

} // namespace

int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	// 40 times the items may cost 40 times the time; twice that leaves room for the caches.
	return reporter.CheckBounds({
	        // Measured in turns, as MeasureInTurns says.
	        {"4 M appends against 100 K (40x the items)", "AppendGrowth", nullptr, 80},
	        {"4 M appends to a BList against a std::vector", "AppendWithBlockSize20/4000000",
	         "AppendToVector/4000000", 3},
	});
}
