#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the sanitizer test build (warnings
# are errors) and runs every test; then the thread tests under ThreadSanitizer and a smoke
# run of the fuzz targets.
#
#   scripts/test.sh                 everything
#   scripts/test.sh -R Message      what those tests need, built and run; no ThreadSanitizer
#                                   or fuzz stage (any further arguments go to ctest)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_TEST_PACKAGES[@]}"

# The tracked C++ files, formatted as .clang-format says (clang-format 14).
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
	if ! git -C "$top" ls-files -z '*.cpp' '*.h' \
		| (cd "$top" && xargs -0 clang-format-14 --dry-run --Werror); then
		echo "test.sh: the files above differ from the project's clang-format style;" \
			"run clang-format-14 -i on them" >&2
		exit 1
	fi
else
	echo "test.sh: not a git checkout, so the formatting is not checked"
fi

build="$top/build-test"
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON -DQUILLET_TESTS=ON \
	-DQUILLET_WERROR=ON

# With a selection, only the test programs it names are built (with what they depend on),
# when an earlier build has listed them; otherwise everything is.
targets=()
if [ $# -gt 0 ]; then
	while read -r program; do
		case "$program" in
		"$build"/*) targets+=("$(basename "$program")") ;;
		*) targets=(); break ;;
		esac
	done < <(ctest --test-dir "$build" -N -V "$@" 2>/dev/null \
		| sed -n 's/^[0-9]*: Test command: \([^ ]*\).*/\1/p' | sort -u)
fi
if [ ${#targets[@]} -gt 0 ]; then
	cmake --build "$build" -j "$jobs" --target "${targets[@]}"
else
	cmake --build "$build" -j "$jobs"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A test that hangs fails after five minutes instead of holding the run; tests that need
# longer say so themselves.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 "$@"

if [ $# -gt 0 ]; then
	echo "test.sh: a selection of tests: the ThreadSanitizer and fuzz stages are skipped"
	exit 0
fi

# The thread tests again under ThreadSanitizer, in a build of their own.
tsan="$top/build-tsan"
cmake -S "$top" -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DQUILLET_TSAN=ON -DQUILLET_TESTS=ON
cmake --build "$tsan" -j "$jobs"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
	ctest --test-dir "$tsan" --output-on-failure -j "$jobs" --timeout 300 -L tsan

# A short, fixed run of every fuzz target over its seed corpus.
"$top/scripts/fuzz.sh" --runs 2000
