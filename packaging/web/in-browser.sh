#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside an X session with a window manager (tests/sessions/xsession.sh):
# the site served on 127.0.0.1 and played in BROWSER, full-screen, by
# keystrokes and pastes, its answers and the box read off the screen. A
# reload starts a fresh game; once the server is gone the page still plays
# (its service worker); and once the server is back with the next release
# at the same address, the page offers it and takes it.
#
#   in-browser.sh chromium|firefox-esr|minibrowser SITE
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

# serve FOLDER [PORT]: FOLDER served on 127.0.0.1, at $address.
serve() {
    python3 packaging/web/serve.py "$1" "${2:-0}" >"$scratch/address" &
    server=$!
    wait_seconds=5 wait_until "$server" test -s "$scratch/address" || fail "the server did not start"
    address=$(cat "$scratch/address")
}
serve "$site"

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
minibrowser)
    # WebKitGTK's own browser, in a home of its own; its sandbox does not
    # start as root (a user's does).
    command=(/usr/lib/*/webkitgtk-6.0/MiniBrowser)
    [ -x "${command[0]}" ] || fail "no MiniBrowser (libwebkitgtk-6.0-4)"
    mkdir -p "$scratch/profile"
    export HOME=$scratch/profile XDG_DATA_HOME=$scratch/profile/data XDG_CACHE_HOME=$scratch/profile/cache
    [ "$(id -u)" != 0 ] || export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1
    options=(--full-screen --enable-write-console-messages-to-stdout=true)
    ;;
*) fail "no such browser" ;;
esac
[ -v command ] || command=("$browser")
"${command[@]}" "${options[@]}" "$address" >"$scratch/browser.log" 2>&1 &
page=$!

# The game's window is centred in the page, which fills the screen.
eval "$(xdotool getdisplaygeometry --shell)"
# shellcheck disable=SC2153 # WIDTH and HEIGHT come from xdotool.
left=$(((WIDTH - 541) / 2))
top=$(((HEIGHT - 333) / 2))
AREA=561x353+$((left - 10))+$((top - 10))
BOX=214x67+$((left + 172))+$((top + 115))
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

echo "== typed letters are refused, digits taken"
type_over 4a2b
expect_box 42
xdotool key Return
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
new_game_if_solved() {
    if [[ $shown == *Richtig!* ]]; then
        xdotool key alt+n
        expect "$intro"
        attempts=0
    fi
}
new_game_if_solved

echo "== a paste goes in whole, over the number in the box"
# Read as the box holds it: "zwölf" is no number, "$1F" is 31.
type_over 42
expect_box 42
paste_over 'zwölf'
expect_box 'zwölf'
xdotool key Return
expect "Quatsch!.*Versuche: *$attempts\\b"
type_over 42
# shellcheck disable=SC2016 # the text as pasted, a dollar sign and all
paste_over '$1F'
# shellcheck disable=SC2016
expect_box '$1F'
xdotool key Return
attempts=$((attempts + 1))
expect "(Zu klein!|Zu gro|Richtig!).*Versuche: *$attempts\\b"
new_game_if_solved
paste_guess ' 42'
attempts=$((attempts + 1))
expect "(Zu klein!|Zu gro|Richtig!).*Versuche: *$attempts\\b"
new_game_if_solved

echo "== a whole game, and the lock after it"
play_to_the_end "$attempts"
# Typed without selecting first, and pasted: the box keeps the secret.
xdotool type --delay 50 5678
printf '12' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
xdotool key Return
# Nothing is to change: the keys are given the time a person would wait.
sleep 1
expect "Richtig!.*Versuche: *$attempts\\b"
expect_box "$middle"
echo "found $middle; after 'Richtig!' the box took neither keys nor a paste, and Enter did nothing"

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

echo "== the next release, put up at the same address"
# The page's colour, at the screen's corner: the next release's is green.
page_colour() {
    import -window root -crop 1x1+2+$((HEIGHT - 3)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}
first_colour=$(page_colour)
bash packaging/web/next-release.sh "$site" "$scratch/next"
port=${address%/}
serve "$scratch/next" "${port##*:}"
offer=${WIDTH}x80+0+0
offered="Eine neue Version von Tombelo ist da"
# The load after it shows the release it has, and offers the new one once
# that is stored; so does a reload that does not take it.
for load in 1 2; do
    xdotool key F5
    expect "$intro" 30
    AREA=$offer expect "$offered.*Jetzt laden" 30
    [ "$(page_colour)" = "$first_colour" ] ||
        fail "load $load after the next release came has its colour before it is taken"
    echo "load $load: the release it had, and the next one offered"
done
# "Jetzt laden", found where Tesseract reads it (at twice the size).
shot=$scratch/offer.png
import -window root -crop "$offer" -resize 200% "$shot"
read -r x y < <(tesseract "$shot" - -l deu --psm 6 tsv 2>/dev/null |
    awk -F '\t' '$12 == "Jetzt" { print int(($7 + $9 / 2) / 2), int(($8 + $10 / 2) / 2); exit }') ||
    fail "no 'Jetzt laden' to click"
xdotool mousemove "$x" "$y"
sleep 0.5
xdotool click 1
# The page that loads next has the new colour, and no offer.
new_colour() { [ "$(page_colour)" != "$first_colour" ]; }
wait_seconds=30 wait_until - new_colour ||
    fail "after 'Jetzt laden' the page keeps its colour $first_colour"
expect "$intro" 30
AREA=$offer screen_text | grep -q "$offered" && fail "the next release is offered once it is taken"
click_box
guess 500
expect '(Zu klein!|Zu gro|Richtig!).*Versuche: *1\b'
echo "$browser: the next release, offered at the first load after it was put up, came with 'Jetzt laden'"
