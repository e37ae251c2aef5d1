#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Set-up, build and checks of Tombelo on Debian 12, 13 and unstable. Each
# command installs what it is missing (apt-get; sudo when not root) before it
# builds.
#
#   bash build.sh play      build and start the game (build/tombelo)
#   bash build.sh test      build and run every test through ctest
#   bash build.sh test --under-load N   every test that starts a desktop part,
#                           N times each, beside six CPU-bound processes
#   bash build.sh sanitize  the tests again, built with ASan and UBSan (build-asan/)
#   bash build.sh fuzz [S]  each libFuzzer target for S seconds (default 50)
#   bash build.sh bench [--tolerance=F]   the benchmarks and their ratios
#                           offscreen, on X11 and on Wayland, and the launch to
#                           the first frame on X11 (build-bench/); a ratio fails
#                           beyond its target times F (default 1)
#   bash build.sh package   the Debian package (build-pkg/tombelo_*.deb)
#   bash build.sh package-check   the package built twice in clean roots of
#                           this machine's release, its source and binaries
#                           checked as Debian checks them
#   bash build.sh lint      clang-tidy, clang-format, reuse and shellcheck over the
#                           project's sources
#   bash build.sh mutants [--jobs N] [--survivors] [--changed] [PATH...]   plants
#                           faults one by one in a copy of the tree (game/, window/,
#                           desktop/, main.cpp, or only PATHs) and runs the tests;
#                           lists the faults no test caught (--survivors: only the
#                           last run's; --changed: only in the lines changed since
#                           the last whole run)
#   bash build.sh windows   the game for 64-bit Windows, cross-built on Debian 13
#                           (in a fresh root of it elsewhere) against a Qt built
#                           once from its qt6-base 6.8 source and kept in
#                           ~/.cache/tombelo: a portable zip, an installer and
#                           their SHA256SUMS (build-windows/)
#   bash build.sh test-windows   that build's tests under Wine at 100 and 150 %,
#                           light and dark; then an upgrade from an earlier
#                           version, a game played through the window, uninstalled
#   bash build.sh qt [PLATFORM...]   Qt for Windows and for the browser (windows,
#                           wasm; default both) built ahead into the cache
#   bash build.sh web       the game for the browser, built on Debian 13 (in a fresh
#                           root of it elsewhere) against a Qt for WebAssembly built
#                           once from its qt6-base source and kept in ~/.cache/tombelo:
#                           a static site in build-web/
#   bash build.sh play-web  serves build-web/ on 127.0.0.1 and opens it in the browser
#   bash build.sh test-web  builds the site and plays it in Chromium and Firefox
#   bash build.sh bench-web [--tolerance=F]   the page's first frame against a bare
#                           Qt window's in the same page (target 1.10 times F)
#   bash build.sh test-roots   each command that makes a root (web, windows,
#                           test-on) killed once its root is mounted and run
#                           again: the tree, its history and the cache stay whole
#   bash build.sh icons     renders packaging/icons/*.png again from the SVG
#   bash build.sh screenshot   takes the README's picture again (docs/tombelo.png)
#   bash build.sh test-on RELEASE [--under-load N | --bench [--tolerance=F]]
#                           test and package-check in a fresh root of RELEASE
#                           (bookworm, trixie, unstable), made here; or there the
#                           desktop tests N times under load, or the benchmarks
#   bash build.sh test-arch ARCH [RELEASE]   the package built for ARCH (arm64,
#                           armel, armhf, i386, ppc64el, riscv64, s390x) in fresh
#                           roots of RELEASE (default trixie), its tests run as
#                           ARCH programs, installed and its autopkgtest passed
#
# TOMBELO_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

. tools/setup.sh
. tools/roots.sh

