# shellcheck shell=bash
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by every script of ours that cleans up on exit or waits for
# something: the one way to do each.

# at_exit COMMAND [ARGUMENT...]: COMMAND, with its arguments as they are
# now, is run when the script exits, after the clean-ups added later (the
# last first); one that fails stops none of the others. One EXIT trap holds
# them all, and a TERM, INT or HUP ends the script through it too. Where
# what is to be cleaned up is known only at the end, COMMAND is a function.
AT_EXIT=()
at_exit() {
    AT_EXIT=("$(printf '%q ' "$@")" "${AT_EXIT[@]}")
    trap run_at_exit EXIT
    trap 'exit 143' TERM INT HUP
}
run_at_exit() {
    local command
    for command in "${AT_EXIT[@]}"; do
        eval "$command" || true
    done
}

# end_processes PID...: each of them sent TERM, where it still runs.
end_processes() {
    [ $# = 0 ] || kill "$@" 2>/dev/null || true
}

# ended PID: whether the process PID has ended.
ended() {
    ! kill -0 "$1" 2>/dev/null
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
        [ "$pid" = - ] || ! ended "$pid" || return 1
        sleep 0.05
    done
    return 1
}

# for_toolchain BUILD TOOLCHAIN: empties the CMake build folder BUILD where
# it was configured with another toolchain file. CMake reads the toolchain
# only when a folder is first configured, so a Qt built anew (a new patch or
# option) would otherwise go unused.
for_toolchain() {
    local cached
    cached=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
    if [ -n "$cached" ] && [ "$cached" != "$2" ]; then
        echo "$1 was built against $cached; building it anew" >&2
        rm -rf "$1"
    fi
}
