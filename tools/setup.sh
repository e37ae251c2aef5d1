# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by build.sh and the scripts it calls: what each command installs,
# and how, and which Debian this is.

# control_packages FILE FIELD...: the packages that the paragraphs of the
# deb822 FILE (debian/control, debian/tests/control) list under each FIELD:
# of alternatives the first, without versions, architectures, qualifiers or
# build profiles; the package itself, debhelper and substitutions left out.
control_packages() {
    local file=$1
    shift
    for field; do
        awk -v field="$field:" 'index($0, field) == 1 {f = 1; print substr($0, length(field) + 1); next}
            /^[^ \t]/ || /^$/ {f = 0} f' "$file"
    done | tr '\n' ' ' | tr ',' '\n' | sed -E 's/\|.*//; s/\([^)]*\)|\[[^]]*\]|<[^>]*>|:[a-z]+//g' |
        tr -d ' \t' | grep -vE '^$|^tombelo$|^debhelper-compat$|^\$\{|^@' | sort -u
}

# What building and starting the game needs: Debian's implied build-essential,
# the package's build dependencies and what the game needs and recommends at
# run time.
# shellcheck disable=SC2034 # read by the scripts that source this
mapfile -t BUILD_PACKAGES < <(echo build-essential
    control_packages "${BASH_SOURCE%/*}/../debian/control" Build-Depends Depends Recommends)
# What the tests need beside that: the desktop parts the autopkgtests start.
# shellcheck disable=SC2034
mapfile -t TEST_PACKAGES < <(control_packages "${BASH_SOURCE%/*}/../debian/tests/control" Depends)

# shellcheck source=tools/common.sh
. "${BASH_SOURCE%/*}/common.sh"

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

# The game's version: the upstream version of debian/changelog's latest
# entry, [EPOCH:]UPSTREAM[-REVISION] as Debian reads it (packaging/version.cmake
# reads it so for the build).
project_version() {
    sed -n '1s/^tombelo (\([^) ]*\)).*/\1/p' debian/changelog | sed -E 's/^[0-9]+://; s/-[^-]*$//'
}

# The version the package is built at, from debian/changelog.
package_version() {
    dpkg-parsechangelog -l debian/changelog -S Version
}

# TOMBELO_CACHE: where Qt builds are kept, on this machine and in the roots.
tombelo_cache() {
    echo "${TOMBELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tombelo}"
}

# The tree as it is, without builds or history, as a tar stream; tar's
# OPTIONS before it.
source_tar() {
    tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./.cache "$@" -cf - .
}

# The Debian release this machine runs, as the archive names it.
this_release() {
    if grep -q sid /etc/debian_version; then
        echo unstable
    else
        (. /etc/os-release && echo "$VERSION_CODENAME")
    fi
}

# The archive this machine's apt installs its release from, as its sources
# name it (deb822 .sources or one-line .list): the roots and Qt's source
# come from where the machine's own packages come from.
machine_mirror() {
    local release suites
    release=$(this_release)
    suites=" $release "
    [ "$release" != unstable ] || suites=" unstable sid "
    {
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -e "$file" ] || continue
            # One line per paragraph: its types, its URIs | its suites.
            awk 'BEGIN {RS = ""; FS = "\n"} {
                    types = ""; uris = ""; suites = ""; enabled = 1
                    for (i = 1; i <= NF; i++) {
                        if ($i ~ /^Types:/) types = substr($i, 7)
                        else if ($i ~ /^URIs:/) uris = substr($i, 6)
                        else if ($i ~ /^Suites:/) suites = substr($i, 8)
                        else if ($i ~ /^Enabled: *no/) enabled = 0
                    }
                    if (enabled && (" " types " ") ~ / deb /) print uris " | " suites
                }' "$file"
        done
        for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -e "$file" ] || continue
            sed -nE 's/^deb +(\[[^]]*\] +)?([^ ]+) +([^ ]+).*/\2 | \3/p' "$file"
        done
    } | while IFS='|' read -r uris listed; do
        for suite in $listed; do
            if [[ $suites == *" $suite "* ]]; then
                read -r uri _ <<<"$uris"
                echo "${uri%/}"
                break
            fi
        done
    done | head -n 1
}

# shellcheck disable=SC2034
MIRROR=${TOMBELO_MIRROR:-$(machine_mirror)}

# Fails where no archive is known: the roots and Qt's source need one.
need_mirror() {
    [ -n "$MIRROR" ] || {
        echo "no Debian archive found in this machine's apt sources for $(this_release);" \
            "set TOMBELO_MIRROR to one" >&2
        exit 1
    }
}
