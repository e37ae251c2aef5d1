# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the scripts that start a desktop part for a test (xsession.sh,
# waylandsession.sh, screenreader.sh, gnomesession.sh, kwinsession.sh). $session names the script in its
# messages. Parts started in the background are added to parts, scratch
# directories to scratch; both are gone when the script ends, also when a
# timeout kills it.

: "${session:?names the script that sources this}"

# shellcheck source=tools/common.sh
source "${BASH_SOURCE%/*}/../../tools/common.sh"

parts=()
scratch=()
cleanup() {
    end_processes "${parts[@]}"
    # A part that is no child of this shell (a program that a part started)
    # cannot be waited for: it is watched until it has gone, for at most ten
    # seconds, and then killed. The next test finds none of them.
    for pid in "${parts[@]}"; do
        wait "$pid" 2>/dev/null || true
        wait_seconds=10 wait_until - ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "${scratch[@]}"
}
at_exit cleanup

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

# picture_of WINDOW FILE [BOX]: the window's picture in FILE, with the
# rectangle BOX ("X0,Y0 X1,Y1") painted black: a part that changes by
# itself, such as a blinking cursor, is left out.
picture_of() {
    import -window "$1" "$2"
    [ -z "${3:-}" ] || convert "$2" -fill black -draw "rectangle $3" "$2"
}

# has_property WINDOW NAME: whether the X property NAME is set on WINDOW
# (-root, or -id ID). xprop says "NAME:  not found." for one that is not.
has_property() {
    xprop "$@" | grep -q ' = '
}

# property_of PID WINDOW NAME: the value of an X property, once it is set;
# a window manager sets some of its own a moment after it has claimed the
# display. Fails the test, naming the property, when it is still unset
# after the wait, or the part PID has ended.
property_of() {
    local pid=$1
    shift
    wait_until "$pid" has_property "$@" || {
        echo "$session: ${!#} is not set on ${*:1:$#-1}" >&2
        exit 1
    }
    xprop "$@" | sed 's/^[^=]*= //'
}

# private_home: a home, runtime folder and XDG folders of the session's own
# under $home, a scratch folder, exported. The folders of programs' entries
# and icons are made too: a desktop watches only those that there are as it
# starts, and a command may put its own there.
private_home() {
    home=$(mktemp -d)
    scratch+=("$home")
    export HOME=$home/home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
    export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" \
        "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons/hicolor"
    chmod 700 "$XDG_RUNTIME_DIR"
}
