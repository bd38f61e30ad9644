# shellcheck shell=bash
# Checks of an installed DuneKite tree, shared by the install test and the package test.
# Source it from a bash script with `set -euo pipefail`.

readonly app_id=io.github.dunekite.dunekite

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

expect_equal() {
    local what=$1 expected=$2 actual=$3
    [[ $actual == "$expected" ]] || fail "$what: expected '$expected', got '$actual'"
}

# The value of key in the [Desktop Entry] group of a desktop file.
desktop_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# Every Linux build makes the Windows helper for Wine, so every installed tree has it.
check_file_list() {
    local usr=$1
    local expected
    expected=$(printf '%s\n' \
        "./bin/dunekite" \
        "./lib/dunekite/dunekite-wine-start.exe" \
        "./share/applications/$app_id.desktop" \
        "./share/doc/dunekite/changelog.gz" \
        "./share/doc/dunekite/copyright" \
        "./share/icons/hicolor/128x128/apps/$app_id.png" \
        "./share/icons/hicolor/32x32/apps/$app_id.png" \
        "./share/icons/hicolor/48x48/apps/$app_id.png" \
        "./share/man/man1/dunekite.1.gz" \
        "./share/metainfo/$app_id.metainfo.xml" \
        "./share/mime/packages/$app_id.xml")
    expect_equal "files installed" "$expected" "$(cd "$usr" && find . ! -type d | LC_ALL=C sort)"
}

# The helper is a 64-bit Windows program, the one this build put beside dunekite: dunekite
# hands it to wine, which runs it whether or not it is executable.
check_wine_helper() {
    local helper=$1 built=$2
    local kind
    kind=$(file --brief "$helper")
    [[ $kind == "PE32+ executable (console) x86-64"*", for MS Windows"* ]] ||
        fail "the Wine helper is not a 64-bit Windows program: $kind"
    cmp --quiet -- "$built" "$helper" || fail "the installed Wine helper is not the built $built"
}

# An installed program finds its libraries where the system keeps them, never through a
# search path into the build or next to itself.
check_program() {
    local program=$1 build=$2
    [[ -x $program ]] || fail "not executable: $program"
    local kind
    kind=$(file --brief "$program")
    [[ $kind =~ ^ELF\ .*(executable|shared\ object) ]] || fail "not an ELF program: $kind"
    local dynamic
    dynamic=$(readelf --dynamic "$program")
    if grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic"; then
        fail "the installed program carries a library search path"
    fi
    # Debug information may name the build; what the loader reads must not.
    if grep -qF -- "$build" <<<"$dynamic"; then
        fail "the program's dynamic section names the build directory $build"
    fi
    grep -q 'Shared library: \[libQt6Widgets.so.6\]' <<<"$dynamic" ||
        fail "the program does not use the system's Qt 6 Widgets"
}

check_desktop_file() {
    local usr=$1
    local desktop="$usr/share/applications/$app_id.desktop"
    local report
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
    [[ -z $report ]] || fail "desktop-file-validate: $report"
    expect_equal "Exec" "dunekite %f" "$(desktop_value "$desktop" Exec)"
    expect_equal "Icon" "$app_id" "$(desktop_value "$desktop" Icon)"
    local exec
    exec=$(desktop_value "$desktop" Exec)
    [[ -x $usr/bin/${exec%% *} ]] || fail "Exec names no installed program"
}

