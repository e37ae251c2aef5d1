# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced inside a session that gnomesession.sh started: asks GNOME Shell,
# in its unsafe mode, through its Eval and Screenshot calls.

# shellcheck source=tools/common.sh
source "${BASH_SOURCE%/*}/../../tools/common.sh"

# Eval's code meets Main, Shell and Meta in its scope from GNOME 45 on, a
# module's; before, it imports them.
shell_prelude=
if [ "$(gnome-shell --version | grep -o '[0-9]*' | head -n 1)" -lt 45 ]; then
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

# shell_screenshot FILE: the whole screen, as the shell draws it.
shell_screenshot() {
    gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}
