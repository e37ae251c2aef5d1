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
pids=()
cleanup() {
    end_processes "${pids[@]}"
    wait 2>/dev/null || true
    # A browser's helpers may still write to its profile as they end.
    rm -rf "$scratch" 2>/dev/null || true
}
at_exit cleanup
fail() {
    echo "test-web (update): $*" >&2
    grep -v 'dbus\|DBus' "$scratch/browser.log" | tail -n 20 >&2 || true
    exit 1
}

# A month old: a browser may keep such files in its HTTP cache for days
# without asking the server, as it would keep a host's.
cp -a "$site" "$scratch/a"
find "$scratch/a" -type f -exec touch -d '30 days ago' {} +
bash packaging/web/next-release.sh "$scratch/a" "$scratch/b"
ln -s "$scratch/a" "$scratch/live"
python3 packaging/web/serve.py "$scratch/live" >"$scratch/address" &
pids+=($!)
. packaging/web/chromium.sh
headless_chromium "$scratch/profile" "$scratch/browser.log" ||
    fail "Chromium opened no DevTools port"
pids+=("$CHROMIUM")
wait_seconds=5 wait_until "${pids[0]}" test -s "$scratch/address" || fail "the server did not start"
node --experimental-websocket --no-warnings packaging/web/devtools.mjs "$CHROMIUM_PORT" update \
    "$(cat "$scratch/address")" "$scratch/live" "$scratch/a" "$scratch/b" ||
    fail "the next release did not reach the player whole"
