#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# kill-and-rerun.sh COMMAND [ARGUMENT...]: `bash build.sh COMMAND` in a clone
# of this tree, with a cache and roots of its own, is killed with SIGKILL
# once its root is mounted (as a closed terminal, the OOM killer or a CI
# timeout would end it), and then run again until its fresh root is mounted
# once more. The clone's uncommitted work, its unpushed commit, its history
# and the cache must be whole after both, and the second run must have made
# its root anew.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh
. tools/roots.sh
[ $# -gt 0 ] || { echo "usage: kill-and-rerun.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
install_packages git mmdebstrap mount

fail() {
    echo "kill-and-rerun $*" >&2
    [ ! -e "$log" ] || { echo "--- what the runs wrote:" >&2; tail -n 30 "$log" >&2; }
    exit 1
}

# On the machine's disk, not in /tmp, which may be a tmpfs of its own.
scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/tombelo-kill.XXXXXX")
scratch=$(cd "$scratch" && pwd -P)
tree=$scratch/tree cache=$scratch/cache roots=$scratch/roots log=$scratch/runs.log
runner=
stop_runner() {
    [ -z "$runner" ] || kill -KILL -- "-$runner" 2>/dev/null || true
    [ -z "$runner" ] || wait "$runner" 2>/dev/null || true
    runner=
}
# Whatever the runs left, unmounted before anything is deleted.
remove_scratch() {
    stop_runner
    remove_root "$scratch"
}
at_exit remove_scratch

# The clone: this tree as it is now, a commit that exists only there, and
# work that was never committed.
git clone --quiet --no-hardlinks "$PWD" "$tree"
source_tar | tar -xf - -C "$tree"
git -C "$tree" -c user.name=tester -c user.email=tester@localhost commit --quiet --allow-empty \
    -m "work that was never pushed"
unpushed=$(git -C "$tree" rev-parse HEAD)
echo "work that was never committed" >"$tree/unsaved.txt"
mkdir -p "$cache"
echo "a Qt that took an hour to build" >"$cache/kept.txt"

# mounted_in_a_root WHAT [SINCE]: a root is mounted (/dev in it), made after
# the file SINCE where that is given, and the tree and the cache are shared
# into it (WHAT: shares; root where the command shares nothing). Wherever
# the root lies: under the roots given, or (as it once did) in the tree.
mounted_in_a_root() {
    local mounts root
    mounts=$(findmnt -rn -o TARGET | while read -r target; do printf '%b\n' "$target"; done)
    root=$(grep "^$scratch/.*/dev$" <<<"$mounts" | head -n 1) || return 1
    root=${root%/dev}
    [ -z "${2:-}" ] || [ "$root/etc" -nt "$2" ] || return 1
    [ "$1" != shares ] || { grep -qx "$root$tree" <<<"$mounts" && grep -qx "$root$cache" <<<"$mounts"; }
}

# run WHAT [SINCE]: the command, in a process group of its own, until its
# root is mounted as mounted_in_a_root asks; false where the command ended
# first.
run() {
    (cd "$tree" && exec setsid env TOMBELO_CACHE="$cache" TOMBELO_ROOTS="$roots" \
        bash build.sh "${command[@]}") >>"$log" 2>&1 &
    runner=$!
    wait_seconds=900 wait_until "$runner" mounted_in_a_root "$@"
}

command=("$@")
mounted=shares
case $1 in
test-on | test-arch) mounted=root ;;
esac

echo "kill-and-rerun ${command[*]}: first run, killed once its root is mounted"
run "$mounted" || fail "${command[*]}: the first run ended before its root was mounted"
first=$(findmnt -rn -o TARGET | grep -c "^$scratch/")
stop_runner
left=$(findmnt -rn -o TARGET | grep -c "^$scratch/" || true)
[ "$left" -gt 0 ] || fail "${command[*]}: the killed run left nothing mounted, so this shows nothing"
echo "  killed with $first mounts up; $left left mounted"

echo "kill-and-rerun ${command[*]}: second run, until its fresh root is mounted"
marker=$scratch/before-second-run
touch "$marker"
made=true
run "$mounted" "$marker" || made=false
stop_runner

# The checks, the tree first: what a contributor would lose.
[ "$(cat "$tree/unsaved.txt" 2>/dev/null)" = "work that was never committed" ] ||
    fail "${command[*]}: the uncommitted work in the tree is gone"
[ -f "$tree/build.sh" ] || fail "${command[*]}: the tree's files are gone"
git -C "$tree" cat-file -e "$unpushed" 2>/dev/null ||
    fail "${command[*]}: the tree's unpushed commit is gone"
git -C "$tree" fsck --no-progress --no-dangling >/dev/null 2>&1 ||
    fail "${command[*]}: the tree's history is damaged"
[ "$(cat "$cache/kept.txt" 2>/dev/null)" = "a Qt that took an hour to build" ] ||
    fail "${command[*]}: the cache is gone"
$made || fail "${command[*]}: the second run did not get as far as a fresh root"
echo "kill-and-rerun ${command[*]}: the tree, its history and the cache are whole, and the root was made anew"
