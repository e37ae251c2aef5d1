#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Takes the README's picture of the game: the real window, framed by a window
# manager, after a first guess, on a light desktop and on a dark one (qt6ct's
# "darker" scheme). Meant to run inside tests/sessions/xsession.sh --wm.
# Usage: screenshot.sh TOMBELO DARK_CONFIG_HOME OUTPUT.png
set -euo pipefail
session=screenshot
# shellcheck source=tests/sessions/session-lib.sh
source "$(dirname "$0")/../tests/sessions/session-lib.sh"
app=$1
dark_config=$2
output=$3
shots=$(mktemp -d)
scratch+=("$shots")

# shot NAME [ENV...]: starts the game, guesses 500, and takes the framed window.
shot() {
    local name=$1 window=
    shift
    env QT_QPA_PLATFORM=xcb "$@" "$app" &
    local game=$!
    parts+=("$game")
    found() {
        window=$(wmctrl -l | awk '$NF == "Tombelo" { print $1; exit }')
        [ -n "$window" ]
    }
    wait_until "$game" found || { echo "screenshot: no window" >&2; exit 1; }
    framed() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q ' = '; }
    wait_until "$game" framed
    xdotool windowactivate --sync "$window"
    xdotool type --delay 50 500
    # The answer is shown once the picture has changed and then holds still
    # (the input box left out: its cursor blinks).
    local box="168,111 389,185"
    picture_of "$window" "$shots/before.png" "$box"
    xdotool key Return
    answered() {
        picture_of "$window" "$shots/now.png" "$box"
        local changed still
        changed=$(compare -metric AE "$shots/before.png" "$shots/now.png" null: 2>&1 || true)
        still=$(compare -metric AE "$shots/last.png" "$shots/now.png" null: 2>&1 || true)
        cp "$shots/now.png" "$shots/last.png"
        [ "${changed%% *}" != 0 ] && [ "${still%% *}" = 0 ]
    }
    cp "$shots/before.png" "$shots/last.png"
    wait_until "$game" answered || { echo "screenshot: the answer was not shown" >&2; exit 1; }
    import -frame -window "$window" "$shots/$name.png"
    kill "$game"
}

shot light QT_QPA_PLATFORMTHEME=
shot dark QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$dark_config"
convert -background none "$shots/light.png" -size 16x1 xc:none "$shots/dark.png" +append "$output"
echo "screenshot: $output"
