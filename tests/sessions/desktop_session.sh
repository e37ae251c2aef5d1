#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The game in a real X session with a window manager, seen from outside:
# - the whole window, title bar included, opens in the middle of the primary
#   monitor's available area, and in its place: it does not move once shown;
# - the window manager may neither resize nor maximise it;
# - command-line arguments change nothing, Qt's own options included;
# - closing the window the way a user does ends the program with status 0;
# - the window carries the game's icon, and the desktop entry's
#   StartupWMClass names its WM_CLASS.
# Usage (under a window manager, see xsession.sh --wm):
#   desktop_session.sh [--two-monitors] [--scale N] [--icon-sizes "N..."] --entry DESKTOP_ENTRY TOMBELO
# --icon-sizes names the renderings the window's icon must carry (the
# build's list); without it, it must carry one. --two-monitors splits the X screen (at least 3200x1200) into a laptop panel
# on the left and a primary external monitor on the right. --scale N runs the
# game at Qt's scale factor N, as on a high-resolution screen.
set -euo pipefail
session="desktop session"
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"
if [ "$1" = --two-monitors ]; then
    xrandr --setmonitor laptop 1280/300x800/200+0+200 none >/dev/null
    xrandr --setmonitor '*external' 1920/500x1200/300+1280+0 none >/dev/null
    shift
fi
scale=1
if [ "$1" = --scale ]; then
    scale=$2
    export QT_SCALE_FACTOR=$scale
    shift 2
fi
icon_sizes=
if [ "$1" = --icon-sizes ]; then
    icon_sizes=$2
    shift 2
fi
[ "$1" = --entry ] || {
    echo "usage: desktop_session.sh [--two-monitors] [--scale N] [--icon-sizes \"N...\"] --entry DESKTOP_ENTRY TOMBELO" >&2
    exit 2
}
entry=$2
app=$3
export QT_QPA_PLATFORM=xcb
shots=$(mktemp -d)
scratch+=("$shots")
# The client area in the X server's pixels.
client="$((541 * scale)) by $((333 * scale))"

fail() {
    echo "desktop session: $*" >&2
    exit 1
}

# The area the window belongs in: the primary monitor where one is marked,
# within the work area the window manager leaves free.
workarea=$(property_of $$ -root _NET_WORKAREA)
read -r wx wy ww wh < <(tr -d ',' <<<"$workarea" | cut -d' ' -f1-4)
if primary=$(xrandr --listmonitors | awk '$2 ~ /^\*/ { print $3; exit }') && [ -n "$primary" ]; then
    # WIDTH/MMxHEIGHT/MM+X+Y
    IFS='/x+' read -r mw _ mh _ mx my <<<"$primary"
    ax=$((mx > wx ? mx : wx))
    ay=$((my > wy ? my : wy))
    ww=$(((mx + mw < wx + ww ? mx + mw : wx + ww) - ax))
    wh=$(((my + mh < wy + wh ? my + mh : wy + wh) - ay))
    wx=$ax
    wy=$ay
fi

# start [ARGS...]: starts the game, sets $game and $window; what happens to
# the root's children meanwhile goes to $shots/root-events.
start() {
    xev -root -event substructure -event property >"$shots/root-events" 2>&1 &
    parts+=($!)
    # Listening before the game starts: a change on the root is written down.
    listening() {
        xprop -root -f _TOMBELO_LISTENING 8s -set _TOMBELO_LISTENING 1
        [ -s "$shots/root-events" ]
    }
    wait_until $! listening || fail "xev does not listen to the root window"
    "$app" "$@" &
    game=$!
    # Last among the parts, so that close_window can take it off again.
    parts+=("$game")
    window=
    wait_until "$game" found_window ||
        fail "no window titled Tombelo appeared (arguments: $*)"
    # The frame and the window's actions are known once the window manager
    # has framed the window.
    for property in _NET_FRAME_EXTENTS _NET_WM_ALLOWED_ACTIONS; do
        wait_until "$game" has_property -id "$window" "$property" ||
            fail "the window manager did not set $property on the window (arguments: $*)"
    done
}
found_window() {
    window=$(wmctrl -l | awk '$NF == "Tombelo" { print $1; exit }')
    [ -n "$window" ]
}

