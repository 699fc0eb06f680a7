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

# What building and running the project needs.
QUILLET_BUILD_PACKAGES=(
	build-essential cmake pkg-config
	libgtest-dev libgmock-dev libbenchmark-dev
	tidy chromium
	libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpng-dev
	xvfb xdotool xclip x11-apps x11-utils x11-xserver-utils openbox
	dpkg-dev shared-mime-info desktop-file-utils man-db
	clang-14 libclang-rt-14-dev
)
