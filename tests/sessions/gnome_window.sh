#!/bin/bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside a GNOME Shell session (gnomesession.sh): the game started from its
# desktop entry, as the session starts it, and seen as the shell sees it:
# - the whole window, frame included, in the middle of the work area (its
#   client area, where GNOME Shell cannot tell the frame in time);
# - neither resizable nor maximisable;
# - the top bar's program is "Tombelo", with the entry's icon;
# - its texts whole on the screen, a guess typed and answered, and Alt+N.
# Where the entry is not installed, it is put in the session's own data
# folder, starting TOMBELO, with the icons from ICONS.
#
# Usage: gnome_window.sh --entry DESKTOP_ENTRY [--icons ICONS] TOMBELO
set -euo pipefail
session="GNOME window"
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"
# shellcheck source=tests/sessions/gnome-lib.sh
source "${BASH_SOURCE%/*}/gnome-lib.sh"

[ "${1:-}" = --entry ] || {
    echo "usage: gnome_window.sh --entry DESKTOP_ENTRY [--icons ICONS] TOMBELO" >&2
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
    echo "GNOME window: $*" >&2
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
# The shell reads the programs' entries once a folder changes.
knows_entry() {
    [ "$(shell_eval "Shell.AppSystem.get_default().lookup_app('$name') !== null")" = true ]
}
wait_seconds=10 wait_until - knows_entry || fail "the shell does not know $name"

gio launch "$entry" &
parts+=($!)
# The game's window as the shell sees it, once shown.
window_facts() {
    shell_eval "(() => {
        const actor = global.get_window_actors().find(a => a.meta_window.get_title() === 'Tombelo');
        if (!actor || !actor.meta_window.showing_on_its_workspace()) return null;
        const w = actor.meta_window, f = w.get_frame_rect();
        const c = w.frame_rect_to_client_rect(f);
        const area = w.get_work_area_current_monitor();
        const app = Shell.WindowTracker.get_default().get_window_app(w);
        const icon = app && app.get_app_info() ? app.get_app_info().get_icon() : null;
        return { frame: [f.x, f.y, f.width, f.height], client: [c.x, c.y, c.width, c.height], area: [area.x, area.y, area.width, area.height],
                 resizable: w.resizeable, maximizable: w.can_maximize(),
                 x11: w.get_client_type() === Meta.WindowClientType.X11,
                 app: app ? app.get_name() : '', icon: icon ? icon.to_string() : '',
                 focused: w.has_focus() };
    })()"
}
shown_and_focused() {
    facts=$(window_facts)
    [ "$facts" != null ] && [ "$(fact focused)" = True ]
}
fact() { python3 -c 'import json, sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$facts" "$1"; }
wait_seconds=20 wait_until - shown_and_focused || fail "no focused window titled 'Tombelo' (${facts:-})"
# Where it first shows is where it stays.
first=$(fact frame)
sleep 1
facts=$(window_facts)
[ "$(fact frame)" = "$first" ] || fail "the window moved once shown, from $first to $(fact frame)"
echo "the window as the shell sees it: $facts"
# GNOME Shell draws an X11 window's frame in a program of its own from 44
# on, which knows it only once the window is mapped: asked before, it tells
# an empty one. The window can then only centre its client area (as
# desktop_session.sh holds it under mutter on X11).
apart=0
if [ "$(fact x11)" = True ] && [ "$(gnome-shell --version | grep -o '[0-9]*' | head -n 1)" -ge 44 ]; then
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
[ "$(fact app)" = Tombelo ] || fail "the top bar names the program '$(fact app)'"
[ "$(fact icon)" = de.tombelo.tombelo ] || fail "the program's icon is '$(fact icon)'"
echo "centred in the work area$([ "$apart" = 0 ] || echo " (its client area)"), neither resizable" \
    "nor maximisable, named Tombelo with its icon" \
    "($(if [ "$(fact x11)" = True ]; then echo X11; else echo Wayland; fi))"

# The window's parts of the screen, for Tesseract.
read -r x y width height < <(fact frame | tr -d '[],')
client_top=$((y + height - 333))
left=$((x + (width - 541) / 2))
AREA=541x333+$left+$client_top
BOX=214x67+$((left + 172))+$((client_top + 115))
shot_dir=$(mktemp -d)
scratch+=("$shot_dir")
grab_screen() {
    shell_screenshot "$shot_dir/screen.png"
    convert "$shot_dir/screen.png" -crop "$1" +repage "$2"
}
# shellcheck source=tests/sessions/screen-text.sh
source "${BASH_SOURCE%/*}/screen-text.sh"
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert\.' 20
for text in 'Rate mal:' 'Versuche: *0' 'OK' 'neues Spiel' 'Statistik' 'verlohren'; do
    grep -Eq "$text" <<<"$shown" || fail "'$text' is not whole on the screen: $shown"
done
echo "its texts, read off the screen: $shown"
guess 500
expect '(Zu klein!|Zu gro|Richtig!).*Versuche: *1\b'
echo "500 typed and answered: $shown"
xdotool key alt+n
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert\..*Versuche: *0\b'
echo "Alt+N starts a new game"
