#!/bin/bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command in a KWin session of its own, as a Plasma player's starts:
# KWin on Wayland with Xwayland beside it, XDG_CURRENT_DESKTOP=KDE, with a
# private home, runtime directory and D-Bus session. KWin's screen of
# 1280x800 is a window on the X display it is run on (xsession.sh's):
# there, a test sees the screen and types as on a real one (KWin 6 draws
# with no OpenGL here, and so takes no screenshots). The command starts
# once KWin has started its Wayland and X11 displays; KWin's log is printed
# when the command fails.
#
# Usage: xsession.sh --screen 1280x800x24 -- kwinsession.sh -- COMMAND [ARGS...]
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
    echo "usage: xsession.sh --screen 1280x800x24 -- kwinsession.sh -- COMMAND..." >&2
    exit 2
}
shift
[ -n "${DISPLAY:-}" ] || {
    echo "kwinsession.sh: KWin needs an X display to draw in (run it under xsession.sh)" >&2
    exit 2
}
for tool in kwin_wayland Xwayland dbus-run-session dbus-send python3 xdotool import; do
    command -v "$tool" >/dev/null || missing "$tool"
done
# KWin's own title bars come from its Breeze style; without it KWin draws
# none.
compgen -G "/usr/lib/*/qt*/plugins/org.kde.kdecoration[23]/*breeze*.so" >/dev/null ||
    missing "KWin's Breeze style (kwin-style-breeze)"

private_home
# Plasma sets an icon theme (Breeze, which falls back to hicolor, where
# programs put theirs); without one, KWin finds no program's icon.
printf '[Icons]\nTheme=hicolor\n' >"$XDG_CONFIG_HOME/kdeglobals"
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE
export HOST_DISPLAY=$DISPLAY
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
# As Plasma's session says which it is. (Plasma also sets KDE_FULL_SESSION,
# which without Plasma's own Qt theme here makes KWin 6 crash as it starts.)
KDE_SESSION_VERSION=$("$home/bin/kwin_wayland" --version 2>/dev/null | grep -o '[0-9]*' | head -n 1)
export KDE_SESSION_VERSION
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
    # The test reads what its scripts print.
    QT_LOGGING_RULES="kwin_scripting.debug=true" \
        "$home/bin/kwin_wayland" --x11-display "$HOST_DISPLAY" --xwayland --no-lockscreen --socket tombelo-test \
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
