#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The Debian package and the clean roots it is built and tested in (build.sh
# calls this; see there for the commands).
#
#   package                 the package, built on this machine (build-pkg/)
#   package-check           built twice in clean roots of this release, the
#                           source and the binaries checked as Debian checks them
#   test-on RELEASE [--under-load N | --bench [OPTIONS]]   build.sh test and
#                           package-check in a fresh root of RELEASE (or build.sh
#                           test --under-load N, or build.sh bench OPTIONS)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
. tools/roots.sh

PACKAGE_PACKAGES=(build-essential dpkg-dev debhelper file)
CHECK_PACKAGES=(mmdebstrap lintian devscripts blhc piuparts autopkgtest diffoscope-minimal
    desktop-file-utils appstream appstream-compose librsvg2-common)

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
    # Every file dated as the release, as a source package unpacks: a file
    # older than the changelog's entry (one written just now, as dch does)
    # would keep its own time in the package, and the second build's
    # faketime shifts the times that stat reads.
    source_tar --mtime="@$(dpkg-parsechangelog -l debian/changelog -S Timestamp)" >"$out/source.tar"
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

# source_lint_exceptions RELEASE VERSION: tags that a release's lintian gives
# the source for what another release needs; each is kept so that one source
# builds and lints on all three.
# - The package follows the newest policy, 4.7.4; older lintians know only
#   their own release's (4.6.2, 4.7.2).
# - Unstable's lintian asks for debhelper compat 14 and for no Priority and
#   Rules-Requires-Root fields where they say the default. Debian 12's
#   debhelper offers no compat 14, its dpkg builds as root without
#   Rules-Requires-Root, and its lintian asks for Priority.
# - A backport's .changes would list every change since the release it
#   backports (dpkg-buildpackage -v); the ones built here are never uploaded.
source_lint_exceptions() {
    local tags
    case $1 in
    bookworm | trixie) tags=newer-standards-version ;;
    *) tags="package-uses-old-debhelper-compat-version,redundant-priority-optional-field,redundant-rules-requires-root-no-field" ;;
    esac
    [[ $2 != *~bpo* ]] || tags+=,backports-changes-missing
    echo "$tags"
}

command=${1:-}
case "$command" in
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

    # The source package, as it would be uploaded, made from a clean copy.
    rm -rf build-pkg/source-package
    mkdir -p "build-pkg/source-package/tombelo-$version"
    source_tar | tar -xf - -C "build-pkg/source-package/tombelo-$version"
    (cd "build-pkg/source-package/tombelo-$version" && dpkg-buildpackage -S -us -uc -d) \
        >build-pkg/source-package.log 2>&1 || {
        cat build-pkg/source-package.log
        exit 1
    }

    # Debian's own checks of the source and the package, pedantic ones
    # included, by this release's lintian; every hardening flag in every
    # compiler line.
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
        --suppress-tags "$(source_lint_exceptions "$release" "$version")" \
        build-pkg/source-package/*_source.changes build-pkg/*.changes
    echo "lintian: no tags on the source or the package"
    blhc --all --debian --line-numbers build-pkg/build.log
    echo "blhc: every compiler and linker line has the hardening flags"

    # What the package installs, read from the package itself.
    scratch=$(mktemp -d)
    at_exit rm -rf "$scratch"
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
    # English first, German beside it.
    for summary in '<summary>Guess a number from 1 to 1000</summary>' \
        '<summary xml:lang="de">Errate eine Zahl zwischen 1 und 1000</summary>'; do
        zcat "$catalogue" | grep -qF "$summary" ||
            { echo "the software catalogue lacks $summary" >&2; exit 1; }
    done
    # PNG, or JPEG XL from AppStream 1.2 on.
    find "$composed" -path '*icons*' -name 'de.tombelo.tombelo.*' | grep -q . ||
        { echo "composing the catalogue drew no icon" >&2; exit 1; }
    echo "software catalogue: the game with its icon, in English and in German"
    # Position-independent, stack protector, read-only relocations, immediate
    # binding, control-flow protection: none may be missing. Branch protection
    # exists on arm64 alone; Debian 13's hardening-check asks for it on every
    # architecture. Whether the sources were built with _FORTIFY_SOURCE is
    # blhc's to check, line by line; hardening-check only guesses it from the
    # calls it finds in the program, and a program needs no fortifiable call.
    hardening_options=(--nofortify)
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

    # Debian's tests of the installed package (debian/tests), on this
    # machine: under a window manager, and in GNOME Shell and KWin sessions. The
    # desktop suite, the other autopkgtest, is what build.sh test runs.
    purge_game() {
        as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tombelo >/dev/null 2>&1
    }
    at_exit purge_game
    mkdir -p build-pkg/source
    source_tar | tar -xf - -C build-pkg/source
    autopkgtest --test-name=command1 --test-name=command2 --test-name=command3 -B "$deb" build-pkg/source -- null
    echo "package: built clean and reproducibly, lintian- and blhc-clean, hardened," \
        "installed and purged by piuparts, passes autopkgtest on $release"
    ;;
test-on)
    release=${2:?usage: build.sh test-on RELEASE (bookworm, trixie, unstable)}
    claim_root "$release"
    root=$ROOT
    make_root "$root" "$release" --variant=apt
    as_root mkdir "$root/src"
    source_tar | as_root tar -xf - -C "$root/src"
    if [ "${3:-}" = --under-load ]; then
        # The desktop tests, again and again beside busy processes.
        runs=${4:?usage: build.sh test-on RELEASE --under-load N}
        in_root "$root" TOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" \
            bash -c "cd /src && bash build.sh test --under-load $((runs))"
        echo "test-on $release: every desktop test passed $runs times under load"
        exit 0
    fi
    if [ "${3:-}" = --bench ]; then
        # The benchmarks with that release's Qt.
        # shellcheck disable=SC2016 # expanded by the shell in the root
        in_root "$root" bash -c 'cd /src && bash build.sh bench "$@"' bench "${@:4}"
        exit 0
    fi
    # The README's test command and the package check, as on a fresh machine
    # of that release.
    in_root "$root" TOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" TOMBELO_MIRROR="$MIRROR" \
        bash -c 'cd /src && bash build.sh test && bash build.sh package-check'
    echo "test-on $release: the tests and the package check passed"
    ;;
*)
    sed -n '/^#   package /,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
    ;;
esac
