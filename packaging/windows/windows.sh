#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The game for 64-bit Windows, cross-built with MinGW-w64 against the Qt that
# packaging/qt/qt.sh builds, with its tests; put together as a portable zip
# and an installer, each the same bytes whenever the same commit is built,
# and their SHA-256 sums:
#
#   build-windows/tombelo-VERSION-windows-x86_64.zip
#   build-windows/tombelo-VERSION-setup.exe
#   build-windows/SHA256SUMS
#
# Run on Debian 13 (build.sh windows sees to it), whose Qt 6.8 is a
# long-term release.
#
# TOMBELO_WERROR=ON turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

WINDOWS_PACKAGES=(nsis zip icoutils binutils-mingw-w64-x86-64)
prefix=$(bash packaging/qt/qt.sh windows | tail -n 1)
install_packages "${WINDOWS_PACKAGES[@]}"

out="build-windows"
build=$out/build
version=$(project_version)
name=tombelo-$version
stage=$out/stage/$name
# The time the files and the programs carry: the release's, from its changelog.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -STimestamp)
export SOURCE_DATE_EPOCH

# Qt's toolchain file loads ours and finds the Qt for Windows; its moc, uic
# and rcc are this machine's.
for_toolchain "$build" "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DTOMBELO_DESKTOP_TESTS=OFF \
    -DTOMBELO_WERROR="${TOMBELO_WERROR:-OFF}"
cmake --build "$build"

# The DLLs a file needs that are not Windows' own, and theirs in turn.
search=("$prefix/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
    /usr/x86_64-w64-mingw32/lib)
needed() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | while read -r dll; do
        for dir in "${search[@]}"; do
            if [ -e "$dir/$dll" ]; then
                echo "$dir/$dll"
                needed "$dir/$dll"
                break
            fi
        done
    done
}

rm -rf "$out/stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/licenses"
cp "$build/tombelo.exe" "$stage/"
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
# The look of the Windows version it runs on.
cp "$prefix"/plugins/styles/*.dll "$stage/styles/"
for file in "$stage/tombelo.exe" "$stage"/platforms/*.dll "$stage"/styles/*.dll; do
    needed "$file"
done | sort -u | xargs -r cp -t "$stage/"
# Qt's own texts (the edit box's context menu) in German.
cp "$prefix/translations/qtbase_de.qm" "$stage/translations/"
# Qt finds its plugins and translations beside the program, wherever it is.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$stage/qt.conf"
# Their symbols are of no use to a player, and more than half their size.
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll \
    "$stage"/styles/*.dll

# The licences, and what the libraries were built from.
cp LICENSE "$stage/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$stage/licenses/Qt-LGPL-3.0.txt"
cp /usr/share/common-licenses/GPL-3 "$stage/licenses/GPL-3.0.txt"
cp "$(dirname "$prefix")"/source/qt6-base-*/debian/copyright "$stage/licenses/Qt-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/MinGW-w64-copyright.txt"
{
    echo "Tombelo $version for Windows x86-64"
    echo
    echo "tombelo.exe is MIT-licensed (LICENSE.txt). The Qt libraries (Qt6*.dll,"
    echo "platforms/, styles/, translations/) are used under the LGPL 3"
    echo "(licenses/Qt-LGPL-3.0.txt); libstdc++-6.dll and libgcc_s_seh-1.dll under the"
    echo "GPL 3 with the GCC Runtime Library Exception, libwinpthread-1.dll under"
    echo "the MinGW-w64 licence (licenses/)."
    echo
    cat "$prefix/BUILD-INFO.txt"
} >"$stage/BUILD-INFO.txt"

# One time for every file, and every list in one order.
find "$out/stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
zip_file=$PWD/$out/$name-windows-x86_64.zip
rm -f "$zip_file"
(cd "$out/stage" && find "$name" -print | LC_ALL=C sort |
    TZ=UTC zip -q -X -D -9 "$zip_file" -@)

. packaging/windows/installer.sh
installer "$stage" "$version" "$PWD/$build/desktop/windows/tombelo.ico" "$PWD/$out/$name-setup.exe"

(cd "$out" && sha256sum "$name-windows-x86_64.zip" "$name-setup.exe" >SHA256SUMS)
ls -l "$zip_file" "$out/$name-setup.exe"
cat "$out/SHA256SUMS"
