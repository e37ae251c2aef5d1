#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside an X session with a window manager (tests/sessions/xsession.sh), in a
# fresh Wine prefix: the cross-built tests as Windows programs, then the
# installer as a player meets it. It installs silently, the game is started
# from its Start-menu entry and played by keystrokes (its answers read off the
# screen), and the silent uninstall leaves nothing of it behind.
#
#   under-wine.sh BUILD_DIR QT_PREFIX SETUP_EXE
set -euo pipefail
build=$1
qt=$2
setup=$3
: "${WINEPREFIX:?a fresh Wine prefix}"
export WINEDEBUG=-all
# No Mono or Gecko: nothing of the game needs them, and Wine would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM

fail() {
    echo "test-windows: $*" >&2
    exit 1
}

wineboot --init >/dev/null 2>&1
wineserver --wait
# Wine has no Arial; fontconfig gives Linux the same metrics in Liberation
# Sans, and so does this for the prefix.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f \
    >/dev/null

echo "== the tests, as Windows programs"
# They find Qt's DLLs, and the C++ runtime's, where they were built.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
rm -f "$build"/tst_*.txt
# Each test's report is in BUILD_DIR/NAME.txt: the failing ones are shown.
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$runtime");$(winepath -w /usr/x86_64-w64-mingw32/lib)" \
    ctest --test-dir "$build" || {
    for report in "$build"/tst_*.txt; do
        grep -q '^Totals: [0-9]* passed, 0 failed' "$report" || grep -v '^PASS ' "$report"
    done
    fail "a test failed"
}

echo "== silent install"
wine "$setup" /S
wineserver --wait
user_dir=$(winepath -u 'C:\users' | sed 's|/$||')/$(wine cmd /c 'echo %USERNAME%' | tr -d '\r')
install_dir=$user_dir/AppData/Local/Programs/Tombelo
link=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tombelo.lnk
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\de.tombelo.tombelo'
[ -f "$install_dir/tombelo.exe" ] || fail "nothing installed in $install_dir"
[ -f "$link" ] || fail "no Start-menu entry at $link"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstaller registered"
echo "installed: $(find "$install_dir" -type f | wc -l) files, a Start-menu entry, $key"

echo "== a game through the real window"
# Started as a user starts it: from its entry in the Start menu; start /wait
# ends with the game's exit status.
wine start /wait /unix "$link" &
game=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tombelo$' | head -n 1) ||
    fail "the game's window did not appear"
xdotool windowactivate --sync "$window"
sleep 1

# The window's message, read off the screen.
message() {
    local shot
    shot=$(mktemp --suffix=.png)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2153 # X, Y, WIDTH and HEIGHT come from xdotool.
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -resize 200% "$shot"
    tesseract "$shot" - -l deu --psm 6 2>/dev/null | tr '\n' ' '
    rm -f "$shot"
}
# Waits until the message shows TEXT (an extended regular expression).
expect() {
    local shown
    for _ in $(seq 20); do
        shown=$(message)
        grep -Eq "$1" <<<"$shown" && return 0
        sleep 0.5
    done
    fail "expected /$1/ on the screen, read: $shown"
}
# Types KEYS into the edit box and presses Enter.
guess() {
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 50 "$1"
    xdotool key Return
}

expect 'Eine Zahl zwischen 1 und 1000 wurde generiert'
# Typing takes digits only; a paste is taken as it is, and read.
printf 'zehn' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v Return
expect 'Quatsch!'
low=1
high=1000
answers=0
while :; do
    middle=$(((low + high) / 2))
    guess "$middle"
    answers=$((answers + 1))
    expect 'Zu klein!|Zu gro|Richtig!'
    shown=$(message)
    case $shown in
    *Richtig!*) break ;;
    *"Zu klein!"*) low=$((middle + 1)) ;;
    *) high=$((middle - 1)) ;;
    esac
    [ "$answers" -lt 11 ] || fail "no 'Richtig!' after $answers guesses"
done
echo "found the secret, $middle, in $answers guesses"
# A new game at once, by its access key.
xdotool key --clearmodifiers alt+n
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert'
xdotool key --clearmodifiers ctrl+q
status=0
wait "$game" || status=$?
[ "$status" = 0 ] || fail "the game ended with status $status after Ctrl+Q"
echo "Ctrl+Q ended it with status 0"

echo "== silent uninstall"
wine "$install_dir/uninstall.exe" /S
wineserver --wait
# The uninstaller runs from a copy in the temporary folder; wait for it.
for _ in $(seq 50); do
    [ -e "$install_dir" ] || break
    sleep 0.2
done
[ ! -e "$install_dir" ] || fail "left behind: $(find "$install_dir")"
[ ! -e "$link" ] || fail "the Start-menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller is still registered"
echo "uninstalled: nothing left"
