#!/bin/bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside a GNOME Shell or KWin session (gnomesession.sh, kwinsession.sh):
# the game started from its desktop entry, as the session starts it, and
# seen as the desktop sees it:
# - the whole window, frame included, in the middle of the work area (its
#   client area, where the desktop cannot tell the frame in time);
# - neither resizable nor maximisable;
# - the top bar's or task bar's program is "Tombelo", with the entry's icon,
#   also in the title bar where the desktop's frames have one;
# - its texts whole on the screen, a guess typed and answered, and Alt+N.
# Where the entry is not installed, it is put in the session's own data
# folder, starting TOMBELO, with the icons from ICONS. The session's
# library ($SESSION_LIB: gnome-lib.sh, kwin-lib.sh) tells what the desktop
# sees.
#
# Usage: session_window.sh --entry DESKTOP_ENTRY [--icons ICONS] TOMBELO
set -euo pipefail
session="session window"
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"
# shellcheck source=tests/sessions/gnome-lib.sh
source "${SESSION_LIB:?names the library of the session}"

[ "${1:-}" = --entry ] || {
    echo "usage: session_window.sh --entry DESKTOP_ENTRY [--icons ICONS] TOMBELO" >&2
    exit 2
}
entry=$2
shift 2
icons=
if [ "${1:-}" = --icons ]; then
    icons=$2
    shift 2
fi
# An entry's program is found by its absolute path, or on PATH.
app=$(realpath "$1")
for tool in gio tesseract convert xdotool python3; do
    command -v "$tool" >/dev/null || missing "$tool"
done
fail() {
    echo "session window: $*" >&2
    exit 1
}

name=$(basename "$entry")
case $entry in
/usr/share/applications/*) ;;
*)
    mkdir -p "$XDG_DATA_HOME/applications"
    sed "s|^Exec=.*|Exec=$app|" "$entry" >"$XDG_DATA_HOME/applications/$name"
    entry=$XDG_DATA_HOME/applications/$name
    if [ -n "$icons" ]; then
        hicolor=$XDG_DATA_HOME/icons/hicolor
        mkdir -p "$hicolor/scalable/apps"
        cp "$icons/de.tombelo.tombelo.svg" "$hicolor/scalable/apps/"
        for png in "$icons"/de.tombelo.tombelo-*.png; do
            size=${png##*-}
            size=${size%.png}
            mkdir -p "$hicolor/${size}x$size/apps"
            cp "$png" "$hicolor/${size}x$size/apps/de.tombelo.tombelo.png"
        done
    fi
    ;;
esac
wait_seconds=10 wait_until - knows_entry "$name" || fail "the session does not know $name"

gio launch "$entry" &
parts+=($!)
shown_and_focused() {
    facts=$(window_facts Tombelo)
    [ "$facts" != null ] && [ "$(fact focused)" = True ]
}
fact() { python3 -c 'import json, sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$facts" "$1"; }
wait_seconds=20 wait_until - shown_and_focused || fail "no focused window titled 'Tombelo' (${facts:-})"
# Where it first shows is where it stays.
first=$(fact frame)
sleep 1
facts=$(window_facts Tombelo)
[ "$(fact frame)" = "$first" ] || fail "the window moved once shown, from $first to $(fact frame)"
echo "the window as the session sees it: $facts"
apart=0
if centres_client_only "$(fact x11)"; then
    apart=1
fi
python3 - "$facts" "$apart" <<'PY' || fail "the window is not where and as it belongs: $facts"
import json, sys
facts = json.loads(sys.argv[1])
x, y, width, height = facts["client"] if sys.argv[2] == "1" else facts["frame"]
left, top, area_width, area_height = facts["area"]
# The middle, to a pixel either way.
centred = (abs(x - (left + (area_width - width) / 2)) <= 1 and
           abs(y - (top + (area_height - height) / 2)) <= 1)
fixed = not facts["resizable"] and not facts["maximizable"]
sys.exit(0 if centred and fixed else 1)
PY
[ "$(fact app)" = Tombelo ] || fail "the task bar names the program '$(fact app)'"
[ "$(fact icon)" = de.tombelo.tombelo ] || fail "the program's icon is '$(fact icon)'"
echo "centred in the work area$([ "$apart" = 0 ] || echo " (its client area)"), neither resizable" \
    "nor maximisable, named Tombelo with its icon" \
    "($(if [ "$(fact x11)" = True ]; then echo X11; else echo Wayland; fi))"

# The window's parts of the screen, for Tesseract.
read -r x y width _ < <(fact frame | tr -d '[],')
read -r left client_top _ < <(fact client | tr -d '[],')
AREA=541x333+$left+$client_top
BOX=214x67+$((left + 172))+$((client_top + 115))
shot_dir=$(mktemp -d)
scratch+=("$shot_dir")
grab_screen() {
    screenshot "$shot_dir/screen.png"
    convert "$shot_dir/screen.png" -crop "$1" +repage "$2"
}
# shellcheck source=tests/sessions/screen-text.sh
source "${BASH_SOURCE%/*}/screen-text.sh"
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert\.' 20
for text in 'Rate mal:' 'Versuche: *0' 'neues Spiel' 'Statistik' 'verlohren'; do
    grep -Eq "$text" <<<"$shown" || fail "'$text' is not whole on the screen: $shown"
done
# The OK button's text is read inside its border (the button is 198x81 at
# 168,224; 8 px in), as a line of its own: Tesseract takes a tinted
# button's border (Plasma's) for part of it.
button=$(read_area 182x65+$((left + 176))+$((client_top + 232)) 7)
[ "$button" = OK ] || fail "the OK button reads '$button' on the screen"
echo "its texts, read off the screen: $shown; the button: $button"

# Its own icon in its title bar, where the desktop's frames show one: about
# as many pixels of the icon's own blue (its commonest opaque colour but
# white) as the icon has at 24 px.
if title_bar_has_icon; then
    icon=
    for folder in "$XDG_DATA_HOME/icons" /usr/share/icons; do
        [ -n "$icon" ] || icon=$(compgen -G "$folder/hicolor/24x24/apps/$(fact icon).png") || true
    done
    [ -n "$icon" ] || fail "no 24 px icon named $(fact icon) in hicolor"
    blue=$(convert "$icon" -format %c histogram:info:- | sort -rn |
        awk '$2 ~ /,255\)$/ && $3 != "#FFFFFFFF" { print substr($3, 1, 7); exit }')
    # blue_in IMAGE: how many of its pixels are of the icon's blue.
    blue_in() {
        convert "$1" -background white -flatten -alpha off -fuzz 15% -fill black +opaque "$blue" \
            -fill white -opaque "$blue" -format '%[fx:round(mean * w * h)]' info:
    }
    grab_screen "${width}x$((client_top - y))+$x+$y" "$shot_dir/title-bar.png"
    in_icon=$(blue_in "$icon")
    in_title_bar=$(blue_in "$shot_dir/title-bar.png")
    if [ "$((in_title_bar * 2))" -lt "$in_icon" ] || [ "$in_title_bar" -gt "$((in_icon * 2))" ]; then
        fail "the title bar shows no icon of the game's: $in_title_bar pixels of its blue" \
            "$blue, where the icon has $in_icon"
    fi
    echo "its icon in its title bar: $in_title_bar pixels of its blue, the icon $in_icon"
fi

guess 500
expect '(Zu klein!|Zu gro|Richtig!).*Versuche: *1\b'
echo "500 typed and answered: $shown"
press_keys alt+n
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert\..*Versuche: *0\b'
echo "Alt+N starts a new game"
