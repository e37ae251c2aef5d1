#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command as a native Wayland client of a compositor made for it alone:
# weston on its headless back end, with its socket in a private runtime
# directory, and a private D-Bus session. Weston has answered a client before
# the command starts; its log is printed when the command fails.
#
# Usage: waylandsession.sh --plugins DIR -- COMMAND [ARGS...]
# DIR is Qt's plugin directory, which must hold the Wayland platform plugin.
#
# A missing part skips (exit 77, which ctest reports as skipped) with a message
# saying which; under CI=true it fails instead.
set -euo pipefail
session=waylandsession
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"

plugins=
while [ $# -gt 0 ]; do
    case $1 in
    --plugins)
        plugins=$2
        shift
        ;;
    --)
        shift
        break
        ;;
    *) break ;;
    esac
    shift
done
if [ $# = 0 ] || [ -z "$plugins" ]; then
    echo "usage: waylandsession.sh --plugins DIR -- COMMAND..." >&2
    exit 2
fi

for tool in weston wayland-info dbus-run-session; do
    command -v "$tool" >/dev/null || missing "$tool"
done
# Qt 6.4 and 6.8 name it libqwayland-generic.so, later versions libqwayland.so.
compgen -G "$plugins/platforms/libqwayland*.so" >/dev/null ||
    missing "Qt's Wayland platform plugin (qt6-wayland)"

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
scratch+=("$XDG_RUNTIME_DIR")

log=$XDG_RUNTIME_DIR/weston.log
fail() {
    echo "waylandsession: $*" >&2
    echo "----- weston.log -----" >&2
    cat "$log" >&2
    exit 1
}

export WAYLAND_DISPLAY=tombelo-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --log="$log" &
weston=$!
parts+=("$weston")
# Ready once a client's round trip comes back; a socket file alone may not
# be listening yet.
wait_until "$weston" wayland-info || fail "weston does not answer on $WAYLAND_DISPLAY"

status=0
QT_QPA_PLATFORM=wayland dbus-run-session -- "$@" || status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    fail "$1 ended with status $status"
fi
exit "$status"
