#!/bin/bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Runs a command as if the machine had slept for a day since boot: in a time
# namespace whose boot-time clock is a day ahead of its monotonic clock.
# Usage: after-suspend.sh COMMAND [ARGS...]
set -euo pipefail
if ! unshare --time --boottime 86400 true 2>/dev/null; then
    if [ "${CI:-}" = true ]; then
        echo "after-suspend: no time namespace here (unshare --time needs root)" >&2
        exit 1
    fi
    echo "after-suspend: no time namespace here (unshare --time needs root): skipped"
    exit 77
fi
exec unshare --time --boottime 86400 "$@"
