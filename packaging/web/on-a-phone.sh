#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The site on a phone, as Chromium's touch and mobile emulation shows it,
# driven through DevTools (devtools.mjs phone): the whole window fits the
# phone's width, a tap on the box brings up a keyboard of digits, and the
# answer to a guess reaches the accessibility tree.
#
#   on-a-phone.sh SITE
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
    # A browser's helpers may still write to its profile as they end; what
    # they leave in the temporary folder fails no test.
    rm -rf "$scratch" 2>/dev/null || true
}
at_exit cleanup
fail() {
    echo "test-web (phone): $*" >&2
    grep -v 'dbus\|DBus' "$scratch/browser.log" | tail -n 20 >&2 || true
    exit 1
}

python3 packaging/web/serve.py "$site" >"$scratch/address" &
server=$!
pids+=("$server")
. packaging/web/chromium.sh
headless_chromium "$scratch/profile" "$scratch/browser.log" ||
    fail "Chromium opened no DevTools port"
pids+=("$CHROMIUM")
wait_seconds=5 wait_until "$server" test -s "$scratch/address" || fail "the server did not start"
node --experimental-websocket --no-warnings packaging/web/devtools.mjs "$CHROMIUM_PORT" phone \
    "$(cat "$scratch/address")" || fail "the phone's checks failed"
