#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The package on Debian's other architectures (build.sh test-arch calls this):
#
#   test-arch.sh ARCH [RELEASE]   built for ARCH the standard Debian way (cross
#                           from this machine; i386 also natively, where the kernel
#                           runs i386 programs), its tests run as ARCH programs,
#                           installed through multiarch and its autopkgtest passed
#                           there (RELEASE: trixie)
#
# Where this machine does not run ARCH's programs itself, it registers
# qemu-user's emulator for ARCH with the kernel's binfmt_misc (mounting
# /proc/sys/fs/binfmt_misc first where it is not), with the flag F, so that
# the emulator serves the roots too; the registration stays until the
# machine restarts (docs/packaging.md).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
. tools/roots.sh

ARCH_PACKAGES=(qemu-user-static binfmt-support arch-test dpkg-dev)
# Debian's release architectures.
ARCHITECTURES=(amd64 arm64 armel armhf i386 ppc64el riscv64 s390x)

# runs_here ARCH: whether this machine runs ARCH's programs itself.
runs_here() {
    arch-test -n "$1" >/dev/null 2>&1
}

# emulate ARCH: ARCH's programs run here, through qemu-user where the
# processor or the kernel does not run them itself (arch-test asks it), and
# in every root too: binfmt_misc opens the emulator when it is registered
# ("F").
emulate() {
    local arch=$1 emulator
    runs_here "$arch" && return 0
    [ -e /proc/sys/fs/binfmt_misc/register ] ||
        as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    case $arch in
    arm64) emulator=qemu-aarch64 ;;
    armel | armhf) emulator=qemu-arm ;;
    ppc64el) emulator=qemu-ppc64le ;;
    riscv64) emulator=qemu-riscv64 ;;
    s390x) emulator=qemu-s390x ;;
    i386) emulator=qemu-i386 ;;
    *)
        echo "$arch's programs do not run here, and no emulator is known for it" >&2
        return 1
        ;;
    esac
    if [ "$emulator" = qemu-i386 ]; then
        # qemu-user-static registers no emulator for i386 on amd64, whose
        # kernels mostly run i386 programs themselves; some (in virtual
        # machines) do not. The ELF header of a 32-bit x86 program.
        [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] ||
            printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
            as_root tee /proc/sys/fs/binfmt_misc/register >/dev/null
    else
        as_root update-binfmts --enable "$emulator" 2>/dev/null || true
    fi
    if ! grep -q '^flags: .*F' "/proc/sys/fs/binfmt_misc/$emulator" ||
        ! arch-test "$arch" >/dev/null; then
        echo "$arch's programs cannot run here: $emulator is not registered with binfmt_misc" \
            "(flag F)" >&2
        return 1
    fi
}

# build_for ROOT ARCH LOG [PROFILES]: the package built in ROOT for ARCH
# (a cross build when ROOT's own architecture differs), with its tests, as
# a user without rights; its files land in ROOT's /build.
build_for() {
    local root=$1 arch=$2 log=$3 profiles=${4:-} version tree
    version=$(package_version)
    tree=/build/tombelo-$version
    as_root mkdir -p "$root$tree"
    source_tar | as_root tar -xf - -C "$root$tree"
    in_root "$root" useradd --create-home builder
    in_root "$root" chown -R builder /build
    in_root "$root" apt-get build-dep -y -q -a "$arch" ${profiles:+-P "$profiles"} "$tree" \
        >"$log" 2>&1 || {
        tail -n 40 "$log"
        return 1
    }
    # shellcheck disable=SC2016 # expanded by the shell in the root
    in_root "$root" runuser -u builder -- env -i PATH=/usr/bin:/bin HOME=/home/builder \
        LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" \
        bash -c 'cd "$0" && dpkg-buildpackage -us -uc -b -a "$1" ${2:+-P"$2"}' \
        "$tree" "$arch" "$profiles" >>"$log" 2>&1 || {
        tail -n 100 "$log"
        return 1
    }
    grep -E "^[0-9]+% tests passed" "$log" || {
        echo "the build for $arch ran no test" >&2
        return 1
    }
}

# hardening_of ROOT ARCH: every hardening feature that ARCH has is in the
# game built for it, as the root's hardening-check reads it. Control-flow
# protection exists on x86 alone, branch protection on arm64 alone; the
# fortified calls are left to blhc (see package-check).
hardening_of() {
    local root=$1 arch=$2 options=(--nofortify)
    in_root "$root" apt-get install -y -q --no-install-recommends devscripts binutils-multiarch \
        >/dev/null
    case $arch in
    amd64 | i386) options+=(--nobranchprotection) ;;
    arm64) options+=(--nocfprotection) ;;
    *) options+=(--nocfprotection --nobranchprotection) ;;
    esac
    # An older hardening-check (Debian 12's) checks no branch protection and
    # knows no option to skip it.
    # shellcheck disable=SC2016 # expanded by the shell in the root
    in_root "$root" bash -c 'rm -rf /tmp/game && dpkg-deb -x /build/tombelo_*_"$0".deb /tmp/game &&
        known=() && for option; do
            ! hardening-check --help 2>&1 | grep -q -- "$option" || known+=("$option")
        done &&
        hardening-check "${known[@]}" /tmp/game/usr/games/tombelo' "$arch" "${options[@]}"
}

