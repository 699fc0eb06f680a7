#!/usr/bin/env bash
# Builds the Release build with the benchmarks, runs every benchmark program, then the host's
# whole-process ratios against wc -w and highlight.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_BENCH_PACKAGES[@]}"

build="$top/build-bench"
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_BENCHMARKS=ON -DQUILLET_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

if [ -d "$build/bench" ]; then
	find "$build/bench" -path '*/CMakeFiles' -prune -o -type f -executable -print | sort \
		| while read -r program; do
			echo "== $(basename "$program")"
			# A bound not met is reported and the other programs still run.
			case $(basename "$program") in
			lexitint_stress)
				# A long editing session, not a Google Benchmark program: a size that
				# takes seconds (each edit of its own copy of the document moves it).
				"$program" --megabytes 10 --edits 20000 \
					|| echo "== $(basename "$program"): it FAILED"
				;;
			*)
				# Medians of repetitions run in random turns, so that a busy moment of
				# the machine falls on every benchmark of a ratio alike.
				"$program" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
					--benchmark_enable_random_interleaving=true \
					--benchmark_report_aggregates_only=true \
					|| echo "== $(basename "$program"): a bound is NOT MET"
				;;
			esac
		done
fi

echo "== host ratios"
"$top/bench/host/host_ratios.sh" "$build"
