#!/usr/bin/env bash
# The build that users make (Release, no sanitizers: the C++ runtime linked into the kit and
# the images), which the sanitizer builds of the other tests are not. It is built in a folder
# of its own inside this build; then its fault tests run (an allocation that fails inside an
# add-on under a real memory limit among them), its installed copy is checked as the install
# test checks this build's, and its programs write to one stream in the order this build's do.
#
#   ReleaseBuildTest.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER SCRIPTED_USER TEST_DRIVER
#
# SCRIPTED_USER and TEST_DRIVER are this build's; the Release build's own lie at the same
# places in its folder. Exit status 0 when every check passed, 1 when one failed.
set -u
outer=$1
source=$2
cCompiler=$3
cxxCompiler=$4
scriptedUser=$5
testDriver=$6
build=$outer/release-build

# Incremental: a second run builds only what changed.
log=$build.log
if ! cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=ON \
	-DQUILLET_SANITIZE=OFF -DQUILLET_TSAN=OFF -DQUILLET_FUZZ=OFF -DQUILLET_BENCHMARKS=OFF \
	-DCMAKE_C_COMPILER="$cCompiler" -DCMAKE_CXX_COMPILER="$cxxCompiler" >"$log" 2>&1 ||
	! cmake --build "$build" -j "${QUILLET_JOBS:-4}" --target quillet Lexitint Trimlet Huewave \
		kit kit-display manual_pages reliability_tests scripted_user kit_testing >>"$log" 2>&1; then
	echo "FAILED: the Release build (its log follows)"
	tail -n 60 "$log"
	exit 1
fi
failures=0

# The fault tests, as ctest runs them in this build; the memory limit test runs only here.
env -u ASAN_OPTIONS -u UBSAN_OPTIONS -u LSAN_OPTIONS \
	"$build/tests/reliability/reliability_tests" --gtest_filter='-HuewaveStress*:PreviewFaultChild.*' \
	>"$build/reliability.log" 2>&1
status=$?
if [ "$status" -eq 0 ] && grep -q '^\[       OK \] MemoryLimitTest' "$build/reliability.log"; then
	echo "ok: the Release build's fault tests, the memory limit among them"
else
	echo "FAILED: the Release build's fault tests (status $status)"
	grep -E '^\[  FAILED|^\[  SKIPPED|Failure|error' "$build/reliability.log" | head -n 40
	failures=$((failures + 1))
fi

# The installed copy, add-ons and windows included; 77 (no namespace to hide the trees in)
# is passed on only when nothing else failed.
bash "$source/tests/install/InstallTest.sh" prefix "$build" "$source" \
	"$build${scriptedUser#"$outer"}" "$build${testDriver#"$outer"}" >"$build/install.log" 2>&1
installStatus=$?
if [ "$installStatus" -eq 0 ]; then
	echo "ok: the Release build installs and every installed check passes"
elif [ "$installStatus" -eq 77 ]; then
	cat "$build/install.log"
else
	echo "FAILED: the Release build's installed copy"
	grep -A3 '^FAILED' "$build/install.log" | head -n 60
	failures=$((failures + 1))
fi

# The host's own output and the add-ons' console lines on one stream, in the same order as
# this build writes them. Only the stopwatch's figure may differ.
work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-release-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings" "$work/runtime"
chmod 700 "$work/runtime"
printf 'int main(void)\n{\n\treturn 0; // done\n}\n' >"$work/x.c"
printf '<html><head><title>t</title></head><body><p>one<p>two</body></html>\n' >"$work/page.html"
both() {
	local name=$1
	shift
	local tree
	local -a outputs=()
	for tree in "$outer" "$build"; do
		outputs+=("$(cd "$work" && XDG_CONFIG_HOME=$work/settings XDG_RUNTIME_DIR=$work/runtime \
			KIT_DISPLAY=headless "$tree/quillet/quillet" "$@" 2>&1 | sed -E 's/[0-9]+ usecs/N usecs/'
			echo "status ${PIPESTATUS[0]}")")
	done
	if [ -n "${outputs[0]}" ] && [ "${outputs[0]}" = "${outputs[1]}" ]; then
		echo "ok: $name"
	else
		echo "FAILED: $name"
		echo "  this build wrote:"
		echo "${outputs[0]}" | cat -A | head -n 20
		echo "  the Release build wrote:"
		echo "${outputs[1]}" | cat -A | head -n 20
		failures=$((failures + 1))
	fi
}
both "color --verbose: the colours and the module's lines on one stream" color --verbose x.c
both "tool: Trimlet's page and tidy's report on one stream" tool --stdout Trimlet page.html
both "a failing subcommand: its error on the stream of its output" ranges --count missing.c

if [ "$failures" -eq 0 ] && [ "$installStatus" -eq 77 ]; then
	exit 77
fi
[ "$failures" -eq 0 ]