# Prints the frame's left, top, width and height.
frame_of() {
    local info extents l r t b x y w h
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    w=$(awk '/Width:/ { print $NF }' <<<"$info")
    h=$(awk '/Height:/ { print $NF }' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$extents"
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The window's outermost frame: its ancestor that is a child of the root.
outermost_of() {
    local id=$1 tree
    while tree=$(xwininfo -id "$id" -tree) && ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
        id=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    done
    printf '0x%x\n' "$id"
}

# Fails where the window moved on the screen once it was mapped. From xev's
# record of the root's children (each event a line "Type event, ..." and
# lines that name the window and where it is), the client area's place
# after each change of the outermost frame: inside its decorations, or the
# frame itself while it is no larger than the client (mutter makes a frame
# first the client's size, then fits it to its decorations).
check_not_moved() {
    local what=$1 frame moves l t cw ch fx fy
    frame=$(outermost_of "$window")
    read -r fx fy _ < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    # The client area's width and height, and its place in the frame.
    read -r cw ch l t < <(xwininfo -id "$window" | awk -v fx="$fx" -v fy="$fy" '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h, x - fx, y - fy }')
    moves=$(awk -v frame="$frame" -v l="$l" -v t="$t" -v cw="$cw" -v ch="$ch" '
        /^[A-Za-z]+ event,/ { type = $1; next }
        index($0, "window " frame ",") {
            if (type == "MapNotify") shown = 1
            if ((type != "ConfigureNotify" && type != "CreateNotify") ||
                !match($0, /\(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/)) next
            split(substr($0, RSTART + 1, RLENGTH - 1), f, /[^-0-9]+/)
            framed = f[3] > cw || f[4] > ch
            client = (f[1] + (framed ? l : 0)) "," (f[2] + (framed ? t : 0))
            if (shown && client != at) print "from " at " to " client
            at = client
        }' "$shots/root-events")
    [ -z "$moves" ] || fail "$what: the window moved on the screen after it was shown, $moves"
}

# mutter from 44 on draws its frames in a program of its own,
# mutter-x11-frames, whose windows carry its name as their class. Asked of
# this display, not of the machine's processes: another session may run one.
frames_drawn_apart() {
    xwininfo -root -tree | grep -q '"mutter-x11-frames"'
}

check_window() {
    local what=$1 fx fy fw fh size
    [ "$(xprop -id "$window" _NET_WM_NAME | sed 's/.*= //')" = '"Tombelo"' ] ||
        fail "$what: the title is $(xprop -id "$window" _NET_WM_NAME)"
    size=$(xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }')
    [ "$size" = "${client/ by /x}" ] || fail "$what: the client area is $size"
    read -r fx fy fw fh < <(frame_of "$window")
    # mutter-x11-frames knows a frame only once the window is mapped: asked
    # before, it tells an empty one. The window can then only centre its
    # client area, unless it moved once shown.
    if frames_drawn_apart; then
        read -r fx fy fw fh < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF }
            /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
            END { print x, y, w, h }')
    fi
    # Centred within a pixel: twice the offset between the centres is at most 2.
    local dx=$((2 * fx + fw - 2 * wx - ww)) dy=$((2 * fy + fh - 2 * wy - wh))
    if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then
        fail "$what: the frame ${fw}x$fh at $fx,$fy is not centred in ${ww}x$wh at $wx,$wy"
    fi
}

# What the window shows, apart from the input box, whose cursor blinks:
# once it has painted, that is, once two pictures taken in a row are alike
# and hold more than a blank's colours.
screenshot() {
    local box="$((168 * scale)),$((111 * scale)) $((389 * scale)),$((185 * scale))"
    shoot() {
        picture_of "$window" "$1" "$box"
    }
    alike() {
        shoot "$1"
        local differing
        differing=$(compare -metric AE "$shots/last.png" "$1" null: 2>&1 || true)
        cp "$1" "$shots/last.png"
        [ "${differing%% *}" = 0 ] && [ "$(convert "$1" -format %k info:)" -gt 2 ]
    }
    shoot "$shots/last.png"
    wait_until "$game" alike "$1" || fail "the window did not settle to one picture"
}

close_window() {
    wmctrl -i -c "$window"
    status=0
    timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not end after its window closed"
    wait "$game" || status=$?
    # Reaped, its number may be given to another process: no longer ours to end.
    parts=("${parts[@]:0:${#parts[@]}-1}")
    [ "$status" = 0 ] || fail "the program ended with status $status"
}

start
check_window "started without arguments"
# mutter from 44 on makes its frame at the screen's corner and places it
# before it composites anything; its X events cannot tell that from a move
# the player sees.
frames_drawn_apart || check_not_moved "started without arguments"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: $client" <<<"$hints" || fail "minimum size is not $client: $hints"
grep -q "maximum size: $client" <<<"$hints" || fail "maximum size is not $client: $hints"
# The desktop matches the window with its entry through WM_CLASS.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
grep -q "^WM_CLASS(STRING) = \"$wm_class\"," < <(xprop -id "$window" WM_CLASS) ||
    fail "WM_CLASS is $(xprop -id "$window" WM_CLASS), the entry says $wm_class"
# The title bar, the task bar and Alt+Tab take the icon from here.
# At scale 1: at other scales Qt picks the sizes itself (Qt 6.11 sends 32 px only).
if [ "$scale" = 1 ]; then
    icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    [ -n "$icons" ] || fail "the window carries no icon (_NET_WM_ICON)"
    for size in $icon_sizes; do
        grep -qx "Icon ($size x $size)" <<<"$icons" || fail "_NET_WM_ICON has no ${size}x$size icon: $icons"
    done
fi
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
grep -q "_NET_WM_ACTION_CLOSE" <<<"$actions" || fail "the window cannot be closed: $actions"
grep -q "_NET_WM_ACTION_MINIMIZE" <<<"$actions" || fail "the window cannot be minimised: $actions"
if grep -qE "_NET_WM_ACTION_(MAXIMIZE|RESIZE)" <<<"$actions"; then
    fail "the window manager offers to resize or maximise: $actions"
fi
screenshot "$shots/plain.png"
close_window

# Qt's own options are arguments like any other: none of them may act.
start -qwindowtitle Fremd -qwindowgeometry 200x100+10+10 -reverse -style windows
check_window "started with Qt's options"
screenshot "$shots/options.png"
# The count of differing pixels comes first: "0" from ImageMagick 6, "0 (0)"
# from ImageMagick 7.
differing=$(compare -metric AE "$shots/plain.png" "$shots/options.png" null: 2>&1 || true)
[ "${differing%% *}" = 0 ] || fail "with Qt's options, $differing pixels differ from a plain start"
close_window
# One that Qt would abort on.
start -platform nonsense
check_window "started with -platform nonsense"
close_window
echo "desktop session: centred on the primary monitor, fixed size, no maximise," \
    "arguments ignored, closed with status 0"
