#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The site that web.sh builds (it builds it first), played in Debian's
# Chromium, Firefox ESR and WebKitGTK's MiniBrowser (Safari's engine) in an
# X session with a window manager, as a person plays it (in-browser.sh); in
# Firefox with Orca listening, which must say the answers, once the program
# is seen to hold neither the DejaVu fonts nor the MIME database; then a new
# release meeting a returning player, file by file (update.sh); then on a
# phone, in Chromium's emulation, a whole game within the page's memory
# ceiling (in-devtools.sh phone); and last, the site built again from a
# fresh copy of the tree must have the same bytes (same-bytes.sh). Run on
# Debian 13, as web.sh is.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

# DevTools, through Node, shows what a phone would.
TEST_WEB_PACKAGES=(chromium firefox-esr libwebkitgtk-6.0-4 xvfb xauth x11-utils openbox dbus-daemon
    xdotool xclip imagemagick tesseract-ocr tesseract-ocr-deu python3 nodejs orca
    speech-dispatcher at-spi2-core libglib2.0-bin bsdutils util-linux)
bash packaging/web/web.sh
install_packages "${TEST_WEB_PACKAGES[@]}"
echo "== what the program leaves out"
# The DejaVu fonts carry Bitstream's copyright; Qt's MIME types, built-in
# database and all, name the file that they read.
for left_out in "Bitstream" "freedesktop.org.xml"; do
    if grep -q -a -F "$left_out" build-web/tombelo.wasm; then
        echo "test-web: tombelo.wasm holds \"$left_out\"" >&2
        exit 1
    fi
done
echo "neither the DejaVu fonts nor the MIME database are in tombelo.wasm"
tools="xdotool xclip import tesseract"
bash tests/sessions/xsession.sh --wm --needs "chromium $tools" -- \
    bash packaging/web/in-browser.sh chromium "$PWD/build-web"
# MiniBrowser is no command on the path; in-browser.sh finds it.
bash tests/sessions/xsession.sh --wm --needs "$tools" -- \
    bash packaging/web/in-browser.sh minibrowser "$PWD/build-web"
# Firefox passes the page's live region on to a screen reader. (Chromium,
# with one running, hands the game no typed character; see
# docs/testing.md.)
bash tests/sessions/xsession.sh --a11y --wm --needs "firefox-esr $tools orca script" -- \
    bash tests/sessions/screenreader.sh bash packaging/web/in-browser.sh firefox-esr "$PWD/build-web"
echo "== a new release, file by file, in Chromium through DevTools"
bash packaging/web/update.sh "$PWD/build-web"
echo "== a phone, in Chromium's emulation"
bash packaging/web/in-devtools.sh phone "$PWD/build-web"
echo "== the same site, built again in another checkout"
bash packaging/web/same-bytes.sh build-web
