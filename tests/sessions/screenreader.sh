#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command with the Orca screen reader listening, in a home of its own.
# Meant to run inside xsession.sh --a11y --wm. Orca's debug log, which holds
# every line it speaks (with or without a speech synthesiser), is written
# through a terminal so that it is line-buffered, and named to the command in
# TOMBELO_ORCA_LOG. Orca has started speaking before the command starts.
#
# Usage: screenreader.sh COMMAND [ARGS...]
set -euo pipefail
session=screenreader
# shellcheck source=tests/sessions/session-lib.sh
source "${BASH_SOURCE%/*}/session-lib.sh"

home=$(mktemp -d)
log=$home/orca.log
scratch+=("$home")

fail() {
    echo "screenreader: $*" >&2
    echo "----- what Orca said and reported -----" >&2
    grep -E "SPEECH OUTPUT|ERROR|Traceback|bad content" "$log" >&2 || true
    echo "----- what speech-dispatcher was given -----" >&2
    cat "$home/transcript.txt" >&2 || true
    exit 1
}

# Orca speaks through speech-dispatcher, which Orca starts itself. With no
# synthesiser and no sound card here, its output module writes each message to
# a transcript, and sound goes to ALSA's null device.
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_RUNTIME_DIR=$home/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
echo 'pcm.!default { type null }' >"$home/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
AudioOutputMethod "alsa"
CONF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/transcript.conf" <<'CONF'
GenericExecuteSynth "printf '%s\\n' \'$DATA\' >>\"$HOME/transcript.txt\""
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
CONF

# Orca allows one Orca per user: one that finds another running says so on
# its terminal and ends at once. The last test's Orca may still be on its
# way out on a busy machine, and a test in another root of the same machine
# (roots share the process table) may hold one for a whole play, so it is
# waited for, up to two and a half minutes; one that stays is the user's
# own, which this test must not stop.
orca_runs() { pgrep -u "$(id -u)" -x orca >/dev/null; }
others_gone() { ! orca_runs; }
wait_seconds=150
wait_until $$ others_gone || {
    why="another Orca of this user runs (pid $(pgrep -u "$(id -u)" -x orca | tr '\n' ' '))"
    if [ "${CI:-}" = true ]; then
        echo "screenreader: $why, and Orca allows one per user" >&2
        exit 1
    fi
    echo "screenreader: $why: skipped, as Orca allows one per user"
    exit 77
}

# Orca writes the log to its terminal: script(1) gives it one, and copies
# each line to the file at once. Orca itself is a part too, so that it has
# ended before the next test starts one.
orca_speaks() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log"; }
: >"$log"
# shellcheck disable=SC2016
script --quiet --flush --return \
    --command "sh -c 'echo \$\$ >\"$home/orca.pid\" && exec orca --debug-file=/dev/tty'" \
    "$log" >/dev/null 2>"$home/script.err" &
terminal=$!
parts+=("$terminal")
has_pid() { [ -s "$home/orca.pid" ]; }
wait_until "$terminal" has_pid || fail "Orca did not start: $(cat "$home/script.err")"
orca=$(cat "$home/orca.pid")
parts+=("$orca")
# Orca on a busy machine takes long to start speaking.
wait_seconds=90
wait_until "$orca" orca_speaks || {
    status=0
    kill -0 "$orca" 2>/dev/null || wait "$terminal" || status=$?
    echo "screenreader: Orca did not start speaking (status $status); the end of its log:" >&2
    tail -n 40 "$log" >&2 || true
    cat "$home/script.err" >&2 || true
    fail "Orca did not start speaking"
}
wait_seconds=30

status=0
TOMBELO_ORCA_LOG=$log "$@" || status=$?
[ "$status" = 0 ] || fail "$1 ended with status $status"
