// What the benchmark programs share: each run's time kept, and size ratios checked against
// bounds at the end, so a program fails when a cost grows faster than it should.
#ifndef _RATIO_REPORTER_H
#define _RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
	// The time of large over that of small; with small null, the ratio large measured
	// itself, alternating its two sides within each iteration, and kept as its counter
	// "ratio".
	struct Bound
	{
		const char* what;
		const char* large;
		const char* small;
		double limit;
	};

	void ReportRuns(const std::vector<Run>& runs) override
	{
		// With repetitions (interleaved, as bench.sh asks) the median of a benchmark's runs
		// stands for it; without, its one run.
		for (const Run& run : runs) {
			auto ratio = run.counters.find("ratio");
			if (run.run_type == Run::RT_Aggregate) {
				if (run.aggregate_name == "median") {
					fMedians[run.run_name.str()] = run.GetAdjustedRealTime();
					if (ratio != run.counters.end())
						fMedianRatios[run.run_name.str()] = ratio->second.value;
				}
			} else {
				fTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
				if (ratio != run.counters.end())
					fRatios[run.benchmark_name()] = ratio->second.value;
			}
		}
		ConsoleReporter::ReportRuns(runs);
	}

	// The time of `large` over that of `small`, or -1 when either did not run.
	double Ratio(const std::string& large, const std::string& small) const
	{
		double largeTime = Time(large);
		double smallTime = Time(small);
		if (largeTime < 0 || smallTime <= 0)
			return -1;
		return largeTime / smallTime;
	}

	// Prints each ratio that could be measured; the exit status: 1 when one exceeds its bound.
	int CheckBounds(const std::vector<Bound>& bounds) const
	{
		int status = 0;
		for (const Bound& bound : bounds) {
			double ratio = bound.small != nullptr ? Ratio(bound.large, bound.small)
			                                      : Measured(bound.large);
			if (ratio < 0)
				continue;
			bool within = ratio <= bound.limit;
			printf("%s: %.2fx (bound %gx) %s\n", bound.what, ratio, bound.limit,
			       within ? "ok" : "TOO SLOW");
			if (!within)
				status = 1;
		}
		return status;
	}

private:
	// The median of the repetitions' values, or the one run's, or -1.
	static double Find(const std::map<std::string, double>& medians,
	                   const std::map<std::string, double>& runs, const std::string& name)
	{
		auto median = medians.find(name);
		if (median != medians.end())
			return median->second;
		auto run = runs.find(name);
		return run != runs.end() ? run->second : -1;
	}
	double Time(const std::string& name) const { return Find(fMedians, fTimes, name); }
	double Measured(const std::string& name) const { return Find(fMedianRatios, fRatios, name); }

	std::map<std::string, double> fTimes;
	std::map<std::string, double> fMedians;
	std::map<std::string, double> fRatios;
	std::map<std::string, double> fMedianRatios;
};

// Runs large and small in turns for each iteration, each timed on its own, and keeps the ratio
// of their times as the counter "ratio" that a Bound with no small reads (its median over the
// repetitions). The two sides meet the machine as it is at that moment, so that a busy stretch
// falls on both alike: timed apart, a few busy seconds on one side's repetitions move their
// ratio more than the work does. Each goes first in every other iteration, so that neither
// always finds the caches as the other left them. A side that answers a double has timed the
// part of its work that counts itself (in seconds), leaving out what it does to start over.
template <typename Large, typename Small>
void
MeasureInTurns(benchmark::State& state, Large&& large, Small&& small)
{
	auto timed = [](auto& work) {
		if constexpr (std::is_same_v<decltype(work()), double>)
			return work();
		else {
			auto start = std::chrono::steady_clock::now();
			work();
			return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		}
	};
	double largeTime = 0;
	double smallTime = 0;
	bool largeFirst = true;
	for (auto _ : state) {
		if (largeFirst)
			largeTime += timed(large);
		smallTime += timed(small);
		if (!largeFirst)
			largeTime += timed(large);
		largeFirst = !largeFirst;
	}
	state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
}

#endif // _RATIO_REPORTER_H
