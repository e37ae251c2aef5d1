#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Qt for a platform that Debian ships no Qt for, built from this Debian
# release's own qt6-base source (Debian's patches applied) against its Qt 6
# host tools (moc, uic, rcc), which must be the same version. Only what the
# game and its tests use is built: Core, Gui, Widgets and Test, the
# platform's plugin and, on Windows, its styles.
#
#   bash packaging/qt/qt.sh windows   64-bit Windows, cross-built with MinGW-w64
#   bash packaging/qt/qt.sh wasm      WebAssembly in the browser, with emscripten
#
# Either builds it if needed and prints its prefix. The build is kept in a
# cache outside the tree and made once for each source version, compiler and
# set of options; a build that was stopped goes on where it stopped.
#
# TOMBELO_CACHE moves the cache (default: ~/.cache/tombelo).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/setup.sh

target=${1:?usage: qt.sh windows|wasm}
QT_PACKAGES=(cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n dpkg-dev
    xz-utils)
# What the game needs of Qt, and nothing else: each part left out is
# translation units not compiled.
QT_OPTIONS=(
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_sessionmanager=OFF
    -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_ico=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_dockwidget=OFF
)
case $target in
windows)
    name=windows-x86_64
    QT_PACKAGES+=(g++-mingw-w64-x86-64-posix)
    toolchain=$PWD/packaging/windows/mingw-w64-x86_64.cmake
    compiler() { x86_64-w64-mingw32-g++-posix --version | head -n 1; }
    # Shared libraries beside the program; Windows draws with GDI and
    # DirectWrite, so neither OpenGL nor FreeType.
    QT_OPTIONS+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
        -DBUILD_SHARED_LIBS=ON -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_freetype=OFF)
    ;;
wasm)
    name=wasm
    QT_PACKAGES+=(emscripten)
    # Debian's emscripten stands where an emsdk would; Qt reads its
    # .emscripten to find the compiler and its CMake toolchain.
    export EMSDK=/usr/share/emscripten
    toolchain=$EMSDK/cmake/Modules/Platform/Emscripten.cmake
    compiler() { emcc --version | head -n 1; }
    # One static module that the page loads; a page has no threads without
    # cross-origin isolation. Small before fast: every byte goes over the
    # wire. WebGL cannot be left out (the platform plugin includes it). No
    # link-time optimisation: this emscripten's linker turns some virtual
    # functions into traps under it (QAccessibleWidget::relations).
    QT_OPTIONS+=(-DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DCMAKE_BUILD_TYPE=MinSizeRel
        -DBUILD_SHARED_LIBS=OFF -DFEATURE_thread=OFF -DFEATURE_optimize_size=ON)
    # What a static link still keeps of the rest, because Qt reaches it from
    # what the game uses: the MIME database, style sheets, the item views,
    # dialogs and widgets behind QApplication and QLineEdit, HTML in text,
    # time zones, gestures, and SHA-3 built for speed. (The Windows style
    # stays: style sheets need its header to build; the XPM format too, for
    # drag and drop.)
    QT_OPTIONS+=(-DFEATURE_mimetype=OFF -DFEATURE_mimetype_database=OFF
        -DFEATURE_style_stylesheet=OFF -DFEATURE_cssparser=OFF -DFEATURE_texthtmlparser=OFF
        -DFEATURE_sha3_fast=OFF -DFEATURE_timezone=OFF -DFEATURE_gestures=OFF
        -DFEATURE_whatsthis=OFF -DFEATURE_statustip=OFF -DFEATURE_commandlineparser=OFF
        -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF
        -DFEATURE_systemtrayicon=OFF -DFEATURE_desktopservices=OFF
        -DFEATURE_image_heuristic_mask=OFF -DFEATURE_image_text=OFF -DFEATURE_imageformatplugin=OFF
        -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
        -DFEATURE_filesystemmodel=OFF -DFEATURE_filesystemwatcher=OFF
        -DFEATURE_proxymodel=OFF -DFEATURE_sortfilterproxymodel=OFF -DFEATURE_identityproxymodel=OFF
        -DFEATURE_transposeproxymodel=OFF -DFEATURE_concatenatetablesproxymodel=OFF
        -DFEATURE_stringlistmodel=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
        -DFEATURE_undogroup=OFF -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF
        -DFEATURE_itemviews=OFF -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF
        -DFEATURE_tablewidget=OFF -DFEATURE_listview=OFF -DFEATURE_tableview=OFF
        -DFEATURE_treeview=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF
        -DFEATURE_completer=OFF -DFEATURE_fscompleter=OFF -DFEATURE_undoview=OFF
        -DFEATURE_commandlinkbutton=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_stackedwidget=OFF
        -DFEATURE_textbrowser=OFF -DFEATURE_splashscreen=OFF -DFEATURE_splitter=OFF
        -DFEATURE_formlayout=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_radiobutton=OFF
        -DFEATURE_spinbox=OFF -DFEATURE_tabbar=OFF -DFEATURE_tabwidget=OFF -DFEATURE_combobox=OFF
        -DFEATURE_fontcombobox=OFF -DFEATURE_checkbox=OFF -DFEATURE_toolbutton=OFF
        -DFEATURE_toolbar=OFF -DFEATURE_toolbox=OFF -DFEATURE_buttongroup=OFF
        -DFEATURE_mainwindow=OFF -DFEATURE_statusbar=OFF -DFEATURE_menubar=OFF
        -DFEATURE_progressbar=OFF -DFEATURE_abstractslider=OFF -DFEATURE_slider=OFF
        -DFEATURE_scrollbar=OFF -DFEATURE_dial=OFF -DFEATURE_scrollarea=OFF -DFEATURE_scroller=OFF
        -DFEATURE_textedit=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_rubberband=OFF
        -DFEATURE_sizegrip=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_dialogbuttonbox=OFF
        -DFEATURE_messagebox=OFF -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF
        -DFEATURE_fontdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_inputdialog=OFF
        -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF)
    ;;
