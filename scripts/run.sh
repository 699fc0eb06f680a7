#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the project's main job.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_BUILD_PACKAGES[@]}"

build="$top/build"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

"$build/kit/demo/kitdemo"

# The host: its language modules, then a document coloured as the editor shows it (a sample
# of ours unless arguments name another, for example: scripts/run.sh --format html FILE).
[ $# -gt 0 ] || set -- "$top/host/samples/hello.c"
"$build/quillet/quillet" languages
"$build/quillet/quillet" color --format ansi "$@"
echo