# The release's default clang, with its runtime (the fuzzer and sanitizers).
FUZZ_PACKAGES=(clang libclang-rt-dev llvm)
BENCH_PACKAGES=(libbenchmark-dev libxcb-damage0-dev)
# Lint builds and reads the benchmarks too.
LINT_PACKAGES=(clang clang-tidy clang-format libclang-rt-dev "${BENCH_PACKAGES[@]}" git reuse
    shellcheck)

# configure DIR [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" "$@"
}

command=${1:-}
case "$command" in
play)
    install_packages "${BUILD_PACKAGES[@]}"
    configure build
    cmake --build build --target tombelo
    exec build/tombelo
    ;;
test)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure build
    cmake --build build
    if [ "${2:-}" = --under-load ]; then
        # Every test that starts a desktop part, N times each, beside six
        # CPU-bound processes: none may fail by chance on a busy machine.
        runs=${3:?usage: build.sh test --under-load N}
        load=()
        for _ in 1 2 3 4 5 6; do
            yes >/dev/null &
            load+=($!)
        done
        at_exit end_processes "${load[@]}"
        start=$SECONDS
        ctest --test-dir build -L desktop --repeat until-fail:"$runs" --output-on-failure
        echo "under load: every desktop test passed $runs times in a row beside six busy" \
            "processes ($((SECONDS - start)) s)"
    else
        ctest --test-dir build --output-on-failure
    fi
    ;;
sanitize)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DTOMBELO_SANITIZE=ON
    cmake --build build-asan
    ctest --test-dir build-asan --output-on-failure
    ;;
fuzz)
    seconds=${2:-50}
    install_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOMBELO_FUZZ=ON -DTOMBELO_SANITIZE=ON \
        -DBUILD_TESTING=OFF
    cmake --build build-fuzz
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    for target in parse window; do
        # New inputs go to a scratch corpus; the seeds in fuzz/corpus stay as they are.
        mkdir -p "build-fuzz/corpus/$target" build-fuzz/findings
        echo "fuzzing $target for ${seconds}s"
        log="build-fuzz/$target.log"
        if ! "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix=build-fuzz/findings/ "build-fuzz/corpus/$target" \
            "fuzz/corpus/$target" >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "fuzzing $target found a fault; the input is in build-fuzz/findings/" >&2
            exit 1
        fi
        grep -E '^(Done|stat::)' "$log"
    done
    ;;
bench)
    install_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure build-bench -DCMAKE_BUILD_TYPE=Release -DTOMBELO_BENCH=ON -DBUILD_TESTING=OFF
    cmake --build build-bench
    # The same benchmark offscreen, on an X server and on a Wayland
    # compositor, each in a session of its own; every display is run, and
    # any that misses a target fails the command.
    # Parsing does not depend on the display: offscreen alone.
    bench=$PWD/build-bench/bench/tombelo_bench
    on_display=("$bench" --display-only "${@:2}")
    missed=()
    QT_QPA_PLATFORM=offscreen "$bench" "${@:2}" || missed+=(offscreen)
    QT_QPA_PLATFORM=xcb bash tests/sessions/xsession.sh -- "${on_display[@]}" || missed+=(X11)
    bash tests/sessions/waylandsession.sh --plugins "$(qtpaths6 --query QT_INSTALL_PLUGINS)" \
        -- "${on_display[@]}" || missed+=(Wayland)
    # The start as a player meets it: launched on an X server with a window
    # manager, up to the first whole frame, against the bare window's program.
    QT_QPA_PLATFORM=xcb bash tests/sessions/xsession.sh --wm -- build-bench/bench/tombelo_firstframe \
        "${@:2}" "$PWD/build-bench/tombelo" "$PWD/build-bench/bench/tombelo_bare_window" ||
        missed+=("X11 first frame")
    [ ${#missed[@]} = 0 ] || {
        echo "benchmark targets missed on: ${missed[*]}" >&2
        exit 1
    }
    ;;
windows)
    # From Debian 13's Qt 6.8, a long-term release, whatever this machine runs.
    on_release trixie windows bash packaging/windows/windows.sh
    ;;
