# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced inside a session that kwinsession.sh started: asks KWin through
# scripts of its own, and sees and types on the X display KWin draws in.

# shellcheck source=tools/common.sh
source "${BASH_SOURCE%/*}/../../tools/common.sh"

# kwin_eval JS: the value of the expression JS in a KWin script (workspace
# and KWin are at hand; windows() lists the windows on both KWin 5 and 6),
# as JSON. KWin prints what a script prints to its log, marked here with
# the script's own name and the time: a call in a subshell counts nothing.
kwin_eval() {
    local script name mark reply id value
    script=$(mktemp --suffix=.js)
    name=$(basename "$script" .js)
    mark="TOMBELO $name-$(date +%s%N)"
    cat >"$script" <<JS
function windows() {
    return workspace.windowList ? workspace.windowList() : workspace.clientList();
}
print("$mark " + JSON.stringify($1));
JS
    reply=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$script" "string:$name") || {
        rm -f "$script"
        return 1
    }
    id=$(awk '/int32/ { print $2 }' <<<"$reply")
    # KWin 5 has each script at /ID, KWin 6 at /Scripting/ScriptID.
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run \
        >/dev/null 2>&1 ||
        dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" \
            org.kde.kwin.Script.run >/dev/null
    value=$(wait_seconds=5 wait_until - grep -q "^js: $mark " "$KWIN_LOG" &&
        grep -m 1 "^js: $mark " "$KWIN_LOG") || true
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$name" >/dev/null || true
    rm -f "$script"
    [ -n "$value" ] || {
        echo "kwin_eval: the script printed nothing: $1" >&2
        return 1
    }
    printf '%s\n' "${value#"js: $mark "}"
}

# What session_window.sh asks every session:

# knows_entry NAME: KWin reads a program's entry once a window names it.
knows_entry() {
    true
}

# window_facts TITLE: the window titled TITLE as KWin sees it, once shown,
# as JSON: its frame, client area and work area (each [x, y, width,
# height]), whether it is resizable, maximisable, an X11 client and
# focused, and the program and icon of the entry it names, as Plasma's task
# bar shows them; null before.
window_facts() {
    local facts x11
    facts=$(kwin_eval "(() => {
        const w = windows().find(w => w.caption === '$1' && !w.minimized && !w.hidden);
        if (!w) return null;
        const rect = r => [r.x, r.y, r.width, r.height];
        return { frame: rect(w.frameGeometry), client: rect(w.clientGeometry || w.bufferGeometry),
                 area: rect(workspace.clientArea(KWin.PlacementArea, w)),
                 resizable: w.resizeable, maximizable: w.maximizable,
                 entry: w.desktopFileName, focused: w.active };
    })()") || return 1
    # An X11 window is one that Xwayland has; KWin 6 no longer tells.
    x11=false
    if xdotool search --name "^$1\$" >/dev/null 2>&1; then
        x11=true
    fi
    python3 - "$facts" "$x11" <<'PY'
import configparser, json, os, sys

facts = json.loads(sys.argv[1])
if facts:
    facts["x11"] = sys.argv[2] == "true"
    facts["app"] = facts["icon"] = ""
    folders = [os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share"),
               *(os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share").split(":")]
    for folder in folders:
        entry = configparser.ConfigParser(interpolation=None, strict=False)
        entry.optionxform = str
        if entry.read(os.path.join(folder, "applications", facts["entry"] + ".desktop")):
            facts["app"] = entry["Desktop Entry"].get("Name", "")
            facts["icon"] = entry["Desktop Entry"].get("Icon", "")
            break
print(json.dumps(facts))
PY
}

# centres_client_only X11: the game is a Wayland client on KDE, whose frame
# KWin knows as it places it. (An X11 window would sit half its title bar
# above the middle: KWin tells it no frame before it is mapped.)
centres_client_only() {
    false
}

# title_bar_has_icon: Breeze's title bar shows the window's icon at its left.
title_bar_has_icon() {
    true
}

# screenshot FILE: the whole screen, as PNG: KWin draws it in a window of
# the X display it runs on.
screenshot() {
    DISPLAY=$HOST_DISPLAY import -window root "$1"
}

# press_keys KEY... and type_keys TEXT, as screen-text.sh has them, on the
# X display that KWin runs on: KWin hands them to the focused window, as it
# does a keyboard's. (Xwayland's display takes keys for X11 windows alone.)
press_keys() {
    DISPLAY=$HOST_DISPLAY xdotool key --clearmodifiers "$@"
}
type_keys() {
    DISPLAY=$HOST_DISPLAY xdotool type --delay 50 "$1"
}
