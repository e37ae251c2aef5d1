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

WEB_PACKAGES=(brotli gzip fonts-liberation qt6-translations-l10n)
prefix=$(bash packaging/qt/qt.sh wasm | tail -n 1)
install_packages "${WEB_PACKAGES[@]}"
# Debian's emscripten stands where an emsdk would.
export EMSDK=/usr/share/emscripten

build="build-wasm"
site="build-web"
# Debian's qt6-base skips the automatic linking of plugins, which a static
# Qt needs for its platform plugin: without it the page stays blank.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DBUILD_TESTING=OFF \
    -DTOMBELO_WERROR="${TOMBELO_WERROR:-OFF}"
cmake --build "$build" --target tombelo

rm -rf "$site"
mkdir -p "$site"
cp "$build"/tombelo.wasm "$build"/tombelo.js "$build"/qtloader.js "$site/"
cp packaging/web/page.js packaging/web/page.css packaging/web/service-worker.js \
    packaging/web/manifest.webmanifest "$site/"
cp packaging/icons/de.tombelo.tombelo.svg "$site/icon.svg"
cp packaging/icons/de.tombelo.tombelo-256.png "$site/icon-256.png"
cp packaging/icons/de.tombelo.tombelo-32.png "$site/favicon.png"
# The page knows how large the game is, for its progress while loading; the
# service worker's cache is named after what it holds, so that a new build
# replaces the old one.
wasm_bytes=$(stat -c %s "$site/tombelo.wasm")
files=(index.html page.js page.css qtloader.js tombelo.js tombelo.wasm manifest.webmanifest
    icon.svg icon-256.png favicon.png)
sed "s/@WASM_BYTES@/$wasm_bytes/; s/@VERSION@/$(project_version)/" packaging/web/index.html \
    >"$site/index.html"
release=$( (cd "$site" && cat "${files[@]}") | sha256sum | cut -c1-16)
sed -i "s/@RELEASE@/$release/" "$site/service-worker.js"
# Precompressed for any host that serves them (see the README).
for file in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.wasm "$site"/*.svg \
    "$site"/*.webmanifest; do
    brotli --best --keep --force "$file"
    gzip --best --keep --force --no-name "$file"
done
echo "the site, in $site/:"
ls -l "$site"
printf 'over the wire with brotli: %s bytes\n' \
    "$(cat "$site"/*.br "$site"/*.png | wc -c)"