# The file types a file manager offers DuneKite for: the desktop file and the AppStream
# metadata name the same ones, and the ZSNES save state's own type, installed as a
# shared-mime-info package, is told apart from a Zstandard archive by its first bytes.
check_mime_types() {
    local usr=$1
    local desktop="$usr/share/applications/$app_id.desktop"
    local metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
    local wanted=(application/vnd.nintendo.snes.rom application/x-nes-rom
        application/x-gameboy-rom application/x-gameboy-color-rom application/x-zsnes-save-state)
    local declared provided type
    declared=$(desktop_value "$desktop" MimeType | tr ';' '\n' | sed '/^$/d' | LC_ALL=C sort)
    provided=$(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$metainfo" | LC_ALL=C sort)
    expect_equal "types in the metainfo" "$declared" "$provided"
    for type in "${wanted[@]}"; do
        grep -qxF "$type" <<<"$declared" || fail "MimeType lacks $type: $declared"
        [[ $type == application/x-zsnes-save-state ]] ||
            grep -qF "type=\"$type\"" /usr/share/mime/packages/freedesktop.org.xml ||
            fail "shared-mime-info knows no $type"
    done
    local mime
    mime=$(mktemp -d)
    mkdir -p "$mime/share/mime/packages"
    cp "$usr/share/mime/packages/$app_id.xml" "$mime/share/mime/packages/"
    update-mime-database "$mime/share/mime" || fail "update-mime-database refused $app_id.xml"
    printf 'ZSNES Save State File V143\x1a\x3c' >"$mime/GAME.zst"
    printf 'ZSNES Save State File V143\x1a\x3c' >"$mime/GAME.zs9"
    printf '\x28\xb5\x2f\xfd\x00\x00' >"$mime/archive.zst"
    local types
    types=$(cd "$mime" && XDG_DATA_HOME="$mime/share" XDG_DATA_DIRS=/usr/share \
        gio info -a standard::content-type GAME.zst GAME.zs9 archive.zst 2>/dev/null |
        sed -n 's/^ *standard::content-type: //p' | tr '\n' ' ')
    expect_equal "types of a save state, another slot and an archive" \
        "application/x-zsnes-save-state application/x-zsnes-save-state application/zstd " "$types"
    check_copier_roms "$usr" "$mime"
    rm -rf -- "$mime"
}

# Copier dumps of SNES ROMs, .fig (Pro Fighter) and .swc (Super Wild Card), are SNES ROMs
# to a file manager, and an XFig drawing stays one, whether DuneKite's file types are
# installed for the user (as here, in XDG_DATA_HOME) or with the system's own (a database
# made of shared-mime-info's and ours, as the package's trigger makes it). xdg-mime asks
# gio on GNOME. The desktop file names that type (check_mime_types).
check_copier_roms() {
    local usr=$1 mime=$2
    mkdir -p "$mime/roms" "$mime/system/mime/packages"
    # A 512-byte header, then the game: its mode bytes (LoROM) or the copier's mark.
    { printf '\x40\x00\x00\x00\x77\x83'; head -c 506 /dev/zero; head -c 4096 /dev/urandom; } \
        >"$mime/roms/GAME.FIG"
    { printf '\x80\x00\x00\x00\x00\x00\x00\x00\xaa\xbb\x04'; head -c 501 /dev/zero
        head -c 4096 /dev/urandom; } >"$mime/roms/GAME.SWC"
    printf '#FIG 3.2  Produced by xfig version 3.2.8\nLandscape\nCenter\n' >"$mime/roms/drawing.fig"
    cp /usr/share/mime/packages/freedesktop.org.xml "$usr/share/mime/packages/$app_id.xml" \
        "$mime/system/mime/packages/"
    update-mime-database "$mime/system/mime" >/dev/null 2>&1 ||
        fail "update-mime-database refused both"
    local expected="application/vnd.nintendo.snes.rom application/vnd.nintendo.snes.rom image/x-xfig "
    local layout home dirs types
    for layout in user system; do
        if [[ $layout == user ]]; then
            home="$mime/share" dirs=/usr/share
        else
            home="$mime/empty" dirs="$mime/system"
        fi
        types=$(cd "$mime/roms" && XDG_DATA_HOME="$home" XDG_DATA_DIRS="$dirs" \
            gio info -a standard::content-type GAME.FIG GAME.SWC drawing.fig 2>/dev/null |
            sed -n 's/^ *standard::content-type: //p' | tr '\n' ' ')
        expect_equal "$layout: types of a .fig and a .swc ROM and an XFig drawing" "$expected" "$types"
        types=$(cd "$mime/roms" && for file in GAME.FIG GAME.SWC drawing.fig; do
            XDG_DATA_HOME="$home" XDG_DATA_DIRS="$dirs" XDG_CURRENT_DESKTOP=GNOME \
                xdg-mime query filetype "$file" 2>/dev/null | tr '\n' ' '
        done)
        expect_equal "$layout: xdg-mime query filetype" "$expected" "$types"
    done
}

check_icons() {
    local usr=$1 size
    for size in 32 48 128; do
        local kind
        kind=$(file --brief "$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
        [[ $kind == "PNG image data, $size x $size,"* ]] || fail "icon ${size}x${size}: $kind"
    done
}

check_metainfo() {
    local usr=$1 version=$2
    local metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
    local report
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
        fail "appstreamcli validate: $report"
    report=$(appstreamcli validate-tree --no-net "$usr/.." 2>&1) ||
        fail "appstreamcli validate-tree: $report"
    expect_equal "metainfo id" "$app_id" "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")"
    expect_equal "launchable" "$app_id.desktop" \
        "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
    expect_equal "project licence" GPL-3.0-or-later \
        "$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")"
    expect_equal "newest release in the metainfo" "$version" \
        "$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)"
}

# The manual page, the changelog and the licence, as man, dpkg and a licence checker read them.
check_docs() {
    local usr=$1 version=$2
    local report
    report=$(zcat "$usr/share/man/man1/dunekite.1.gz" |
        man --warnings -E UTF-8 -l -Tutf8 -Z - 2>&1 >/dev/null) || fail "man: $report"
    [[ -z $report ]] || fail "the manual page: $report"
    local changelog=$usr/share/doc/dunekite/changelog.gz
    expect_equal "newest version in the changelog" "$version" \
        "$(zcat "$changelog" | dpkg-parsechangelog --file - --show-field Version)"
    local copyright=$usr/share/doc/dunekite/copyright
    expect_equal "copyright format" \
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        "$(head -n 1 "$copyright")"
    expect_equal "licence of the files" "License: GPL-3+" \
        "$(sed -n '/^Files: \*$/,/^$/s/^License: .*/&/p' "$copyright")"
}

# Everything a user's desktop reads from the tree installed under usr.
check_installed_tree() {
    local usr=$1 version=$2 build=$3
    check_file_list "$usr"
    check_program "$usr/bin/dunekite" "$build"
    check_wine_helper "$usr/lib/dunekite/dunekite-wine-start.exe" \
        "$build/app/dunekite-wine-start.exe"
    check_desktop_file "$usr"
    check_mime_types "$usr"
    check_icons "$usr"
    check_metainfo "$usr" "$version"
    check_docs "$usr" "$version"
}
