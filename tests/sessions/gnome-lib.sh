# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced inside a session that gnomesession.sh started: asks GNOME Shell,
# in its unsafe mode, through its Eval and Screenshot calls. Its last five
# functions are what session_window.sh asks every session.

# shellcheck source=tools/common.sh
source "${BASH_SOURCE%/*}/../../tools/common.sh"

# Eval's code meets Main, Shell and Meta in its scope from GNOME 45 on, a
# module's; before, it imports them.
shell_version=$(gnome-shell --version | grep -o '[0-9]*' | head -n 1)
shell_prelude=
if [ "$shell_version" -lt 45 ]; then
    shell_prelude="const Main = imports.ui.main; const Shell = imports.gi.Shell;
        const Meta = imports.gi.Meta;"
fi

# shell_eval JS: the value of the expression JS in the shell (Main, Shell
# and Meta are at hand), as JSON; fails where the shell throws.
shell_eval() {
    local reply
    reply=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$shell_prelude $1") || return 1
    # "(true, 'VALUE')"; a throw is "(false, 'MESSAGE')".
    case $reply in
    "(true, '"*) reply=${reply#"(true, '"} ;;
    *) echo "shell_eval: $reply" >&2; return 1 ;;
    esac
    printf '%s\n' "${reply%"')"}"
}

overview_gone() {
    [ "$(shell_eval "Main.overview.visible || Main.overview.animationInProgress")" = false ]
}

# knows_entry NAME: whether the shell has read the program's entry NAME; it
# reads the entries once a folder changes.
knows_entry() {
    [ "$(shell_eval "Shell.AppSystem.get_default().lookup_app('$1') !== null")" = true ]
}

# window_facts TITLE: the window titled TITLE as the shell sees it, once
# shown, as JSON: its frame, client area and work area (each [x, y, width,
# height]), whether it is resizable, maximisable, an X11 client and
# focused, and the top bar's program and icon; null before.
window_facts() {
    shell_eval "(() => {
        const actor = global.get_window_actors().find(a => a.meta_window.get_title() === '$1');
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

# centres_client_only X11: whether a window can centre only its client
# area. GNOME Shell draws an X11 window's frame in a program of its own
# from 44 on, which knows it only once the window is mapped: asked before,
# it tells an empty one (as desktop_session.sh holds it under mutter on X11).
centres_client_only() {
    [ "$1" = True ] && [ "$shell_version" -ge 44 ]
}

# title_bar_has_icon: mutter's frames show a title, and no icon.
title_bar_has_icon() {
    false
}

# screenshot FILE: the whole screen, as the shell draws it, as PNG.
screenshot() {
    gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}
