// What the benchmark programs share: each run's time kept, and size ratios checked against
// bounds at the end, so a program fails when a cost grows faster than it should.
#ifndef _RATIO_REPORTER_H
#define _RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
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
			if (run.run_type == Run::RT_Aggregate) {
				if (run.aggregate_name == "median")
					fMedians[run.run_name.str()] = run.GetAdjustedRealTime();
			} else
				fTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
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
			double ratio = Ratio(bound.large, bound.small);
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
	double Time(const std::string& name) const
	{
		auto median = fMedians.find(name);
		if (median != fMedians.end())
			return median->second;
		auto time = fTimes.find(name);
		return time != fTimes.end() ? time->second : -1;
	}

	std::map<std::string, double> fTimes;
	std::map<std::string, double> fMedians;
};

#endif // _RATIO_REPORTER_H
