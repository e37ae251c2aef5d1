#!/bin/bash
# The game in a real X session with a window manager, seen from outside: the
# window manager may neither resize nor maximise the window, and closing the
# window the way a user does ends the program with status 0.
# Usage (under a window manager, see xsession.sh --wm): desktop_session.sh TOMBELO
set -euo pipefail
app=$1
export QT_QPA_PLATFORM=xcb

fail() {
    echo "desktop session: $*" >&2
    exit 1
}

"$app" &
game=$!
window=
for _ in $(seq 100); do
    window=$(wmctrl -l | awk '$NF == "Tombelo" { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Tombelo appeared"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 541 by 333" <<<"$hints" || fail "minimum size is not 541x333: $hints"
grep -q "maximum size: 541 by 333" <<<"$hints" || fail "maximum size is not 541x333: $hints"
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
grep -q "_NET_WM_ACTION_CLOSE" <<<"$actions" || fail "the window cannot be closed: $actions"
grep -q "_NET_WM_ACTION_MINIMIZE" <<<"$actions" || fail "the window cannot be minimised: $actions"
if grep -qE "_NET_WM_ACTION_(MAXIMIZE|RESIZE)" <<<"$actions"; then
    fail "the window manager offers to resize or maximise: $actions"
fi

wmctrl -i -c "$window"
status=0
timeout 10 tail --pid="$game" -f /dev/null || fail "the program did not end after its window closed"
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "desktop session: fixed size, no maximise, closed with status 0"
