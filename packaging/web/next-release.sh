#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# For the update tests: a second release of the site in A, made in B. It is
# the same game on a page of another colour (what a player sees change), and
# every file differs by a few bytes, so that each file a browser gets tells
# which release it is from.
#
#   next-release.sh A B
set -euo pipefail
a=$1
b=$2
cd "$(dirname "$0")/../.."

rm -rf "$b"
mkdir -p "$b"
for file in "$a"/*; do
    case $file in *.br | *.gz) ;; *) cp "$file" "$b/" ;; esac
done
sed -i 's/background: #f0f0f0;/background: #c8e6c8;/' "$b/page.css"
grep -q c8e6c8 "$b/page.css" || { echo "next-release: page.css has no background to change" >&2; exit 1; }
mark="the next release"
for file in "$b"/*.js "$b"/*.css; do printf '\n/* %s */\n' "$mark" >>"$file"; done
for file in "$b"/*.html "$b"/*.svg; do printf '\n<!-- %s -->\n' "$mark" >>"$file"; done
# JSON takes white space at its end; a PNG ends at its IEND chunk.
printf '\n' >>"$b/manifest.webmanifest"
for file in "$b"/*.png; do printf '%s' "$mark" >>"$file"; done
# A custom section at the module's end: id 0, its size, its name.
printf '\x00\x05\x04next' >>"$b/tombelo.wasm"
bash packaging/web/seal.sh "$b"
