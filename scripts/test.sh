#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test; then the
# thread tests under ThreadSanitizer and a smoke run of the fuzz targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_BUILD_PACKAGES[@]}"

build="$top/build-test"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON -DQUILLET_TESTS=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A test that hangs fails after five minutes instead of holding the run; tests that need
# longer say so themselves.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 "$@"

# The thread tests again under ThreadSanitizer, in a build of their own.
tsan="$top/build-tsan"
cmake -S "$top" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DQUILLET_TSAN=ON -DQUILLET_TESTS=ON
cmake --build "$tsan" -j "$jobs"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
	ctest --test-dir "$tsan" --output-on-failure -j "$jobs" --timeout 300 -L tsan

# A short, fixed run of every fuzz target over its seed corpus.
"$top/scripts/fuzz.sh" --runs 2000
