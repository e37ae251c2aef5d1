# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the scripts that open the site in Chromium: how it starts here.
# They source tools/common.sh first.

# chromium_options PROFILE: sets CHROMIUM_OPTIONS to a Chromium of its own
# profile, without first-run pages, updates, reports or translation offers,
# with WebGL in software (Xvfb and headless have no GPU).
chromium_options() {
    CHROMIUM_OPTIONS=(--no-first-run --no-default-browser-check --disable-background-networking
        --disable-component-update --disable-sync --disable-quic --password-store=basic
        --disable-features=Translate --user-data-dir="$1"
        --use-angle=swiftshader --enable-unsafe-swiftshader)
    # Chromium's sandbox does not start as root (a user's does).
    [ "$(id -u)" != 0 ] || CHROMIUM_OPTIONS+=(--no-sandbox)
}

# headless_chromium PROFILE LOG: a headless Chromium for DevTools
# (devtools.mjs), in the background (its process in $CHROMIUM); returns once
# it listens, on the port in $CHROMIUM_PORT, or fails.
headless_chromium() {
    local profile=$1
    chromium_options "$profile"
    chromium "${CHROMIUM_OPTIONS[@]}" --headless --remote-debugging-port=0 about:blank \
        >"$2" 2>&1 &
    CHROMIUM=$!
    wait_seconds=10 wait_until "$CHROMIUM" test -s "$profile/DevToolsActivePort" ||
        { end_processes "$CHROMIUM"; return 1; }
    # shellcheck disable=SC2034 # read by the scripts that source this
    CHROMIUM_PORT=$(head -n 1 "$profile/DevToolsActivePort")
}
