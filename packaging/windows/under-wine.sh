#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Inside an X session with a window manager (tests/sessions/xsession.sh), in a
# fresh Wine prefix: the cross-built tests as Windows programs, at 100 % and
# 150 %, in the light and the dark theme, as Windows 10 and 11; then the
# installer as a player meets it. An earlier version is installed in a
# folder of the player's choosing; an upgrade whose earlier uninstaller
# fails stops and changes nothing; this version goes over it while two games
# run, both closed; the game is started from its Start-menu entry and played
# by keystrokes (its answers read off the screen), and the silent uninstall,
# again while the game runs, leaves nothing of it behind.
#
#   under-wine.sh BUILD_DIR QT_PREFIX STAGE SETUP_EXE EARLIER_SETUP_EXE FAILING_EXE
#
# STAGE is the folder of the files SETUP_EXE installs; EARLIER_SETUP_EXE
# installs an earlier version, which had one file more; FAILING_EXE is a
# Windows program that ends with status 1.
set -euo pipefail
build=$1
qt=$2
stage=$3
setup=$4
earlier=$5
failing=$6
cd "$(dirname "$0")/../.."
# shellcheck source=tools/common.sh
. tools/common.sh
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

# Windows has Arial, Wine has not. Liberation Sans has Arial's metrics; under
# Arial's name it is found by GDI and by DirectWrite alike, as Arial is on
# Windows (a substitution in Wine's registry is seen by GDI alone, and Qt 6.8
# lays text out through DirectWrite).
fonts=$(winepath -u 'C:\windows\Fonts')
python3 - "$fonts" <<'EOF'
import sys
from fontTools.ttLib import TTFont

for style, file, suffix in (("Regular", "arial", ""), ("Bold", "arialbd", "-Bold"),
                            ("Italic", "ariali", "-Italic"), ("Bold Italic", "arialbi", "-BoldItalic")):
    font = TTFont(f"/usr/share/fonts/truetype/liberation/LiberationSans{suffix or '-Regular'}.ttf")
    full = "Arial" if style == "Regular" else f"Arial {style}"
    names = {1: "Arial", 4: full, 6: full.replace(" ", "-"), 16: "Arial"}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.save(f"{sys.argv[1]}/{file}.ttf")
EOF
for pair in "Arial:arial" "Arial Bold:arialbd" "Arial Italic:ariali" "Arial Bold Italic:arialbi"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        /v "${pair%%:*} (TrueType)" /t REG_SZ /d "${pair#*:}.ttf" /f >/dev/null
done

# set_desktop PERCENT THEME VERSION: the prefix's scale (LogPixels), light or
# dark apps, and the Windows version Wine reports.
set_desktop() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $(($1 * 96 / 100)) /f \
        >/dev/null
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
        /v AppsUseLightTheme /t REG_DWORD /d "$([ "$2" = light ] && echo 1 || echo 0)" /f >/dev/null
    winecfg -v "$3" >/dev/null 2>&1
    # Read anew by the next program.
    wineserver --kill
    wineserver --wait
}

echo "== the tests, as Windows programs"
# They find Qt's DLLs, and the C++ runtime's, where they were built.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$runtime");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
for version in win10 win11; do
    for percent in 100 150; do
        for theme in light dark; do
            set_desktop "$percent" "$theme" "$version"
            rm -f "$build"/tst_*.txt
            # Each test's report is in BUILD_DIR/NAME.txt: the failing ones are
            # shown.
            # What the tests hold the window to: the scale, Qt's style for
            # that Windows, and the desktop's own palette dark or light.
            expectations=(TOMBELO_EXPECT_SCALE="$(awk "BEGIN { print $percent / 100 }")"
                TOMBELO_EXPECT_STYLE="$([ "$version" = win11 ] && echo windows11 || echo windowsvista)")
            [ "$theme" = light ] || expectations+=(TOMBELO_EXPECT_DARK=1)
            if ! env "${expectations[@]}" ctest --test-dir "$build" >"$build/ctest.log" 2>&1; then
                cat "$build/ctest.log"
                for report in "$build"/tst_*.txt; do
                    grep -q '^Totals: [0-9]* passed, 0 failed' "$report" || grep -v '^PASS ' "$report"
                done
                fail "a test failed at $percent %, $theme, $version"
            fi
            echo "  $version, $percent %, $theme: $(grep 'tests passed' "$build/ctest.log")"
        done
    done
done
set_desktop 100 light win10
unset WINEPATH

user_dir=$(winepath -u 'C:\users' | sed 's|/$||')/$(wine cmd /c 'echo %USERNAME%' | tr -d '\r')
install_dir=$user_dir/AppData/Local/Programs/Tombelo
# Where the player put the earlier version.
chosen_dir=$(winepath -u 'C:\Spiele\Tombelo' | sed 's|/$||')
link=$user_dir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tombelo.lnk
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\de.tombelo.tombelo'

