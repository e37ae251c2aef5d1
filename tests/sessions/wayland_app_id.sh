#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The game as a Wayland client names itself to the compositor by its desktop
# entry, so that the desktop shows the running window as its launcher's. The
# app id is read from the protocol the program really sends (WAYLAND_DEBUG).
# Usage (inside waylandsession.sh): wayland_app_id.sh TOMBELO DESKTOP_ENTRY
set -euo pipefail
session="wayland app id"
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"
app=$1
expected=$(basename "$2" .desktop)
log=$(mktemp)
scratch+=("$log")

WAYLAND_DEBUG=client "$app" 2>"$log" &
game=$!
parts+=("$game")
sent() { grep -q 'set_app_id(' "$log"; }
if ! wait_until "$game" sent; then
    cat "$log" >&2
    echo "wayland app id: the window named no app id" >&2
    exit 1
fi
id=$(grep -o 'set_app_id("[^"]*")' "$log" | head -n 1 | sed 's/set_app_id("\(.*\)")/\1/')
if [ "$id" != "$expected" ]; then
    echo "wayland app id: the window says \"$id\", its desktop entry is $expected.desktop" >&2
    exit 1
fi
echo "wayland app id: $id, as the desktop entry"