test-windows)
    on_release trixie windows bash packaging/windows/test-windows.sh
    ;;
qt)
    # Qt for each platform named (windows, wasm), built ahead into the cache,
    # on Debian 13 as the builds that use it.
    platforms=("${@:2}")
    [ ${#platforms[@]} -gt 0 ] || platforms=(windows wasm)
    # shellcheck disable=SC2016 # expanded by the shell on Debian 13
    on_release trixie qt bash -c 'for platform; do bash packaging/qt/qt.sh "$platform"; done' \
        qt "${platforms[@]}"
    ;;
web)
    # Built from Debian 13's Qt 6.8 and emscripten, whatever this machine runs.
    on_release trixie web bash packaging/web/web.sh
    ;;
play-web)
    exec bash packaging/web/play-web.sh
    ;;
test-web)
    on_release trixie web bash packaging/web/test-web.sh
    ;;
bench-web)
    on_release trixie web bash packaging/web/bench-web.sh "${@:2}"
    ;;
test-roots)
    bash tests/machinery/kill-and-rerun.sh web
    bash tests/machinery/kill-and-rerun.sh windows
    bash tests/machinery/kill-and-rerun.sh test-on trixie
    ;;
package | package-check | test-on)
    # The package and the clean roots it is built and tested in.
    exec bash packaging/package.sh "$@"
    ;;
test-arch)
    exec bash packaging/test-arch.sh "${@:2}"
    ;;
lint)
    install_packages "${BUILD_PACKAGES[@]}" "${LINT_PACKAGES[@]}"
    # Every source of ours in one compile database, tests, benchmarks and
    # fuzzers included; only the generated headers are built.
    configure build-lint -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DTOMBELO_BENCH=ON -DTOMBELO_FUZZ=ON -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON
    cmake --build build-lint --target autogen
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
    clang-format --dry-run --Werror "${sources[@]}"
    reuse lint
    # Every shell script, the sourced ones followed from where they are
    # sourced: any note fails.
    mapfile -t scripts < <({ git ls-files '*.sh'; git grep -lE '^#!.*\b(ba)?sh\b' -- ':!*.sh'; } | sort -u)
    shellcheck --external-sources "${scripts[@]}"
    # Every source this build compiles. The browser's own (desktop/wasm/)
    # only emscripten compiles: this build has no compile command for them,
    # and clang-format reads them above.
    printf '%s\n' "${sources[@]}" | grep '\.cpp$' | while read -r source; do
        ! grep -q "\"file\": \"$PWD/$source\"" build-lint/compile_commands.json ||
            echo "$source"
    done | xargs -P "$(nproc)" -n 1 clang-tidy -p build-lint --quiet
    echo "lint: no findings"
    ;;
mutants)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" python3
    # The faults go into a copy; the tree itself is never touched.
    rm -rf build-mutants/tree
    mkdir -p build-mutants/tree
    source_tar | tar -xf - -C build-mutants/tree
    /usr/bin/python3 mutants/mutants.py --tree build-mutants/tree --build build-mutants/build "${@:2}"
    ;;
icons)
    install_packages librsvg2-bin
    # The sizes are CMakeLists.txt's.
    sizes=$(sed -n 's/^set(TOMBELO_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
    for size in $sizes; do
        rsvg-convert --width "$size" --height "$size" packaging/icons/de.tombelo.tombelo.svg \
            --output "packaging/icons/de.tombelo.tombelo-$size.png"
    done
    ls packaging/icons
    ;;
screenshot)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" xdotool
    configure build
    cmake --build build --target tombelo
    bash tests/sessions/xsession.sh --wm --needs "xdotool wmctrl import convert qt6ct" -- \
        bash tools/screenshot.sh "$PWD/build/tombelo" "$PWD/build/tests/dark-desktop" docs/tombelo.png
    ;;
*)
    sed -n '/^# Set-up/,/^# TOMBELO_WERROR/p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
