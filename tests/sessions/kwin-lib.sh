# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced inside a session that kwinsession.sh started: asks KWin, through
# scripts of its own and its ScreenShot2 calls.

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

# kwin_screenshot FILE: the whole screen, as KWin draws it, as PNG. The
# pixels come through a pipe, which only a client that passes descriptors
# (GIO here, with Debian's own Python) can hand over.
kwin_screenshot() {
    /usr/bin/python3 - "$1" <<'PY'
import os, subprocess, sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
read_end, write_end = os.pipe()
# The list owns the end it is given, and closes it once the call is made:
# then the pipe ends where KWin closes its end.
handed = Gio.UnixFDList.new_from_array([write_end])
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
    GLib.Variant("(iiuua{sv}h)", (0, 0, 1280, 800, {}, 0)), GLib.VariantType("(a{sv})"),
    Gio.DBusCallFlags.NONE, 10000, handed, None)
del handed
with os.fdopen(read_end, "rb") as pipe:
    pixels = pipe.read()
image = reply.unpack()[0]
# QImage's 32-bit formats hold each pixel as one number, 0xAARRGGBB, line
# by line.
width, height, stride = image["width"], image["height"], image["stride"]
rows = b"".join(pixels[y * stride:y * stride + width * 4] for y in range(height))
order = "bgra" if sys.byteorder == "little" else "argb"
subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", f"{order}:-", sys.argv[1]],
               input=rows, check=True)
PY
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
    local facts
    facts=$(kwin_eval "(() => {
        const w = windows().find(w => w.caption === '$1' && !w.minimized && !w.hidden);
        if (!w) return null;
        const rect = r => [r.x, r.y, r.width, r.height];
        return { frame: rect(w.frameGeometry), client: rect(w.clientGeometry || w.bufferGeometry),
                 area: rect(workspace.clientArea(KWin.PlacementArea, w)),
                 resizable: w.resizeable, maximizable: w.maximizable,
                 x11: typeof w.windowId === 'number', entry: w.desktopFileName, focused: w.active };
    })()") || return 1
    /usr/bin/python3 - "$facts" <<'PY'
import json, os, sys
from gi.repository import GLib

facts = json.loads(sys.argv[1])
if facts:
    facts["app"] = facts["icon"] = ""
    for folder in [GLib.get_user_data_dir()] + GLib.get_system_data_dirs():
        entry = GLib.KeyFile()
        try:
            entry.load_from_file(os.path.join(folder, "applications", facts["entry"] + ".desktop"),
                                 GLib.KeyFileFlags.NONE)
        except GLib.Error:
            continue
        facts["app"] = entry.get_locale_string("Desktop Entry", "Name", None)
        facts["icon"] = entry.get_string("Desktop Entry", "Icon")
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

# screenshot FILE: the whole screen, as PNG.
screenshot() {
    kwin_screenshot "$1"
}

# press_keys KEY... and type_keys TEXT, as screen-text.sh has them: KWin
# takes no X11 test input to a Wayland window.
press_keys() {
    python3 "${BASH_SOURCE%/*}/fake-input.py" "$@"
}
type_keys() {
    # shellcheck disable=SC2046 # a key for each character
    press_keys $(grep -o . <<<"$1")
}
