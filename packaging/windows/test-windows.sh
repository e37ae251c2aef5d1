#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The Windows build tested under Wine (windows.sh builds it first): its tests
# as Windows programs on Qt's Windows platform, then the installer, the game
# played through its window, and the uninstaller, in a fresh Wine prefix, in
# an X server with a window manager (under-wine.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

# Debian 12's Wine is 64-bit only, which is all the game and its installer
# need. Tesseract reads the game's answers off the screen.
TEST_WINDOWS_PACKAGES=(wine wine64 xvfb xauth x11-utils openbox dbus-daemon xdotool xclip
    imagemagick tesseract-ocr tesseract-ocr-deu fonts-liberation)
bash packaging/windows/windows.sh
install_packages "${TEST_WINDOWS_PACKAGES[@]}"
qt=$(bash packaging/windows/qt.sh | tail -n 1)

version=$(project_version)
export WINEPREFIX=$PWD/build-windows/wine
rm -rf "$WINEPREFIX"
bash tests/sessions/xsession.sh --wm --needs "wine wineserver xdotool xclip import tesseract" -- \
    bash packaging/windows/under-wine.sh "$PWD/build-windows/build" "$qt" \
    "$PWD/build-windows/tombelo-$version-setup.exe"
