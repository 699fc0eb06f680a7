#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan in build-fuzz/ and runs each one.
#
#   scripts/fuzz.sh                      every target for 60 seconds
#   scripts/fuzz.sh --seconds 3600 colorer_fuzzer
#   scripts/fuzz.sh --runs 2000          a fixed number of runs each (the test command's smoke run)
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/ and keeps what it finds in
# build-fuzz/corpus/<target>/, so later runs go on from there; a crash is saved as
# build-fuzz/artifacts/<target>/crash-... and ends the script with a failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_FUZZ_PACKAGES[@]}"

limit=(-max_total_time=60)
targets=()
while [ $# -gt 0 ]; do
	case "$1" in
	--seconds) limit=(-max_total_time="$2"); shift 2 ;;
	--runs) limit=(-runs="$2"); shift 2 ;;
	-h | --help) sed -n '2,10p' "$0"; exit 0 ;;
	-*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
	*) targets+=("$1"); shift ;;
	esac
done

build="$top/build-fuzz"
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DQUILLET_FUZZ=ON -DQUILLET_SANITIZE=ON -DQUILLET_TESTS=OFF
cmake --build "$build" -j "$jobs" --target fuzz_targets

if [ ${#targets[@]} -eq 0 ]; then
	mapfile -t targets < "$build/fuzz/targets.txt"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
	[ -n "$target" ] || continue
	corpus="$build/corpus/$target"
	artifacts="$build/artifacts/$target"
	mkdir -p "$corpus" "$artifacts"
	# Standard output is closed: the modules print a line per re-parse there.
	options=("${limit[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 -close_fd_mask=1)
	[ -f "$top/fuzz/$target.dict" ] && options+=(-dict="$top/fuzz/$target.dict")
	echo "== $target ${limit[*]}"
	"$build/fuzz/$target" "${options[@]}" "$corpus" "$top/fuzz/corpus/$target" \
		> "$build/$target.log" 2>&1 || {
		tail -n 60 "$build/$target.log" >&2
		echo "fuzz.sh: $target failed; its log is $build/$target.log" >&2
		exit 1
	}
	grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$build/$target.log" || true
done
