#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The Windows build tested under Wine (windows.sh builds it first): its tests
# as Windows programs on Qt's Windows platform, then an upgrade from an
# earlier version, the game played through its window, and the uninstaller,
# in a fresh Wine prefix, in an X server with a window manager
# (under-wine.sh). Run on Debian 13, as windows.sh is.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

# Tesseract reads the game's answers off the screen; fontTools gives the
# prefix its Arial.
TEST_WINDOWS_PACKAGES=(wine wine64 xvfb xauth x11-utils openbox dbus-daemon xdotool xclip
    imagemagick tesseract-ocr tesseract-ocr-deu fonts-liberation python3-fonttools)
bash packaging/windows/windows.sh
install_packages "${TEST_WINDOWS_PACKAGES[@]}"
qt=$(bash packaging/qt/qt.sh windows | tail -n 1)

version=$(project_version)
out=$PWD/build-windows
stage=$out/stage/tombelo-$version
# The version before this one, as the upgrade meets it: it shipped one file
# more, a style plugin that a stale copy would have Qt load.
earlier=$out/test/earlier
rm -rf "$earlier"
mkdir -p "$earlier"
cp -a "$stage" "$earlier/stage"
styles=("$stage"/styles/*.dll)
cp "${styles[0]}" "$earlier/stage/styles/qoldstyle.dll"
. packaging/windows/installer.sh
installer "$earlier/stage" 0.9.0 "$out/build/desktop/windows/tombelo.ico" \
    "$earlier/tombelo-0.9.0-setup.exe" >/dev/null
# An uninstaller that fails, put in the earlier version's place.
echo 'int main() { return 1; }' | x86_64-w64-mingw32-g++-posix -x c++ -o "$earlier/failing.exe" -

export WINEPREFIX=$out/wine
rm -rf "$WINEPREFIX"
bash tests/sessions/xsession.sh --wm --needs "wine wineserver xdotool xclip import tesseract" -- \
    bash packaging/windows/under-wine.sh "$out/build" "$qt" "$stage" \
    "$out/tombelo-$version-setup.exe" "$earlier/tombelo-0.9.0-setup.exe" "$earlier/failing.exe"
