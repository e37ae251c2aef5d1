#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside an X session with a window manager (tests/sessions/xsession.sh):
# the site served on 127.0.0.1 and played in BROWSER, full-screen, by
# keystrokes, its answers read off the screen. A reload starts a fresh game,
# and once the server is gone the page still plays (its service worker).
#
#   in-browser.sh chromium|firefox-esr SITE
set -euo pipefail
browser=$1
site=$2
cd "$(dirname "$0")/../.."
# shellcheck source=tools/common.sh
. tools/common.sh

fail() {
    echo "test-web ($browser): $*" >&2
    # The page's console is in the browser's log.
    echo "----- $browser's log -----" >&2
    grep -v 'dbus\|DBus' "$scratch/browser.log" | tail -n 40 >&2 || true
    exit 1
}

scratch=$(mktemp -d)
server=
page=
cleanup() {
    [ -z "$page" ] || kill "$page" 2>/dev/null || true
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    # A browser's helpers may still write to its profile as they end; what
    # they leave in the temporary folder fails no test.
    rm -rf "$scratch" 2>/dev/null || true
}
at_exit cleanup

python3 packaging/web/serve.py "$site" >"$scratch/address" &
server=$!
wait_seconds=5 wait_until "$server" test -s "$scratch/address" || fail "the server did not start"
address=$(cat "$scratch/address")

# A profile of its own, without first-run pages, updates or reports; the
# screen's size, with no browser parts around the page.
case $browser in
chromium)
    . packaging/web/chromium.sh
    chromium_options "$scratch/profile"
    # The page's console goes to the log.
    options=("${CHROMIUM_OPTIONS[@]}" --kiosk --enable-logging=stderr --v=0)
    ;;
firefox-esr)
    mkdir -p "$scratch/profile"
    cat >"$scratch/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("webgl.force-enabled", true);
PREFS
    options=(--no-remote --new-instance --profile "$scratch/profile" --kiosk)
    ;;
*) fail "no such browser" ;;
esac
"$browser" "${options[@]}" "$address" >"$scratch/browser.log" 2>&1 &
page=$!

# The game's window is centred in the page, which fills the screen.
eval "$(xdotool getdisplaygeometry --shell)"
# shellcheck disable=SC2153 # WIDTH and HEIGHT come from xdotool.
left=$(((WIDTH - 541) / 2))
top=$(((HEIGHT - 333) / 2))
AREA=561x353+$((left - 10))+$((top - 10))
. tests/sessions/screen-text.sh
# The box, clicked as a person would to type into it.
click_box() {
    xdotool mousemove $((left + 279)) $((top + 148)) click 1
}
intro='Eine Zahl zwischen 1 und 1000 wurde generiert.*Versuche: *0'

echo "== $browser: the page loads and shows its texts"
# The first visit downloads and compiles the game.
expect "$intro" 60
grep -q 'Rate mal' <<<"$shown" || fail "no 'Rate mal:' on the screen, read: $shown"
grep -q 'Statistik' <<<"$shown" || fail "no 'Statistik' on the screen, read: $shown"
click_box

echo "== letters are refused, digits taken; pastes are read"
guess abc12
expect '(Zu klein!|Zu gro|Richtig!).*Versuche: *1\b'
attempts=1
# Where a screen reader listens (tests/sessions/screenreader.sh), it says
# the answer while the focus stays in the box.
if [ -n "${TOMBELO_ORCA_LOG:-}" ]; then
    case $shown in
    *Richtig!*) answer='Richtig!' ;;
    *"Zu klein!"*) answer='Zu klein!' ;;
    *) answer='Zu groß' ;;
    esac
    said() { grep -qF "SPEECH OUTPUT: '$answer" "$TOMBELO_ORCA_LOG"; }
    wait_seconds=10 wait_until - said || fail "Orca did not say '$answer'; it said: $(grep 'SPEECH OUTPUT' "$TOMBELO_ORCA_LOG" | tail -n 5)"
    echo "$browser: Orca said '$answer'"
fi
# A guess that happens to be right is played past with a new game.
if [[ $shown == *Richtig!* ]]; then xdotool key alt+n; expect "$intro"; attempts=0; fi
paste_guess ' 42'
attempts=$((attempts + 1))
expect "(Zu klein!|Zu gro|Richtig!).*Versuche: *$attempts\\b"
if [[ $shown == *Richtig!* ]]; then xdotool key alt+n; expect "$intro"; attempts=0; fi
paste_guess 'zwölf'
expect "Quatsch!.*Versuche: *$attempts\\b"

echo "== a whole game, and the lock after it"
play_to_the_end "$attempts"
guess 5
# Nothing is to change: the keys are given the time a person would wait.
sleep 1
expect "Richtig!.*Versuche: *$attempts\\b"
echo "found $middle; after 'Richtig!' the box took nothing and Enter did nothing"

echo "== Alt+N starts over"
xdotool key --clearmodifiers alt+n
expect "$intro"

echo "== a reload starts a fresh game"
guess 500
expect 'Versuche: *1\b'
xdotool key F5
expect "$intro"

echo "== offline, after the first visit"
kill "$server"
wait "$server" 2>/dev/null || true
server=
xdotool key F5
expect "$intro" 30
click_box
guess 500
expect '(Zu klein!|Zu gro|Richtig!).*Versuche: *1\b'
echo "$browser: played offline from the service worker's store"
