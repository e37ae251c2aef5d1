#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The versions Debian gives this package, read from a changelog by the
# build (packaging/version.cmake) and by the scripts (project_version) alike:
# the upstream version, epoch and revision aside, with whatever suffix it
# has, and its X.Y.Z; a version without X.Y.Z stops the build.
set -euo pipefail
cd "$(dirname "$0")/../.."
tree=$PWD
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/debian"
failures=0 passes=0

# changelog VERSION: a changelog whose latest entry is VERSION.
changelog() {
    printf '%s\n' "tombelo ($1) unstable; urgency=medium" "" "  * A change." "" \
        " -- Somebody <somebody@example.org>  Sat, 02 Jan 2027 10:00:00 +0000" "" \
        "tombelo (1.0.0) unstable; urgency=medium" "" "  * First release." "" \
        " -- Tombelo developers <entwickler@tombelo.de>  Tue, 15 Dec 2026 09:00:00 +0000" \
        >"$scratch/debian/changelog"
}

# read_as VERSION UPSTREAM NUMBERS
read_as() {
    local version=$1 upstream=$2 numbers=$3 build script
    changelog "$version"
    build=$(cmake -DCHANGELOG="$scratch/debian/changelog" -P "$tree/packaging/version.cmake" 2>&1) || true
    # shellcheck source=tools/setup.sh
    script=$(cd "$scratch" && . "$tree/tools/setup.sh" && project_version)
    if [ "$build" != "$upstream $numbers 2027-01-02" ] || [ "$script" != "$upstream" ]; then
        echo "FAIL: $version: the build read \"$build\", the scripts \"$script\";" \
            "expected \"$upstream $numbers 2027-01-02\" and \"$upstream\""
        failures=$((failures + 1))
    else
        echo "PASS: $version: $upstream ($numbers)"
        passes=$((passes + 1))
    fi
}

# refused VERSION
refused() {
    changelog "$1"
    if cmake -DCHANGELOG="$scratch/debian/changelog" -P "$tree/packaging/version.cmake" >/dev/null 2>&1; then
        echo "FAIL: $1: the build took it, though it begins with no X.Y.Z"
        failures=$((failures + 1))
    else
        echo "PASS: $1: refused"
        passes=$((passes + 1))
    fi
}

read_as 1.0.0 1.0.0 1.0.0
read_as 1.0.0+nmu1 1.0.0+nmu1 1.0.0
read_as 1.0.0+deb13u1 1.0.0+deb13u1 1.0.0
read_as 1.0.0~bpo12+1 1.0.0~bpo12+1 1.0.0
read_as 1.1.0~rc1 1.1.0~rc1 1.1.0
read_as 10.20.30 10.20.30 10.20.30
# A revision and an epoch, should the package ever stop being native.
read_as 1.0.0-2 1.0.0 1.0.0
read_as 1:2.0.0+dfsg-1~bpo12+1 2.0.0+dfsg 2.0.0
refused 1.0
refused v1.0.0

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
