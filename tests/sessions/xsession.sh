#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command inside a desktop made for it alone: an X server (Xvfb) on a
# display it picks itself, optionally a window manager (openbox, or mutter or
# xfwm4 with --wm=NAME), and a private
# D-Bus session, optionally with the accessibility bus switched on as under a
# screen reader. Every part is up and answering before the command starts; the
# parts' logs are printed when the command fails.
#
# Usage: xsession.sh [--wm[=NAME] [--frame N]] [--a11y] [--screen WxHxD] [--second-screen] [--needs "TOOL..."] -- COMMAND [ARGS...]
# --frame N makes the sides of the window manager's frames N pixels wide
# (openbox's own theme has 1). --second-screen gives the X server two screens
# (each WxHxD, each its own root window) and runs everything on the second.
# --needs names further programs the command runs.
#
# A missing part skips (exit 77, which ctest reports as skipped) with a message
# saying which; under CI=true it fails instead.
set -euo pipefail
session=xsession
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"

wm=false
wm_name=openbox
frame=
a11y=false
screen=1280x1024x24
screens=1
extra=()
while [ $# -gt 0 ]; do
    case $1 in
    --wm) wm=true ;;
    --wm=*)
        wm=true
        wm_name=${1#--wm=}
        ;;
    --frame)
        frame=$2
        shift
        ;;
    --a11y) a11y=true ;;
    --screen)
        screen=$2
        shift
        ;;
    --second-screen) screens=2 ;;
    --needs)
        read -ra extra <<<"$2"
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
[ $# -gt 0 ] || {
    echo "usage: xsession.sh [--wm[=NAME] [--frame N]] [--a11y] [--screen WxHxD] [--second-screen] [--needs TOOLS] -- COMMAND..." >&2
    exit 2
}

needed=(Xvfb xdpyinfo xprop dbus-run-session "${extra[@]}")
case $wm_name in
openbox | mutter | xfwm4) ;;
*)
    echo "xsession: no window manager $wm_name (openbox, mutter, xfwm4)" >&2
    exit 2
    ;;
esac
$wm && needed+=("$wm_name")
$a11y && needed+=(gdbus)
for tool in "${needed[@]}"; do
    command -v "$tool" >/dev/null || missing "$tool"
done
# Later GNOME releases build mutter for Wayland alone: there it is no X11
# window manager at all, on any machine, and the test does not apply.
if $wm && [ "$wm_name" = mutter ] && ! mutter --help 2>&1 | grep -q -- --x11; then
    echo "xsession: this release's mutter has no X11 mode: skipped"
    exit 77
fi

logs=$(mktemp -d)
scratch+=("$logs")

show_logs() {
    for log in "$logs"/*.log; do
        [ -s "$log" ] || continue
        echo "----- $(basename "$log") -----" >&2
        cat "$log" >&2
    done
}

fail() {
    echo "xsession: $*" >&2
    show_logs
    exit 1
}

# Xvfb writes the display number it took once it accepts connections: no
# probing for a free number, no race with another server starting. Without
# -noreset the server resets when its last client leaves (the readiness
# probe), and refuses whoever connects during the reset.
screen_options=()
for ((number = 0; number < screens; number++)); do
    screen_options+=(-screen "$number" "$screen")
done
Xvfb -displayfd 3 "${screen_options[@]}" -nolisten tcp -noreset 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
xvfb=$!
parts+=("$xvfb")
# shellcheck disable=SC2317 # called by wait_until
has_display() { grep -q '^[0-9][0-9]*$' "$logs/display"; }
wait_until "$xvfb" has_display || fail "Xvfb reported no display"
DISPLAY=:$(head -n 1 "$logs/display")
if [ "$screens" -gt 1 ]; then
    DISPLAY+=.$((screens - 1))
fi
export DISPLAY
wait_until "$xvfb" xdpyinfo || fail "display $DISPLAY does not answer"

if $wm; then
    config=()
    if [ -n "$frame" ]; then
        # Debian's default theme with wider sides, as a theme of the session's
        # own (openbox looks in XDG_DATA_HOME first).
        mkdir -p "$logs/themes/wide"
        cp -r /usr/share/themes/Clearlooks/openbox-3 "$logs/themes/wide/"
        sed -i "s/^border\.width:.*/border.width: $frame/" "$logs/themes/wide/openbox-3/themerc"
        sed 's|<name>Clearlooks</name>|<name>wide</name>|' /etc/xdg/openbox/rc.xml >"$logs/rc.xml"
        config=(--config-file "$logs/rc.xml")
    fi
    case $wm_name in
    openbox)
        XDG_DATA_HOME=$logs openbox --debug "${config[@]}" >"$logs/openbox.log" 2>&1 &
        ;;
    # GNOME's and Xfce's, each on a session bus of its own: mutter owns names
    # there, and xfwm4 reads its settings through it.
    mutter)
        dbus-run-session -- mutter --x11 --sm-disable >"$logs/mutter.log" 2>&1 &
        ;;
    xfwm4)
        dbus-run-session -- xfwm4 --sm-client-disable >"$logs/xfwm4.log" 2>&1 &
        ;;
    esac
    window_manager=$!
    parts+=("$window_manager")
    # The window manager has claimed the display once the root window names
    # its check window; what the tests read of it (the features it supports,
    # the work area it leaves free) it sets a moment later.
    # shellcheck disable=SC2317 # called by wait_until
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_until "$window_manager" wm_ready || fail "the window manager did not claim $DISPLAY"
    for property in _NET_SUPPORTED _NET_WORKAREA; do
        wait_until "$window_manager" has_property -root "$property" ||
            fail "the window manager did not set $property"
    done
fi

# A private session bus, so that no bus autolaunched by an earlier run on the
# same display number is picked up.
status=0
{
    if $a11y; then
        dbus-run-session -- bash -c '
            gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
                --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" \
                >/dev/null || { echo "xsession: the accessibility bus did not start" >&2; exit 1; }
            exec "$@"' bash "$@" || status=$?
    else
        dbus-run-session -- "$@" || status=$?
    fi
} 2> >(tee "$logs/said" >&2)
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    # What the command said last comes again after the parts' long logs, so
    # that the reason is in the tail that a job prints. A program it left
    # behind may still hold tee's input open: tee gets five seconds.
    timeout 5 tail --pid=$! -f /dev/null || true
    echo "xsession: $1 ended with status $status" >&2
    show_logs
    echo "----- the last that $1 said -----" >&2
    tail -n 5 "$logs/said" >&2
fi
exit "$status"
