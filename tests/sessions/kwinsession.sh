#!/bin/bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command in a KWin session of its own, as a Plasma player's starts:
# KWin on Wayland with Xwayland beside it, on a virtual monitor of 1280x800,
# XDG_CURRENT_DESKTOP=KDE, with a private home, runtime directory and D-Bus
# session. The command starts once KWin has started its Wayland and X11
# displays; KWin's log is printed when the command fails.
#
# Usage: kwinsession.sh -- COMMAND [ARGS...]
# Inside, the functions of tests/sessions/kwin-lib.sh ask KWin
# (source "$SESSION_LIB").
#
# A missing part skips (exit 77, which ctest reports as skipped) with a message
# saying which; under CI=true it fails instead.
set -euo pipefail
session=kwinsession
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"

[ "${1:-}" = -- ] || {
    echo "usage: kwinsession.sh -- COMMAND..." >&2
    exit 2
}
shift
for tool in kwin_wayland Xwayland dbus-run-session dbus-send python3; do
    command -v "$tool" >/dev/null || missing "$tool"
done
# KWin's own title bars come from its Breeze style; without it KWin draws
# none.
compgen -G "/usr/lib/*/qt*/plugins/org.kde.kdecoration2/*breeze*.so" >/dev/null ||
    missing "KWin's Breeze style (kwin-style-breeze)"
# Debian's own Python: python3-gi is for it alone.
/usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
    missing "GIO for Python (python3-gi)"

home=$(mktemp -d)
scratch+=("$home")
export HOME=$home/home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# KWin looks for icons only in the theme folders that there are as it
# starts: a command may put its own there.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons/hicolor"
# Plasma sets an icon theme (Breeze, which falls back to hicolor, where
# programs put theirs); without one, KWin finds no program's icon.
printf '[Icons]\nTheme=hicolor\n' >"$XDG_CONFIG_HOME/kdeglobals"
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
unset DISPLAY WAYLAND_DISPLAY
log=$home/kwin.log
: >"$log"
fail() {
    echo "kwinsession: $*" >&2
    echo "----- KWin's log -----" >&2
    grep -v '^js: TOMBELO ' "$log" | tail -n 60 >&2
    exit 1
}

# The installed kwin_wayland carries a file capability (to raise its own
# priority) that a container may refuse to exec; a copy has none.
mkdir "$home/bin"
cp "$(command -v kwin_wayland)" "$home/bin/kwin_wayland"
# KWin runs this once both displays are up, with them in its environment.
cat >"$home/bin/ready" <<'READY'
#!/bin/sh
echo "WAYLAND_DISPLAY=$WAYLAND_DISPLAY DISPLAY=$DISPLAY XAUTHORITY=${XAUTHORITY:-}" >"$1.part"
mv "$1.part" "$1"
READY
chmod +x "$home/bin/ready"

export SESSION_LIB=${BASH_SOURCE%/*}/kwin-lib.sh KWIN_LOG=$log
status=0
# shellcheck disable=SC2016 # expanded by the session's shell
dbus-run-session -- bash -c '
    home=$1 log=$2
    shift 2
    # The test takes its screenshots and presses keys through KWin, which
    # a real session lets only programs named in their entries do, and it
    # reads what its scripts print.
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        QT_LOGGING_RULES="kwin_scripting.debug=true" \
        "$home/bin/kwin_wayland" --virtual --xwayland --no-lockscreen --socket tombelo-test \
        --width 1280 --height 800 "$home/bin/ready $home/displays" >>"$log" 2>&1 &
    kwin=$!
    for _ in $(seq 300); do
        [ -e "$home/displays" ] && break
        kill -0 "$kwin" 2>/dev/null || exit 101
        sleep 0.1
    done
    [ -e "$home/displays" ] || exit 102
    read -r wayland x11 xauthority <"$home/displays"
    export "$wayland" "$x11" "$xauthority"
    status=0
    "$@" || status=$?
    kill -TERM "$kwin" 2>/dev/null || true
    wait "$kwin" 2>/dev/null || true
    exit "$status"
' kwinsession "$home" "$log" "$@" || status=$?
case $status in
0 | 77) exit "$status" ;;
101) fail "KWin ended before it had started" ;;
102) fail "KWin did not start its displays within 30 s" ;;
*) fail "$1 ended with status $status" ;;
esac
