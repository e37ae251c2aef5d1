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
#                           offscreen, on X11 and on Wayland (build-bench/); a
#                           ratio fails beyond its target times F (default 1)
#   bash build.sh package   the Debian package (build-pkg/tombelo_*.deb)
#   bash build.sh package-check   the package built twice in clean roots of
#                           this machine's release, checked as Debian checks it
#   bash build.sh lint      clang-tidy and clang-format over the project's sources
#   bash build.sh mutants [--jobs N] [--survivors] [PATH...]   plants faults one by one
#                           in a copy of the tree (game/, window/, main.cpp, or
#                           only PATHs) and runs the tests; lists the faults no
#                           test caught (--survivors: only the last run's)
#   bash build.sh icons     renders packaging/icons/*.png again from the SVG, and
#                           window/icons/*.rgba (their pixels) from those
#   bash build.sh screenshot   takes the README's picture again (docs/tombelo.png)
#   bash build.sh test-on RELEASE   test and package-check in a fresh root of
#                           RELEASE (bookworm, trixie, unstable), made here
#
# TOMBELO_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation qt6-translations-l10n)
TEST_PACKAGES=(xvfb dbus-daemon at-spi2-core libglib2.0-bin openbox wmctrl x11-utils
    x11-xserver-utils imagemagick util-linux qt6ct weston qt6-wayland wayland-utils
    orca speech-dispatcher bsdutils)
# The release's default clang, with its runtime (the fuzzer and sanitizers).
FUZZ_PACKAGES=(clang libclang-rt-dev llvm)
BENCH_PACKAGES=(libbenchmark-dev)
PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper file)
CHECK_PACKAGES=(mmdebstrap lintian devscripts blhc piuparts autopkgtest diffoscope-minimal
    desktop-file-utils appstream appstream-compose librsvg2-common)
LINT_PACKAGES=(clang clang-tidy clang-format libclang-rt-dev libbenchmark-dev git reuse)
ROOT_PACKAGES=(mmdebstrap)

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

# The tree as it is, without builds or history, as a tar stream.
source_tar() {
    tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./.cache -cf - .
}

# build_deb DIR: builds the Debian package on this machine, from a copy of
# the tree in DIR/tombelo-VERSION; the .deb, .buildinfo and .changes land in
# DIR.
build_deb() {
    local out=$1 version
    version=$(package_version)
    rm -rf "$out"
    mkdir -p "$out/tombelo-$version"
    source_tar | tar -xf - -C "$out/tombelo-$version"
    (cd "$out/tombelo-$version" && dpkg-buildpackage -us -uc -b)
}

# The Debian release this machine runs, as the archive names it.
this_release() {
    if grep -q sid /etc/debian_version; then
        echo unstable
    else
        (. /etc/os-release && echo "$VERSION_CODENAME")
    fi
}

MIRROR=${TOMBELO_MIRROR:-http://deb.debian.org/debian}

# root_options RELEASE: sets ROOT_OPTIONS to what mmdebstrap and piuparts
# need for a root of RELEASE. The unstable archive reached here may be a
# snapshot whose Release file has expired.
root_options() {
    ROOT_OPTIONS=()
    case $1 in
    unstable | sid) ROOT_OPTIONS+=(--aptopt='Acquire::Check-Valid-Until "false"') ;;
    esac
}

