#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the project's main job.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/deps.sh"
require_packages "${QUILLET_BUILD_PACKAGES[@]}"

build="$top/build"
jobs=${QUILLET_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

"$build/kit/demo/kitdemo"

# The host: its language modules, then a document coloured as the editor shows it (a sample
# of ours unless arguments name another, for example: scripts/run.sh --format html FILE).
# The demonstration's settings go to a folder of its own, not the user's, so that it shows
# what a new user sees: the colours shipped with each language.
[ $# -gt 0 ] || set -- "$top/host/samples/hello.c"
quillet="$build/quillet/quillet"
settings=$(mktemp -d "${TMPDIR:-/tmp}/quillet-run-XXXXXX")
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings"
"$quillet" languages
"$quillet" color --format ansi "$@"
echo

# The editor on a copy of a sample page, with Lexitint, Trimlet and Huewave in place: on the
# screen when there is one, else a short scripted session through its input that prints
# each step.
cp "$top/host/samples/page.html" "$settings/page.html"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${KIT_DISPLAY:-}" != headless ]; then
	"$quillet" edit "$settings/page.html"
else
	KIT_DISPLAY=headless "$build/host/demo/quillet-demonstration" \
		--languages "$build/quillet/Languages" --tools "$build/quillet/Tools" "$settings/page.html"
fi
