#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# A returning player meets a new release, in a headless Chromium driven
# through DevTools (devtools.mjs update): SITE, as a release put up a month
# ago, is visited twice; then the next release (next-release.sh) is put up
# at the same address, and the page is loaded until it arrives. No load may
# get files of both; the page must offer it from the first load on, and
# taking the offer must bring it.
#
#   update.sh SITE
set -euo pipefail
site=$1
cd "$(dirname "$0")/../.."
# shellcheck source=tools/common.sh
. tools/common.sh

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
# A month old: a browser may keep such files in its HTTP cache for days
# without asking the server, as it would keep a host's.
cp -a "$site" "$scratch/a"
find "$scratch/a" -type f -exec touch -d '30 days ago' {} +
bash packaging/web/next-release.sh "$scratch/a" "$scratch/b"
# The server serves what the link names; the test turns it to B.
ln -s "$scratch/a" "$scratch/live"
bash packaging/web/in-devtools.sh update "$scratch/live" "$scratch/live" "$scratch/a" "$scratch/b"
