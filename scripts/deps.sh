#!/usr/bin/env bash
# Installs the Debian packages the project needs, or says how to when not run as root.
# Sourced by the other scripts: `require_packages NAME...`.

require_packages() {
	local missing=()
	local package
	for package in "$@"; do
		if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
			missing+=("$package")
		fi
	done
	[ ${#missing[@]} -eq 0 ] && return 0

	if [ "$(id -u)" -ne 0 ]; then
		echo "These Debian packages are missing. Install them with:" >&2
		echo "  sudo apt-get install -y ${missing[*]}" >&2
		exit 1
	fi
	echo "Installing: ${missing[*]}"
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -q || exit 1
	apt-get install -y -q --no-install-recommends "${missing[@]}" || exit 1
}

# What each script needs, and no more.
# Building and running the programs (run.sh): compiler, SDL2 and fonts for windows, libpng
# for the test driver that the editor's demonstration plays through, tidy for Trimlet.
QUILLET_BUILD_PACKAGES=(
	build-essential cmake pkg-config
	libsdl2-dev libsdl2-ttf-dev libfreetype-dev libx11-dev libfontconfig-dev fonts-dejavu-core
	libpng-dev
	tidy
)
# The tests (test.sh): GoogleTest, the display tests' X server and tools, the browser test's
# Chromium, clang for the fuzz smoke run and clang-format for the formatting check.
QUILLET_TEST_PACKAGES=(
	"${QUILLET_BUILD_PACKAGES[@]}"
	libgtest-dev
	xvfb xdotool xclip x11-apps x11-utils x11-xserver-utils openbox
	chromium
	clang-14 libclang-rt-14-dev clang-format-14
)
# The fuzz targets (fuzz.sh).
QUILLET_FUZZ_PACKAGES=("${QUILLET_BUILD_PACKAGES[@]}" clang-14 libclang-rt-14-dev)
# The benchmarks (bench.sh); highlight is the HTML ratio's baseline.
QUILLET_BENCH_PACKAGES=("${QUILLET_BUILD_PACKAGES[@]}" libbenchmark-dev highlight)
