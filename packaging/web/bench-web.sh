#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The page's first frame, from navigation, against the bare window of the
# same Qt for WebAssembly (bench/bare.cpp) on a page of its own, loaded as
# Qt's own loader loads a program (bench/web/): each a first visit in a
# browser context of its own in one headless Chromium, the two in turn.
# Over loopback, 15 times each: fails where the game's median is more than
# 1.10 times the bare one's (times TOLERANCE). Then as a phone on a slow
# link meets them (slow 4G: 1.6 Mbit/s, 150 ms latency, the processor 4
# times slower), 3 times each, reported. Fails too where the game's site is
# more than 2,000,000 bytes over the wire with brotli. Run on Debian 13, as
# web.sh is.
#
#   bench-web.sh [--tolerance=F]
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

tolerance=1
[ "${1:-}" = "" ] || tolerance=${1#--tolerance=}
install_packages chromium nodejs python3 brotli
bash packaging/web/web.sh >/dev/null
prefix=$(bash packaging/qt/qt.sh wasm | tail -n 1)
export EMSDK=/usr/share/emscripten
# The bare window (bench/bare.cpp), set up as the game is, with the same
# fonts and texts built in.
for_toolchain build-wasm-bare "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
cmake -S . -B build-wasm-bare -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DBUILD_TESTING=OFF -DTOMBELO_BENCH=ON >/dev/null
cmake --build build-wasm-bare --target tombelo_bare_window >/dev/null
# The bare program on its page, compressed as the game's site is.
rm -rf build-web-bare
mkdir -p build-web-bare
cp build-wasm-bare/bench/tombelo.js build-wasm-bare/bench/tombelo.wasm \
    build-wasm-bare/bench/qtloader.js bench/web/index.html bench/web/bare.js build-web-bare/
bash packaging/web/compress.sh build-web-bare

scratch=$(mktemp -d)
pids=()
# A browser's helpers may still write to its profile as they end.
stop_all() {
    end_processes "${pids[@]}"
    rm -rf "$scratch" 2>/dev/null || true
}
at_exit stop_all
for site in web web-bare; do
    python3 packaging/web/serve.py "build-$site" >"$scratch/$site.address" &
    pids+=($!)
done
. packaging/web/chromium.sh
headless_chromium "$scratch/profile" /dev/null
pids+=("$CHROMIUM")
both_served() { [ -s "$scratch/web.address" ] && [ -s "$scratch/web-bare.address" ]; }
wait_seconds=5 wait_until - both_served || { echo "bench-web: the servers did not start" >&2; exit 1; }
game_address=$(cat "$scratch/web.address")
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# first_frames ROUNDS LINK: the medians, "GAME BARE", the loads' times beside.
first_frames() {
    node --experimental-websocket --no-warnings packaging/web/devtools.mjs "$CHROMIUM_PORT" \
        first-frames "$1" "$2" "$game_address" "$(cat "$scratch/web-bare.address")" \
        >"$scratch/frames-$2"
    game_ms=$(awk -v game="$game_address" '$1 == game { print $2 }' "$scratch/frames-$2")
    bare_ms=$(awk -v game="$game_address" '$1 != game { print $2 }' "$scratch/frames-$2")
    echo "$(median <<<"$game_ms") $(median <<<"$bare_ms")"
    echo "  the game's: $(sort -n <<<"$game_ms" | paste -sd ' ')" >"$scratch/loads-$2"
    echo "  the bare window's: $(sort -n <<<"$bare_ms" | paste -sd ' ')" >>"$scratch/loads-$2"
}
bytes() { cat "$@" | wc -c; }
site_bytes=$(bytes build-web/*.br build-web/*.png)
echo "over the wire with brotli: the game $site_bytes bytes (target 2,000,000)," \
    "the bare window $(bytes build-web-bare/*.br) bytes"
rounds=15
medians=$(first_frames "$rounds" loopback)
read -r game bare <<<"$medians"
echo "first frame over loopback: the game $game ms, a bare Qt window $bare ms (medians of $rounds)"
cat "$scratch/loads-loopback"
slow_rounds=3
medians=$(first_frames "$slow_rounds" slow-4g)
read -r slow_game slow_bare <<<"$medians"
echo "first frame on slow 4G: the game $slow_game ms, a bare Qt window $slow_bare ms" \
    "(medians of $slow_rounds)"
cat "$scratch/loads-slow-4g"
awk -v game="$game" -v bare="$bare" -v tolerance="$tolerance" 'BEGIN {
    ratio = game / bare
    printf "first-frame ratio over loopback: %.2f (target 1.10", ratio
    if (tolerance != 1) printf ", with a tolerance of %s", tolerance
    print ")"
    exit ratio <= 1.10 * tolerance ? 0 : 1
}' || { echo "the first frame misses its target" >&2; exit 1; }
[ "$site_bytes" -le 2000000 ] || { echo "the site misses its size target" >&2; exit 1; }