# run_test_command ROOT TREE [--env=NAME=VALUE...]: the test of the installed
# game, the first of TREE/debian/tests/control, in TREE, after its Depends
# other than the package itself are installed.
run_test_command() {
    local root=$1 tree=$2 depends command
    shift 2
    local environment=("${@/#--env=/}")
    # Fields of one paragraph, continuation lines joined.
    depends=$(awk '/^$/ {exit} /^Depends:/ {f = 1; sub(/^Depends:/, ""); print; next}
        /^[^ \t]/ {f = 0} f' "$root$tree/debian/tests/control" |
        tr ',\n' '  ' | xargs -n1 | grep -vx tombelo | xargs)
    command=$(awk '/^$/ {exit} /^Test-Command:/ {f = 1; sub(/^Test-Command:/, ""); printf "%s", $0; next}
        /^[^ \t]/ {f = 0} f {printf "%s", $0}' "$root$tree/debian/tests/control")
    # shellcheck disable=SC2086 # one package name each
    in_root "$root" apt-get install -y -q --no-install-recommends $depends >/dev/null
    # shellcheck disable=SC2016 # expanded by the shell in the root
    in_root "$root" env "${environment[@]}" bash -c 'cd "$0" && eval "$1"' "$tree" "$command"
}

test_arch() {
    local arch=$1 release=$2 host version dir root
    host=$(dpkg --print-architecture)
    printf '%s\n' "${ARCHITECTURES[@]}" | grep -qx "$arch" || {
        echo "test-arch: $arch is none of Debian's release architectures (${ARCHITECTURES[*]})" >&2
        return 2
    }
    install_packages "${ARCH_PACKAGES[@]}"
    version=$(package_version)
    emulate "$arch"
    dir=$PWD/build-arch/$arch-$release
    mkdir -p "$dir"
    local start=$SECONDS
    step() {
        echo "test-arch $arch on $release: $* ($((SECONDS - start)) s)"
    }

    # Cross-built from this machine's architecture, as Debian's cross build
    # daemons and Salsa CI build it; the tests run as ARCH programs.
    claim_root "arch-$arch-$release"
    root=$ROOT
    step "a root of $host and $arch"
    local cross=()
    [ "$arch" = "$host" ] || cross=(--architectures="$host,$arch" --include=crossbuild-essential-"$arch")
    make_root "$root" "$release" --variant=buildd --include=passwd "${cross[@]}"
    step "building for $arch"
    local profiles=
    [ "$arch" = "$host" ] || profiles=cross
    build_for "$root" "$arch" "$dir/build.log" "$profiles"
    step "hardening"
    hardening_of "$root" "$arch"

    # Installed through multiarch, the game as an ARCH program under a
    # window manager of this machine's.
    step "installing tombelo:$arch and its autopkgtest"
    in_root "$root" apt-get install -y -q --no-install-recommends autopkgtest \
        "/build/tombelo_${version}_$arch.deb" >"$dir/install.log" 2>&1 || {
        tail -n 40 "$dir/install.log"
        return 1
    }
    # shellcheck disable=SC2016 # a dpkg-query field
    echo "installed: tombelo:$(in_root "$root" dpkg-query -W -f='${Architecture}' tombelo)"
    # Under qemu-s390x, libxcb receives no file descriptor from the X server:
    # the connection breaks (FDPASSING_FAILED) as Qt makes its first shared
    # image, so Qt draws without shared memory there.
    local environment=()
    [ "$arch" != s390x ] || runs_here "$arch" || environment+=(--env=QT_XCB_NO_MITSHM=1)
    local help
    help=$(in_root "$root" autopkgtest --help 2>&1 || true)
    if [[ $help == *--test-architecture* ]] || [ "$arch" = "$host" ]; then
        [ "$arch" = "$host" ] || environment+=(-a "$arch")
        in_root "$root" autopkgtest "${environment[@]}" --test-name=command1 \
            -B "/build/tombelo_${version}_$arch.deb" "/build/tombelo-$version" -- null >"$dir/autopkgtest.log" 2>&1 || {
            tail -n 100 "$dir/autopkgtest.log"
            return 1
        }
        grep -E '^[^ ]+ +PASS' "$dir/autopkgtest.log"
    else
        # Debian 12's autopkgtest makes its dependency package for this
        # machine's architecture, which no tombelo of ARCH satisfies: the
        # test's own command runs, with its dependencies, as autopkgtest
        # would run it.
        run_test_command "$root" "/build/tombelo-$version" "${environment[@]}" \
            >"$dir/autopkgtest.log" 2>&1 || {
            tail -n 100 "$dir/autopkgtest.log"
            return 1
        }
        echo "debian/tests: PASS (run as it stands: this autopkgtest takes no architecture)"
    fi
    unmount_roots

    # i386 also natively, in an i386 root, as Salsa CI builds it, where the
    # kernel runs i386 programs itself. Under qemu-i386 every tool of that
    # root is emulated, and CMake's threaded moc runs abort ("Resource
    # deadlock avoided").
    if [ "$arch" = i386 ] && [ "$host" != i386 ] && ! runs_here i386; then
        step "natively in a root of i386 alone: not here, this kernel runs no i386 program" \
            "itself (arch-test -n i386)"
    elif [ "$arch" = i386 ] && [ "$host" != i386 ]; then
        claim_root "arch-$arch-$release-native"
        root=$ROOT
        step "a root of i386 alone"
        make_root "$root" "$release" --variant=buildd --include=passwd --architectures=i386
        step "building in it"
        build_for "$root" i386 "$dir/build-native.log"
        hardening_of "$root" i386
        unmount_roots
    fi
    step "passed"
}

arch=${1:?usage: build.sh test-arch ARCH [RELEASE] (ARCH: ${ARCHITECTURES[*]})}
test_arch "$arch" "${2:-trixie}"