# The game, started as a user starts it: from its entry in the Start menu
# (start /wait ends with it; Wine 10's start gives 4 for a shortcut, whatever
# the game's status), or with "exe" from its program file, which gives its
# status. Its process in $game, its window (one more than there were) in
# $window.
game_windows() { xdotool search --onlyvisible --name '^Tombelo$' 2>/dev/null || true; }
start_game() {
    local before
    before=$(game_windows)
    if [ "${1:-}" = exe ]; then
        wine "$install_dir/tombelo.exe" &
    else
        wine start /wait /unix "$link" &
    fi
    game=$!
    window=
    # Searched for again and again: a window of Wine's that goes while
    # xdotool asks for its attributes ends that search with an X error.
    new_window() {
        window=$(comm -13 <(sort <<<"$before") <(game_windows | sort) | head -n 1)
        [ -n "$window" ]
    }
    # Not watched through $game: wine's own process may hand the game on and
    # end.
    wait_seconds=60 wait_until - new_window || fail "the game's window did not appear"
}
# game_ended PID WHEN: waits for the game PID to end, or fails after 30
# seconds; its status is then in $status.
game_ended() {
    wait_until - ended "$1" || fail "the game still runs $2"
    status=0
    wait "$1" || status=$?
}
# Runs an installer or uninstaller with ARGUMENTS, to its end and that of
# every Wine program (a game it left running too): one that hangs, waits for
# an answer or leaves the game running fails the test instead of hanging it.
installs() {
    timeout 120 wine "$@" || fail "$(basename "$1") $2 did not end by itself, or failed"
    timeout 120 wineserver --wait || fail "a program still runs after $(basename "$1") $2"
}
# The files installed in DIR (default: the usual folder), one path a line,
# as the stage lists them.
installed_files() { (cd "${1:-$install_dir}" && find . -type f | LC_ALL=C sort); }
shown_version() {
    wine reg query "$key" /v DisplayVersion | tr -d '\r' | awk '/DisplayVersion/ { print $3 }'
}
# This version is installed into the usual folder, wherever the earlier is.
to_usual_folder=/D=$(winepath -w "$install_dir")

echo "== an earlier version, installed in a folder of the player's choosing"
installs "$earlier" /S '/D=C:\Spiele\Tombelo'
[ -f "$chosen_dir/tombelo.exe" ] || fail "nothing installed in $chosen_dir"
earlier_files=$(installed_files "$chosen_dir")
earlier_version=$(shown_version)
echo "installed the earlier version ($earlier_version): $(wc -l <<<"$earlier_files") files in $chosen_dir"

echo "== an upgrade whose earlier uninstaller fails changes nothing"
mv "$chosen_dir/uninstall.exe" "$chosen_dir/uninstall.exe.kept"
cp "$failing" "$chosen_dir/uninstall.exe"
status=0
timeout 120 wine "$setup" /S "$to_usual_folder" || status=$?
timeout 120 wineserver --wait || fail "a program still runs after the stopped upgrade"
[ "$status" != 0 ] || fail "the installer reported success though the earlier uninstaller failed"
[ ! -e "$install_dir" ] || fail "the stopped upgrade installed files: $(find "$install_dir")"
[ "$(shown_version)" = "$earlier_version" ] ||
    fail "the stopped upgrade changed the uninstall entry to $(shown_version)"
mv "$chosen_dir/uninstall.exe.kept" "$chosen_dir/uninstall.exe"
[ "$(installed_files "$chosen_dir")" = "$earlier_files" ] ||
    fail "the stopped upgrade changed the earlier version's files"
echo "stopped with status $status: the earlier version as it was, nothing installed"

echo "== this version over it, into another folder, while two games run"
start_game
first=$game
start_game
second=$game
installs "$setup" /S "$to_usual_folder"
game_ended "$first" "after the installer (the first game)"
game_ended "$second" "after the installer (the second game)"
[ ! -e "$chosen_dir" ] || fail "the earlier version was left in $chosen_dir: $(find "$chosen_dir")"
expected=$( { (cd "$stage" && find . -type f); echo ./uninstall.exe; } | LC_ALL=C sort)
[ "$(installed_files)" = "$expected" ] ||
    fail "the upgrade left other files than this version's: $(diff <(echo "$expected") <(installed_files))"
[ "$(comm -23 <(echo "$earlier_files") <(echo "$expected") | wc -l)" -gt 0 ] ||
    fail "the earlier version shipped no file more, so the upgrade proved nothing"
[ -f "$link" ] || fail "no Start-menu entry at $link"
links=$(find "$(dirname "$link")" -iname '*tombelo*' | wc -l)
[ "$links" = 1 ] || fail "$links Start-menu entries"
entries=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' |
    grep -ic tombelo || true)
[ "$entries" = 1 ] || fail "$entries uninstall entries"
shown=$(shown_version)
grep -q -- "-$shown-setup.exe\$" <<<"$setup" || fail "the uninstall entry shows version $shown"
echo "upgraded: both games were closed, the earlier folder removed, exactly this version's" \
    "$(wc -l <<<"$expected") files, one Start-menu entry, one uninstall entry ($shown)"

echo "== a game through the real window"
start_game
xdotool windowactivate --sync "$window"

# shellcheck disable=SC2034 # read by screen-text.sh
WINDOW=$window
# shellcheck source=tests/sessions/screen-text.sh
. tests/sessions/screen-text.sh
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert.*Versuche: *0'
# Typing takes digits only; a paste is taken as it is, and read.
paste_guess zehn
expect 'Quatsch!.*Versuche: *0'
play_to_the_end 0
echo "found the secret, $middle, in $attempts guesses"
# A new game at once, by its access key.
xdotool key --clearmodifiers alt+n
expect 'Eine Zahl zwischen 1 und 1000 wurde generiert.*Versuche: *0'
xdotool key --clearmodifiers ctrl+q
game_ended "$game" "after Ctrl+Q"
echo "Ctrl+Q ended it"

echo "== silent uninstall, while the game runs"
start_game exe
installs "$install_dir/uninstall.exe" /S
game_ended "$game" "after the uninstaller"
# Closed as its close button closes it: a clean end.
[ "$status" = 0 ] || fail "the game ended with status $status when the uninstaller closed it"
# The uninstaller runs from a copy in the temporary folder; wait for it.
wait_seconds=10 wait_until - test ! -e "$install_dir" || fail "left behind: $(find "$install_dir")"
[ ! -e "$link" ] || fail "the Start-menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller is still registered"
echo "uninstalled: the game was closed (status 0), nothing left"
