# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the scripts that start a desktop part for a test (xsession.sh,
# waylandsession.sh, screenreader.sh). $session names the script in its
# messages. Parts started in the background are added to parts, scratch
# directories to scratch; both are gone when the script ends, also when a
# timeout kills it.

parts=()
scratch=()
cleanup() {
    for pid in "${parts[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${parts[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "${scratch[@]}"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# missing WHAT: skips the test (77, which ctest reports as skipped), or fails
# it under CI=true, which must run it.
missing() {
    if [ "${CI:-}" = true ]; then
        echo "$session: $1 is missing, and CI must run this test" >&2
        exit 1
    fi
    echo "$session: $1 is missing: skipped (bash build.sh test installs it)"
    exit 77
}

# wait_until PID COMMAND...: true once COMMAND succeeds, within 30 s; false
# at once when the part PID has ended.
wait_until() {
    local pid=$1
    shift
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
