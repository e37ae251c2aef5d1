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

scratch=$(mktemp -d)
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "test-web (phone): $*" >&2
    grep -v 'dbus\|DBus' "$scratch/browser.log" | tail -n 20 >&2 || true
    exit 1
}

python3 packaging/web/serve.py "$site" >"$scratch/address" &
pids+=($!)
options=(--headless --no-first-run --disable-background-networking --disable-component-update
    --disable-sync --disable-quic --password-store=basic --user-data-dir="$scratch/profile"
    --remote-debugging-port=0 --use-angle=swiftshader --enable-unsafe-swiftshader)
[ "$(id -u)" != 0 ] || options+=(--no-sandbox)
chromium "${options[@]}" about:blank >"$scratch/browser.log" 2>&1 &
pids+=($!)
# The port Chromium took, and the server's address, once both are up.
for _ in $(seq 100); do
    [ -s "$scratch/profile/DevToolsActivePort" ] && [ -s "$scratch/address" ] && break
    sleep 0.1
done
[ -s "$scratch/profile/DevToolsActivePort" ] || fail "Chromium opened no DevTools port"
port=$(head -n 1 "$scratch/profile/DevToolsActivePort")
node --experimental-websocket --no-warnings packaging/web/devtools.mjs "$port" phone \
    "$(cat "$scratch/address")" || fail "the phone's checks failed"
