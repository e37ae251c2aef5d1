#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The site that web.sh builds (it builds it first), played in Debian's
# Chromium and Firefox ESR in an X session with a window manager, as a
# person plays it (in-browser.sh); then on a phone, in Chromium's emulation
# (on-a-phone.sh). Run on Debian 13, as web.sh is.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

# DevTools, through Node, shows what a phone would.
TEST_WEB_PACKAGES=(chromium firefox-esr xvfb xauth x11-utils openbox dbus-daemon xdotool xclip
    imagemagick tesseract-ocr tesseract-ocr-deu python3 nodejs)
bash packaging/web/web.sh
install_packages "${TEST_WEB_PACKAGES[@]}"
for browser in chromium firefox-esr; do
    bash tests/sessions/xsession.sh --wm --needs "$browser xdotool xclip import tesseract" -- \
        bash packaging/web/in-browser.sh "$browser" "$PWD/build-web"
done
echo "== a phone, in Chromium's emulation"
bash packaging/web/on-a-phone.sh "$PWD/build-web"
