#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command as if the machine had slept for a day since boot: in a time
# namespace whose boot-time clock is a day ahead of its monotonic clock.
# Usage: after-suspend.sh COMMAND [ARGS...]
set -euo pipefail
namespace=(unshare --time --boottime 86400)
# Without root, a user namespace of its own may still make one.
[ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --time --boottime 86400)
if ! "${namespace[@]}" true 2>/dev/null; then
    why="no time namespace here (unshare --time needs root or user namespaces)"
    if [ "${CI:-}" = true ]; then
        echo "after-suspend: $why" >&2
        exit 1
    fi
    echo "after-suspend: $why: skipped"
    exit 77
fi
exec "${namespace[@]}" "$@"
