#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The game for the browser, built with emscripten against the Qt for
# WebAssembly that packaging/qt/qt.sh builds, and put together as a static
# site in build-web/: the page, the game's .wasm and .js, Qt's loader, the
# web-app manifest, the icons and the service worker, each text and program
# file beside its precompressed .br and .gz. Run on Debian 13 (build.sh web
# sees to it).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

WEB_PACKAGES=(brotli gzip fonts-liberation qt6-translations-l10n dpkg-dev)
prefix=$(bash packaging/qt/qt.sh wasm | tail -n 1)
install_packages "${WEB_PACKAGES[@]}"
# Debian's emscripten stands where an emsdk would.
export EMSDK=/usr/share/emscripten

# rcc stamps each built-in file with this time, not the file's own: the
# same commit makes the same site.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH

build="build-wasm"
site="build-web"
# Debian's qt6-base skips the automatic linking of plugins, which a static
# Qt needs for its platform plugin: without it the page stays blank.
for_toolchain "$build" "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DBUILD_TESTING=OFF \
    -DTOMBELO_WERROR="${TOMBELO_WERROR:-OFF}"
cmake --build "$build" --target tombelo

rm -rf "$site"
mkdir -p "$site"
cp "$build"/tombelo.wasm "$build"/tombelo.js "$build"/qtloader.js "$site/"
cp packaging/web/index.html packaging/web/page.js packaging/web/page.css \
    packaging/web/manifest.webmanifest "$site/"
cp packaging/icons/de.tombelo.tombelo.svg "$site/icon.svg"
cp packaging/icons/de.tombelo.tombelo-256.png "$site/icon-256.png"
cp packaging/icons/de.tombelo.tombelo-32.png "$site/favicon.png"
bash packaging/web/seal.sh "$site"
echo "the site, in $site/:"
ls -l "$site"
printf 'over the wire with brotli: %s bytes\n' \
    "$(cat "$site"/*.br "$site"/*.png | wc -c)"
