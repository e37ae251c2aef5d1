#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Serves the site that build.sh web made on 127.0.0.1 and opens it in the
# desktop's browser, or prints its address where there is none. Ctrl+C ends
# it.
#
#   play-web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh
install_packages python3
[ -e build-web/index.html ] || bash build.sh web
port=${1:-8000}
address=http://127.0.0.1:$port/
python3 packaging/web/serve.py build-web "$port" &
server=$!
at_exit end_processes "$server"
echo "Tombelo is at $address (Ctrl+C ends it)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
    xdg-open "$address" >/dev/null 2>&1 || true
fi
wait "$server"
