# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by build.sh and the scripts it calls: what each command installs,
# and how, and which Debian this is.

# shellcheck disable=SC2034 # read by the scripts that source this
BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation qt6-translations-l10n)
# shellcheck disable=SC2034
TEST_PACKAGES=(xvfb dbus-daemon at-spi2-core libglib2.0-bin openbox wmctrl x11-utils
    x11-xserver-utils imagemagick util-linux qt6ct weston qt6-wayland wayland-utils
    orca speech-dispatcher bsdutils)

# at_exit COMMAND: COMMAND is run when the script exits, after the clean-ups
# added later (the last first); one EXIT trap holds them all.
AT_EXIT=()
at_exit() {
    AT_EXIT=("$1" "${AT_EXIT[@]}")
    trap 'for command in "${AT_EXIT[@]}"; do eval "$command"; done' EXIT
}

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are not installed yet. Two of our commands that
# run side by side (CI builds Qt for Windows beside the other stages) install
# one after the other: apt-get would fail on the other's lock.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        (
            flock 9
            as_root apt-get update -q
            as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
                --no-install-recommends "${missing[@]}"
        ) 9>"${TMPDIR:-/tmp}/tombelo-apt.lock"
    fi
}

# The game's version: the latest entry's of debian/changelog.
project_version() {
    sed -n '1s/^tombelo (\([0-9.]*\)).*/\1/p' debian/changelog
}

# TOMBELO_CACHE: where Qt builds are kept, on this machine and in the roots.
tombelo_cache() {
    echo "${TOMBELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tombelo}"
}

# The tree as it is, without builds or history, as a tar stream.
source_tar() {
    tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./.cache -cf - .
}

# shellcheck disable=SC2034
MIRROR=${TOMBELO_MIRROR:-http://deb.debian.org/debian}

# The Debian release this machine runs, as the archive names it.
this_release() {
    if grep -q sid /etc/debian_version; then
        echo unstable
    else
        (. /etc/os-release && echo "$VERSION_CODENAME")
    fi
}
