#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Set-up, build and checks of Tombelo on Debian 12. Each command installs what
# it is missing (apt-get; sudo when not root) before it builds.
#
#   bash build.sh play      build and start the game (build/tombelo)
#   bash build.sh test      build and run every test through ctest
#   bash build.sh sanitize  the tests again, built with ASan and UBSan (build-asan/)
#   bash build.sh fuzz [S]  each libFuzzer target for S seconds (default 50)
#   bash build.sh bench     the benchmarks and their ratios (build-bench/)
#   bash build.sh package   the Debian package (build-pkg/tombelo_*.deb)
#   bash build.sh package-check   the package through lintian, a second build,
#                           hardening-check, autopkgtest, install and purge
#   bash build.sh lint      clang-tidy and clang-format over the project's sources
#
# TOMBELO_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation qt6-translations-l10n)
TEST_PACKAGES=(xvfb dbus-daemon at-spi2-core libglib2.0-bin openbox wmctrl x11-utils
    x11-xserver-utils imagemagick util-linux qt6ct weston qt6-wayland wayland-utils
    orca speech-dispatcher bsdutils)
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm)
BENCH_PACKAGES=(libbenchmark-dev)
PACKAGE_PACKAGES=(dpkg-dev debhelper file)
CHECK_PACKAGES=(lintian devscripts autopkgtest diffoscope-minimal desktop-file-utils appstream)
LINT_PACKAGES=(clang clang-tidy clang-format libclang-rt-14-dev libbenchmark-dev git reuse)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages that are not installed yet.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}"
    fi
}

# The version the package is built at, from debian/changelog.
package_version() {
    dpkg-parsechangelog -l debian/changelog -S Version
}

# build_deb DIR: builds the Debian package the way Debian does, from a copy
# of the tree in DIR/tombelo-VERSION; the .deb, .buildinfo and .changes land
# in DIR.
build_deb() {
    local out=$1 version
    version=$(package_version)
    rm -rf "$out"
    mkdir -p "$out/tombelo-$version"
    tar --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . |
        tar -xf - -C "$out/tombelo-$version"
    (cd "$out/tombelo-$version" && dpkg-buildpackage -us -uc -b)
}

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
    ctest --test-dir build --output-on-failure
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
    install_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    configure build-bench -DCMAKE_BUILD_TYPE=Release -DTOMBELO_BENCH=ON -DBUILD_TESTING=OFF
    cmake --build build-bench
    build-bench/bench/tombelo_bench "${@:2}"
    ;;
package)
    install_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_deb build-pkg
    ls build-pkg/*.deb
    ;;
package-check)
    install_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${CHECK_PACKAGES[@]}"
    build_deb build-pkg
    version=$(package_version)
    deb=build-pkg/tombelo_${version}_$(dpkg --print-architecture).deb

    # Debian's own checks of the package, pedantic ones included.
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic build-pkg/*.changes
    echo "lintian: no tags"

    # Reproducible: built again later, elsewhere, it is the same file.
    build_deb build-pkg-again/elsewhere
    again=build-pkg-again/elsewhere/$(basename "$deb")
    if ! cmp "$deb" "$again"; then
        diffoscope "$deb" "$again" || true
        echo "two builds of the same tree differ" >&2
        exit 1
    fi
    echo "reproducible: two builds give the same $(basename "$deb")"

    # Whatever step fails, the package does not stay installed.
    trap 'as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tombelo >/dev/null 2>&1 || true' EXIT
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"
    test "$(command -v tombelo || readlink -f /usr/games/tombelo)" = /usr/games/tombelo
    if ldd /usr/games/tombelo | grep 'not found'; then
        echo "the installed game misses libraries" >&2
        exit 1
    fi
    desktop-file-validate /usr/share/applications/de.tombelo.tombelo.desktop
    grep -qx 'Exec=/usr/games/tombelo' /usr/share/applications/de.tombelo.tombelo.desktop
    appstreamcli validate --no-net /usr/share/metainfo/de.tombelo.tombelo.metainfo.xml
    # Position-independent, stack protector, read-only relocations, immediate
    # binding, control-flow protection: none may be missing.
    hardening=$(hardening-check /usr/games/tombelo)
    echo "$hardening"
    if grep -q ': no' <<<"$hardening"; then
        echo "the installed game lacks hardening" >&2
        exit 1
    fi

    # Debian's test of the installed package (debian/tests).
    autopkgtest -B "$deb" "build-pkg/tombelo-$version" -- null

    # Removed and purged, it leaves nothing behind.
    files=$(dpkg -L tombelo | while read -r path; do [ -d "$path" ] || echo "$path"; done)
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tombelo
    if dpkg-query -W -f='${Status}' tombelo 2>/dev/null | grep -qv 'not-installed'; then
        echo "the package is still known to dpkg: $(dpkg-query -W -f='${Status}' tombelo)" >&2
        exit 1
    fi
    for file in $files; do
        if [ -e "$file" ]; then
            echo "$file is left after purge" >&2
            exit 1
        fi
    done
    echo "package: lintian-clean, reproducible, hardened, tested installed, purged without a trace"
    ;;
lint)
    install_packages "${BUILD_PACKAGES[@]}" "${LINT_PACKAGES[@]}"
    # Every source of ours in one compile database, tests, benchmarks and
    # fuzzers included; only the generated headers are built.
    configure build-lint -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DTOMBELO_BENCH=ON -DTOMBELO_FUZZ=ON
    cmake --build build-lint --target tombelo_game_autogen tombelo_window_autogen tombelo_autogen \
        tst_parse_autogen tst_game_autogen tst_window_autogen tst_wayland_autogen \
        tst_screenreader_autogen tombelo_bench_autogen parse_fuzzer_autogen window_fuzzer_autogen
    sources=$(git ls-files '*.cpp' '*.h')
    clang-format --dry-run --Werror $sources
    reuse lint
    printf '%s\n' $sources | grep '\.cpp$' |
        xargs -P "$(nproc)" -n 1 clang-tidy -p build-lint --quiet
    echo "lint: no findings"
    ;;
*)
    sed -n '/^# Set-up/,/^# TOMBELO_WERROR/p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
