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
#
# They live outside this tree and the cache, which are shared into them, so
# that no delete of a root can reach either (TOMBELO_ROOTS, by default beside
# the cache): one root a name on this machine, held by one command at a time.
roots_dir() {
    echo "${TOMBELO_ROOTS:-${XDG_CACHE_HOME:-$HOME/.cache}/tombelo-roots}"
}

# mounts_below DIR: every mount point at or below DIR, deepest first.
mounts_below() {
    local dir=$1 target
    findmnt -rn -o TARGET | while read -r target; do
        # findmnt -r writes a blank as \x20.
        target=$(printf '%b' "$target")
        case $target in
        "$dir" | "$dir"/*) printf '%s\t%s\n' "$(tr -cd / <<<"$target" | wc -c)" "$target" ;;
        esac
    done | sort -rn | cut -f2-
}

# unmount_below DIR: whatever is mounted at or below DIR is unmounted,
# whoever mounted it (a run that was killed leaves its shares behind),
# deepest first. Fails, naming them, where some stay.
unmount_below() {
    local dir=$1 mount left mounts
    mapfile -t mounts < <(mounts_below "$dir")
    # A slave first, so that taking it down never reaches the machine's own
    # /dev or /sys, whose peer it may still be.
    for mount in "${mounts[@]}"; do
        as_root mount --make-rslave "$mount" 2>/dev/null || true
    done
    for mount in "${mounts[@]}"; do
        as_root umount "$mount" 2>/dev/null || as_root umount --lazy "$mount" 2>/dev/null || true
    done
    left=$(mounts_below "$dir")
    if [ -n "$left" ]; then
        echo "still mounted below $dir:" >&2
        echo "$left" >&2
        return 1
    fi
}

# remove_root DIR: DIR deleted, once nothing is mounted below it any more;
# where something stays mounted, nothing is deleted.
remove_root() {
    local root=$1
    [ -e "$root" ] || return 0
    unmount_below "$root" || {
        echo "so nothing of $root was deleted" >&2
        return 1
    }
    as_root rm -rf --one-file-system "$root"
}

ROOTS=()
unmount_roots() {
    local root
    for root in "${ROOTS[@]}"; do
        unmount_below "$root" || true
    done
}
at_exit unmount_roots

# claim_root NAME: sets ROOT to where the root NAME lives, once no other
# command holds it; this command holds it until it ends.
claim_root() {
    local dir lock
    dir=$(roots_dir)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd -P)
    ROOT=$dir/$1
    exec {lock}>"$ROOT.lock"
    flock -n "$lock" || {
        echo "waiting for another command that uses the root $ROOT" >&2
        flock "$lock"
    }
}

# make_root DIR RELEASE [mmdebstrap options...]: a fresh root of RELEASE in
# DIR (one that claim_root gave), its package lists fetched, ready to enter.
make_root() {
    local root=$1 release=$2 old
    shift 2
    ROOTS+=("$root")
    # mount is no essential package: a minimal system may lack it.
    install_packages mmdebstrap mount
    # Checkouts made before the roots moved out kept them inside the tree,
    # where a killed run may have left their shares.
    for old in "$PWD"/build-root-*/ "$PWD"/build-arch/*/root*/; do
        [ ! -d "$old" ] || unmount_below "${old%/}" || return 1
    done
    remove_root "$root" || return 1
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
# (RELEASE-NAME in roots_dir) into which this tree and the cache are shared.
# Returns COMMAND's status.
on_release() {
    local release=$1 name=$2 root cache status=0
    shift 2
    if [ "$(this_release)" = "$release" ]; then
        "$@"
        return
    fi
    claim_root "$release-$name"
    root=$ROOT
    cache=$(tombelo_cache)
    mkdir -p "$cache"
    cache=$(cd "$cache" && pwd -P)
    local dir
    for dir in "$(pwd -P)" "$cache"; do
        case $root/ in
        "$dir"/*)
            echo "the root $root would lie inside $dir, which is shared into it;" \
                "set TOMBELO_ROOTS to a folder elsewhere" >&2
            return 1
            ;;
        esac
    done
    echo "on Debian $release, in a fresh root: $root" >&2
    make_root "$root" "$release" --variant=apt
    share_into_root "$root" "$PWD"
    share_into_root "$root" "$cache"
    # shellcheck disable=SC2016 # expanded by the shell in the root
    in_root "$root" TOMBELO_WERROR="${TOMBELO_WERROR:-OFF}" TOMBELO_MIRROR="$MIRROR" \
        TOMBELO_CACHE="$cache" \
        bash -c 'cd "$0" && exec "$@"' "$PWD" "$@" || status=$?
    unmount_roots
    return "$status"
}