*)
    echo "qt.sh: no such platform: $target (windows, wasm)" >&2
    exit 2
    ;;
esac

install_packages "${QT_PACKAGES[@]}"
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# The options as they read wherever the tree is.
options() { printf '%s\n' "${QT_OPTIONS[@]}" | sed "s|$PWD/||"; }
# Patches for every platform, then this one's own.
patches=()
for patch in packaging/qt/patches/*.patch "packaging/qt/patches/$name/"*.patch; do
    [ ! -e "$patch" ] || patches+=("$patch")
done
# A new version, compiler, option, toolchain or patch makes a new build.
key=$( { echo "$version"; compiler; options; cat "$toolchain";
    [ ${#patches[@]} = 0 ] || cat "${patches[@]}"; } | sha256sum | cut -c1-12)
cache=$(tombelo_cache)/qt-$version-$name-$key
prefix=$cache/prefix
if [ -e "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"
log=$cache/build.log
echo "building Qt $version for $name once, into $cache (log: $log)" >&2

# The source of exactly the host's version, from this release's archive,
# through a source list of our own: the machine's apt sources stay as they
# are.
source=$cache/source
if [ ! -e "$source/.unpacked" ]; then
    release=$(this_release)
    need_mirror
    apt=$cache/apt
    rm -rf "$apt" "$source"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$source"
    {
        echo "deb-src $MIRROR $release main"
        [ "$release" = unstable ] || echo "deb-src $MIRROR $release-updates main"
    } >"$apt/sources.list"
    apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
    if ! apt-get "${apt_options[@]}" update -q >"$apt/update.log" 2>&1 ||
        ! (cd "$source" && apt-get "${apt_options[@]}" source -q "qt6-base=$version") \
            >"$apt/source.log" 2>&1; then
        cat "$apt/update.log" "$apt/source.log" 2>/dev/null | tail -n 20 >&2
        echo "cannot fetch the source of qt6-base $version from $MIRROR ($release);" \
            "TOMBELO_MIRROR names another mirror" >&2
        exit 1
    fi
    tree=$(find "$source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    for patch in "${patches[@]}"; do
        patch -d "$tree" -p1 --forward --quiet <"$patch"
    done
    touch "$source/.unpacked"
fi
tree=$(find "$source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
# The linker stamps each DLL with this time rather than the build's: the
# same source and options make the same bytes.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$tree/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

build=$cache/build
if [ ! -e "$build/build.ninja" ]; then
    echo "configuring" >&2
    cmake -G Ninja -S "$tree" -B "$build" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${QT_OPTIONS[@]}" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        exit 1
    }
fi
# Progress every twentieth of the way, not a line a step.
echo "compiling (some 1,000 steps)" >&2
NINJA_STATUS="[%f/%t] " ninja -C "$build" >>"$log" 2>&1 &
builder=$!
at_exit end_processes "$builder"
shown=-1
while kill -0 "$builder" 2>/dev/null; do
    sleep 10
    step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 | tr -d '[]')
    if [ -n "$step" ]; then
        percent=$((100 * ${step%/*} / ${step#*/}))
        if [ $((percent / 5)) != "$shown" ]; then
            shown=$((percent / 5))
            echo "  $percent % ($step steps, $((SECONDS / 60)) min)" >&2
        fi
    fi
done
if ! wait "$builder"; then
    grep -B 2 -A 20 -m 1 'FAILED:' "$log" >&2 || tail -n 40 "$log" >&2
    exit 1
fi
ninja -C "$build" install >>"$log" 2>&1
# Qt's own texts in German, where Qt looks for them: Debian's translations of
# the same version.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_de.qm "$prefix/translations/"

# What a user needs to build the same libraries again.
{
    echo "Qt $version for $name"
    echo "Source: Debian's source package qt6-base, version $version ($(this_release)),"
    if [ ${#patches[@]} != 0 ]; then
        echo "with Debian's patches and Tombelo's ${patches[*]} applied."
    else
        echo "with Debian's patches applied."
    fi
    echo "Built with $(compiler), configured with:"
    options | sed 's/^/  /'
    echo "translations/qtbase_de.qm is from Debian's qt6-translations-l10n" \
        "$(dpkg-query -W -f='${Version}' qt6-translations-l10n)."
} >"$prefix/BUILD-INFO.txt"
touch "$prefix/.complete"
echo "$prefix"
