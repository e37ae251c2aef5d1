# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by windows.sh, and by test-windows.sh for the earlier version that
# an upgrade replaces.

# installer STAGE VERSION ICON OUT: the NSIS installer of the files in STAGE,
# as VERSION, with ICON, written to OUT. It installs and removes exactly these
# files; what an earlier version installed, that version's uninstaller
# removes first.
installer() {
    local stage=$1 version=$2 icon=$3 out=$4 files size numbers
    stage=$(cd "$stage" && pwd)
    files=$(mktemp --suffix=.nsh)
    # shellcheck disable=SC1003 # one backslash, as tr reads it
    windows_path() { tr / '\\' <<<"${1#.}"; }
    {
        echo '!macro TombeloInstall'
        (cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
            echo "    SetOutPath \"\$INSTDIR$(windows_path "$dir")\""
            (cd "$stage" && find "$dir" -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
                echo "    File \"$stage/${file#./}\""
            done
        done
        echo '!macroend'
        echo '!macro TombeloRemove'
        (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r file; do
            echo "    Delete \"\$INSTDIR$(windows_path "$file")\""
        done
        # The deepest first.
        (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
            echo "    RMDir \"\$INSTDIR$(windows_path "$dir")\""
        done
        echo '!macroend'
    } >"$files"
    # What Windows' list of installed apps shows: the files' own size, in KiB.
    size=$(find "$stage" -type f -printf '%s\n' |
        awk '{ bytes += $1 } END { print int((bytes + 1023) / 1024) }')
    # Windows' version fields take numbers alone: X.Y.Z of 1.0.0~bpo12+1.
    numbers=$(grep -oE '^[0-9]+\.[0-9]+\.[0-9]+' <<<"$version")
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DNUMBERS="$numbers" -DFILES="$files" -DICON="$icon" \
        -DSIZE_KB="$size" -DOUTFILE="$out" packaging/windows/installer.nsi
    rm -f "$files"
}
