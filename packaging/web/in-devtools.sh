#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The site in FOLDER served on 127.0.0.1 and driven in a headless Chromium
# through DevTools: devtools.mjs COMMAND at the site's address, with ARGS
# after it. "phone" is the site on a phone, as Chromium's touch and mobile
# emulation shows it (the whole window fits the phone's width, a tap on the
# box brings up a keyboard of digits, the answer to a guess reaches the
# accessibility tree); update.sh runs "update".
#
#   in-devtools.sh COMMAND FOLDER [ARGS...]
set -euo pipefail
command=$1
folder=$2
shift 2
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
    echo "test-web ($command): $*" >&2
    grep -v 'dbus\|DBus' "$scratch/browser.log" | tail -n 20 >&2 || true
    exit 1
}

python3 packaging/web/serve.py "$folder" >"$scratch/address" &
server=$!
pids+=("$server")
. packaging/web/chromium.sh
headless_chromium "$scratch/profile" "$scratch/browser.log" ||
    fail "Chromium opened no DevTools port"
pids+=("$CHROMIUM")
wait_seconds=5 wait_until "$server" test -s "$scratch/address" || fail "the server did not start"
node --experimental-websocket --no-warnings packaging/web/devtools.mjs "$CHROMIUM_PORT" "$command" \
    "$(cat "$scratch/address")" "$@" || fail "the checks failed"
