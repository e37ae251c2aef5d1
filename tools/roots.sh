# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced after tools/setup.sh by the scripts that work in fresh roots of a
# Debian release: making them, entering them, and running one of our
# commands on a release that this machine is not.

# root_options RELEASE: sets ROOT_OPTIONS to what mmdebstrap and piuparts
# need for a root of RELEASE. The unstable archive reached here may be a
# snapshot whose Release file has expired.
root_options() {
    ROOT_OPTIONS=()
    case $1 in
    unstable | sid) ROOT_OPTIONS+=(--aptopt='Acquire::Check-Valid-Until "false"') ;;
    esac
}

# Roots that a command enters: made with mmdebstrap, with /proc, /sys and
# /dev of this machine inside while they are used, and the folders that
# share_into_root gives them; whatever happens, nothing stays mounted.
ROOTS=()
ROOT_SHARES=()
unmount_roots() {
    local root mount
    for mount in "${ROOT_SHARES[@]}"; do
        as_root umount --lazy "$mount" 2>/dev/null || true
    done
    ROOT_SHARES=()
    for root in "${ROOTS[@]}"; do
        for mount in dev sys proc; do
            as_root umount --recursive --lazy "$root/$mount" 2>/dev/null || true
        done
    done
}
at_exit unmount_roots

# make_root DIR RELEASE [mmdebstrap options...]: a fresh root of RELEASE in
# DIR, its package lists fetched, ready to enter.
make_root() {
    local root=$1 release=$2
    shift 2
    ROOTS+=("$root")
    # mount is no essential package: a minimal system may lack it.
    install_packages mmdebstrap mount
    unmount_roots
    # Never below a folder that is still shared into it.
    as_root rm -rf --one-file-system "$root"
    root_options "$release"
    need_mirror
    as_root mmdebstrap --quiet "${ROOT_OPTIONS[@]}" "$@" "$release" "$root" "$MIRROR"
    as_root mount -t proc proc "$root/proc"
    as_root mount --rbind /sys "$root/sys"
    as_root mount --make-rslave "$root/sys"
    as_root mount --rbind /dev "$root/dev"
    as_root mount --make-rslave "$root/dev"
    # mmdebstrap leaves no package lists behind.
    in_root "$root" apt-get update -q >/dev/null
}

# share_into_root ROOT DIR: this machine's DIR at the same path in ROOT, so
# that what is written there stays, and paths read the same inside and out.
share_into_root() {
    local root=$1 dir=$2
    mkdir -p "$dir"
    as_root mkdir -p "$root$dir"
    as_root mount --bind "$dir" "$root$dir"
    ROOT_SHARES+=("$root$dir")
}

# in_root DIR COMMAND...: COMMAND as root in DIR, with a plain environment.
in_root() {
    local root=$1
    shift
    as_root chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" DEBIAN_FRONTEND=noninteractive "$@"
}

# on_release RELEASE NAME COMMAND...: COMMAND, run in this tree on RELEASE:
# here where this machine runs RELEASE, otherwise in a fresh root of it
# (build-root-RELEASE-NAME/) into which this tree and the cache are shared.
# Returns COMMAND's status.
on_release() {
    local release=$1 name=$2 root cache status=0
    shift 2
    if [ "$(this_release)" = "$release" ]; then
        "$@"
        return
    fi
    root=$PWD/build-root-$release-$name
    cache=$(tombelo_cache)
    echo "on Debian $release, in a fresh root: $root" >&2
    make_root "$root" "$release" --variant=apt
    share_into_root "$root" "$PWD"
    share_into_root "$root" "$cache"
    in_root "$root" TOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" TOMBELO_MIRROR="$MIRROR" \
        TOMBELO_CACHE="$cache" \
        bash -c 'cd "$0" && exec "$@"' "$PWD" "$@" || status=$?
    unmount_roots
    return "$status"
}
