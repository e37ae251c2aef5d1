# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by every script of ours that cleans up on exit or waits for
# something: the one way to do each.

# at_exit COMMAND: COMMAND is run when the script exits, after the clean-ups
# added later (the last first); one EXIT trap holds them all. A TERM, INT or
# HUP ends the script through it too.
AT_EXIT=()
at_exit() {
    AT_EXIT=("$1" "${AT_EXIT[@]}")
    trap 'for command in "${AT_EXIT[@]}"; do eval "$command"; done' EXIT
    trap 'exit 143' TERM INT HUP
}

# wait_until PID COMMAND...: true once COMMAND succeeds, within
# $wait_seconds (30 s unless the script sets more); false at once when the
# process PID has ended ("-": none to watch).
wait_seconds=30
wait_until() {
    local pid=$1 _
    shift
    for _ in $(seq $((wait_seconds * 20))); do
        "$@" >/dev/null 2>&1 && return 0
        [ "$pid" = - ] || kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
