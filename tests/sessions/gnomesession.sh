#!/bin/bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command in a GNOME Shell session of its own, as a player's starts:
# GNOME Shell headless on Wayland with Xwayland beside it, on a virtual
# monitor of 1280x800, XDG_CURRENT_DESKTOP=GNOME, with a private home,
# runtime directory, D-Bus session and system bus (this machine may have
# none). A small extension of the test's own puts the shell in unsafe mode,
# which its Eval and Screenshot calls need, and leaves the overview. The
# command starts once the shell has started; the shell's log is printed
# when the command fails.
#
# Usage: gnomesession.sh -- COMMAND [ARGS...]
# Inside, the functions of tests/sessions/gnome-lib.sh ask the shell
# (source "$SESSION_LIB").
#
# A missing part skips (exit 77, which ctest reports as skipped) with a message
# saying which; under CI=true it fails instead.
set -euo pipefail
session=gnomesession
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"

[ "${1:-}" = -- ] || {
    echo "usage: gnomesession.sh -- COMMAND..." >&2
    exit 2
}
shift
for tool in gnome-shell Xwayland dbus-daemon dbus-run-session gsettings gdbus; do
    command -v "$tool" >/dev/null || missing "$tool"
done

private_home
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
unset DISPLAY WAYLAND_DISPLAY
log=$home/shell.log
: >"$log"
fail() {
    echo "gnomesession: $*" >&2
    echo "----- gnome-shell's log -----" >&2
    grep -v 'dbus-daemon\[' "$log" | tail -n 60 >&2
    exit 1
}

# A system bus of its own, that lets everyone do everything.
cat >"$home/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$home/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="method_return"/>
    <allow send_type="signal"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="signal"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
system_bus=$(dbus-daemon --config-file="$home/system-bus.conf" --fork --print-pid)
parts+=("$system_bus")
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$home/system-bus

# GNOME 45 on loads extensions as modules, earlier ones as scripts.
version=$(gnome-shell --version | grep -o '[0-9]*' | head -n 1)
extension=$XDG_DATA_HOME/gnome-shell/extensions/tombelo-test@tombelo.de
mkdir -p "$extension"
echo "{\"uuid\": \"tombelo-test@tombelo.de\", \"name\": \"Tombelo's test\"," \
    "\"description\": \"Unsafe mode for the test\", \"shell-version\": [\"$version\"]}" \
    >"$extension/metadata.json"
if [ "$version" -ge 45 ]; then
    cat >"$extension/extension.js" <<'JS'
export default class {
    enable() {
        global.context.unsafe_mode = true;
    }
    disable() {}
}
JS
else
    cat >"$extension/extension.js" <<'JS'
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
        },
        disable() {},
    };
}
JS
fi

export SESSION_LIB=${BASH_SOURCE%/*}/gnome-lib.sh
status=0
# shellcheck disable=SC2016 # expanded by the session's shell
dbus-run-session -- bash -c '
    log=$1
    shift
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.shell enabled-extensions "[\"tombelo-test@tombelo.de\"]"
    gnome-shell --headless --wayland --wayland-display=tombelo-test \
        --virtual-monitor 1280x800 >>"$log" 2>&1 &
    shell=$!
    for _ in $(seq 300); do
        grep -q "GNOME Shell started" "$log" && break
        kill -0 "$shell" 2>/dev/null || exit 101
        sleep 0.1
    done
    grep -q "GNOME Shell started" "$log" || exit 102
    export WAYLAND_DISPLAY=tombelo-test
    DISPLAY=$(grep -o "Using public X11 display :[0-9]*" "$log" | grep -o ":[0-9]*" | head -n 1)
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1)
    export DISPLAY XAUTHORITY
    # The shell starts in its overview; a player who opens a program leaves it.
    source "$SESSION_LIB"
    wait_seconds=10 wait_until "$shell" shell_eval "Main.overview.hide(), true" || exit 103
    wait_seconds=10 wait_until "$shell" overview_gone || exit 104
    status=0
    "$@" || status=$?
    kill -TERM "$shell" 2>/dev/null || true
    wait "$shell" 2>/dev/null || true
    exit "$status"
' gnomesession "$log" "$@" || status=$?
case $status in
0 | 77) exit "$status" ;;
101) fail "gnome-shell ended before it had started" ;;
102) fail "gnome-shell did not start within 30 s" ;;
103) fail "gnome-shell answers no Eval: the test's extension is not enabled" ;;
104) fail "gnome-shell's overview does not close" ;;
*) fail "$1 ended with status $status" ;;
esac