# build_in_root DIR BUILDPATH LOCALE TZ UMASK TIME: builds the Debian package
# as Debian's build daemons do: in a clean root of this machine's release that
# has only the build dependencies, as a user without rights, in BUILDPATH,
# with that locale, time zone and umask, and the clock moved by TIME
# (faketime; empty: as it is). The .deb files, .buildinfo, .changes and the
# build log land in DIR.
build_in_root() {
    local out=$1 path=$2 locale=$3 zone=$4 mask=$5 time=$6 release
    release=$(this_release)
    rm -rf "$out"
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    source_tar >"$out/source.tar"
    root_options "$release"
    # The hooks run with the root as $1 and these variables in their
    # environment.
    # shellcheck disable=SC2016
    as_root env OUT="$out" BUILDPATH="$path" TREE="$path/tombelo-$(package_version)" \
        LOCALE="$locale" ZONE="$zone" MASK="$mask" SHIFT="$time" \
        OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
        mmdebstrap --quiet "${ROOT_OPTIONS[@]}" --variant=buildd --include=passwd,faketime,locales-all \
        --customize-hook='mkdir -p "$1$TREE" && tar -xf "$OUT/source.tar" -C "$1$TREE"' \
        --customize-hook='chroot "$1" useradd --create-home builder' \
        --customize-hook='chroot "$1" chown -R builder "$BUILDPATH"' \
        --customize-hook='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q "$TREE"' \
        --customize-hook='chroot "$1" runuser -u builder -- env -i PATH=/usr/bin:/bin \
            HOME=/home/builder LC_ALL="$LOCALE" TZ="$ZONE" DEB_BUILD_OPTIONS="$OPTIONS" \
            FAKETIME_DONT_FAKE_MONOTONIC=1 \
            bash -c "umask $MASK && cd \"\$0\" && \${1:+faketime \"\$1\"} dpkg-buildpackage -us -uc -b" \
            "$TREE" "$SHIFT" >"$OUT/build.log" 2>&1 || { tail -n 100 "$OUT/build.log"; exit 1; }' \
        --customize-hook='cp "$1$BUILDPATH"/*.deb "$1$BUILDPATH"/*.buildinfo "$1$BUILDPATH"/*.changes "$OUT/"' \
        "$release" /dev/null "$MIRROR"
    rm "$out/source.tar"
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
    if [ "${2:-}" = --under-load ]; then
        # Every test that starts a desktop part, N times each, beside six
        # CPU-bound processes: none may fail by chance on a busy machine.
        runs=${3:?usage: build.sh test --under-load N}
        load=()
        for _ in 1 2 3 4 5 6; do
            yes >/dev/null &
            load+=($!)
        done
        trap 'kill "${load[@]}" 2>/dev/null || true' EXIT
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
    on_display=("$bench" --benchmark_filter='Start|Guess|ThreeLabels' "${@:2}")
    missed=()
    QT_QPA_PLATFORM=offscreen "$bench" "${@:2}" || missed+=(offscreen)
    QT_QPA_PLATFORM=xcb bash tests/xsession.sh -- "${on_display[@]}" || missed+=(X11)
    bash tests/waylandsession.sh --plugins "$(qtpaths6 --query QT_INSTALL_PLUGINS)" \
        -- "${on_display[@]}" || missed+=(Wayland)
    [ ${#missed[@]} = 0 ] || {
        echo "benchmark targets missed on: ${missed[*]}" >&2
        exit 1
    }
    ;;
package)
    install_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_deb build-pkg
    ls build-pkg/*.deb
    ;;
package-check)
    install_packages "${PACKAGE_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    release=$(this_release)
    version=$(package_version)
    arch=$(dpkg --print-architecture)
    deb=build-pkg/tombelo_${version}_$arch.deb

    # Built in a clean root of this release, its offscreen tests run in the
    # build; then built again, in another path, in another locale and time
    # zone, with another umask and the clock a year and a month ahead.
    build_in_root build-pkg /build/tombelo C.UTF-8 UTC0 0022 ""
    build_in_root build-pkg-again /build/elsewhere/much/deeper fr_CH.UTF-8 XYZ-14 0002 "+397 days"
    grep -E "^[0-9]+% tests passed|tests? (passed|failed)" build-pkg/build.log ||
        grep -q "nocheck" <<<"${DEB_BUILD_OPTIONS:-}" || {
        echo "the package's build ran no test" >&2
        exit 1
    }
    for built in build-pkg/*.deb; do
        again=build-pkg-again/$(basename "$built")
        if ! cmp "$built" "$again"; then
            diffoscope "$built" "$again" || true
            echo "two builds of the same tree differ: $(basename "$built")" >&2
            exit 1
        fi
    done
    echo "reproducible: two builds that vary path, time, locale, time zone and umask are the same"

    # Debian's own checks of the package, pedantic ones included, by this
    # release's lintian; every hardening flag in every compiler line.
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic build-pkg/*.changes
    echo "lintian: no tags"
    blhc --all --debian --line-numbers build-pkg/build.log
    echo "blhc: every compiler and linker line has the hardening flags"

    # What the package installs, read from the package itself.
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    contents=$scratch/contents
    dpkg-deb -x "$deb" "$contents"
    desktop-file-validate "$contents/usr/share/applications/de.tombelo.tombelo.desktop"
    grep -qx 'Exec=/usr/games/tombelo' "$contents/usr/share/applications/de.tombelo.tombelo.desktop"
    appstreamcli validate --pedantic --no-net \
        "$contents/usr/share/metainfo/de.tombelo.tombelo.metainfo.xml"
    # The catalogue that GNOME Software and KDE Discover show, made from the
    # package as Debian makes it: the game is in it, with its icon, and
    # composing it raised no error or warning. Reading the SVG icon takes
    # gdk-pixbuf's SVG loader (librsvg2-common).
    composed=$scratch/composed
    appstreamcli compose --no-net --no-color --print-report=full --origin=tombelo \
        --result-root="$composed" "$contents" | tee build-pkg/compose.log
    if grep -qE '^ +[EW]: ' build-pkg/compose.log; then
        echo "composing the software catalogue raised errors or warnings" >&2
        exit 1
    fi
    catalogue=$(find "$composed" -name 'tombelo.xml.gz')
    zcat "$catalogue" | grep -q '<id>de.tombelo.tombelo</id>' ||
        { echo "the software catalogue does not list the game" >&2; exit 1; }
    zcat "$catalogue" | grep -q '<icon type="cached"' ||
        { echo "the software catalogue has no icon for the game" >&2; exit 1; }
    # PNG, or JPEG XL from AppStream 1.2 on.
    find "$composed" -path '*icons*' -name 'de.tombelo.tombelo.*' | grep -q . ||
        { echo "composing the catalogue drew no icon" >&2; exit 1; }
    echo "software catalogue: the game with its icon"
    # Position-independent, stack protector, read-only relocations, immediate
    # binding, control-flow protection: none may be missing. Branch protection
    # exists on arm64 alone; Debian 13's hardening-check asks for it on every
    # architecture.
    hardening_options=()
    if [ "$arch" != arm64 ] && grep -q nobranchprotection "$(command -v hardening-check)"; then
        hardening_options+=(--nobranchprotection)
    fi
    if ! hardening-check "${hardening_options[@]}" "$contents/usr/games/tombelo"; then
        echo "the game lacks hardening" >&2
        exit 1
    fi

    # Installed into and purged from a minimal root of this release, it
    # leaves nothing behind.
    root_options "$release"
    as_root mmdebstrap --quiet "${ROOT_OPTIONS[@]}" --variant=minbase "$release" \
        build-pkg/piuparts-base.tar.gz "$MIRROR"
    piuparts_options=(--basetgz=build-pkg/piuparts-base.tar.gz --distribution="$release"
        --mirror="$MIRROR main" --fail-if-inadequate)
    [ ${#ROOT_OPTIONS[@]} = 0 ] || piuparts_options+=(--no-check-valid-until)
    as_root piuparts "${piuparts_options[@]}" "$deb"

    # Debian's test of the installed package (debian/tests), on this machine.
    trap 'rm -rf "$scratch"; as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tombelo >/dev/null 2>&1 || true' EXIT
    mkdir -p build-pkg/source
    source_tar | tar -xf - -C build-pkg/source
    autopkgtest -B "$deb" build-pkg/source -- null
    echo "package: built clean and reproducibly, lintian- and blhc-clean, hardened," \
        "installed and purged by piuparts, passes autopkgtest on $release"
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
mutants)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" python3
    # The faults go into a copy; the tree itself is never touched.
    rm -rf build-mutants/tree
    mkdir -p build-mutants/tree
    source_tar | tar -xf - -C build-mutants/tree
    /usr/bin/python3 mutants/mutants.py --tree build-mutants/tree --build build-mutants/build "${@:2}"
    ;;
icons)
    install_packages librsvg2-bin imagemagick
    for size in 16 24 32 48 64 128 256; do
        rsvg-convert --width "$size" --height "$size" packaging/icons/de.tombelo.tombelo.svg \
            --output "packaging/icons/de.tombelo.tombelo-$size.png"
        # The same pixels for the window (up to 128 px), as RGBA bytes.
        [ "$size" -gt 128 ] ||
            convert "packaging/icons/de.tombelo.tombelo-$size.png" -depth 8 \
                "RGBA:window/icons/de.tombelo.tombelo-$size.rgba"
    done
    ls packaging/icons window/icons
    ;;
screenshot)
    install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" xdotool
    configure build
    cmake --build build --target tombelo
    bash tests/xsession.sh --wm --needs "xdotool wmctrl import convert qt6ct" -- \
        bash docs/screenshot.sh "$PWD/build/tombelo" "$PWD/build/tests/dark-desktop" docs/tombelo.png
    ;;
test-on)
    release=${2:?usage: build.sh test-on RELEASE (bookworm, trixie, unstable)}
    install_packages "${ROOT_PACKAGES[@]}"
    root=$PWD/build-root-$release
    # Whatever happens, nothing stays mounted in the root.
    unmount_root() {
        for mount in dev sys proc; do
            as_root umount --recursive --lazy "$root/$mount" 2>/dev/null || true
        done
    }
    unmount_root
    as_root rm -rf "$root"
    trap unmount_root EXIT
    root_options "$release"
    as_root mmdebstrap --quiet "${ROOT_OPTIONS[@]}" --variant=apt "$release" "$root" "$MIRROR"
    as_root mkdir "$root/src"
    source_tar | as_root tar -xf - -C "$root/src"
    as_root mount -t proc proc "$root/proc"
    as_root mount --rbind /sys "$root/sys"
    as_root mount --make-rslave "$root/sys"
    as_root mount --rbind /dev "$root/dev"
    as_root mount --make-rslave "$root/dev"
    # The README's test command and the package check, as on a fresh machine
    # of that release.
    as_root chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" TOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" \
        TOMBELO_MIRROR="$MIRROR" \
        bash -c 'cd /src && bash build.sh test && bash build.sh package-check'
    echo "test-on $release: the tests and the package check passed"
    ;;
*)
    sed -n '/^# Set-up/,/^# TOMBELO_WERROR/p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
