#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The site built from this tree, SITE, against the site built again from a
# fresh copy of the tree at another path, its files touched now as a fresh
# checkout's are: every file must have the same bytes. Run on Debian 13, as
# web.sh is.
#
#   same-bytes.sh SITE
set -euo pipefail
site=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."
. tools/common.sh

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
copy=$scratch/another/checkout
mkdir -p "$copy"
# The tree as a checkout has it: no build folder, no history.
tar -cf - --exclude=./.git --exclude='./build*' --exclude=./out . | tar -xf - -C "$copy"
find "$copy" -exec touch {} +
(cd "$copy" && bash packaging/web/web.sh >"$scratch/build.log" 2>&1) || {
    tail -n 30 "$scratch/build.log" >&2
    echo "same-bytes: the copy's site did not build" >&2
    exit 1
}
(cd "$site" && find . -type f | sort) >"$scratch/here"
(cd "$copy/build-web" && find . -type f | sort) >"$scratch/there"
if ! cmp -s "$scratch/here" "$scratch/there"; then
    echo "same-bytes: the two sites hold different files:" >&2
    diff "$scratch/here" "$scratch/there" >&2
    exit 1
fi
differ=()
while read -r file; do
    cmp -s "$site/$file" "$copy/build-web/$file" || differ+=("${file#./}")
done <"$scratch/here"
if [ ${#differ[@]} != 0 ]; then
    echo "same-bytes: built twice, these files differ: ${differ[*]}" >&2
    exit 1
fi
echo "built again in another checkout, all $(wc -l <"$scratch/here") files of the site are the same"
