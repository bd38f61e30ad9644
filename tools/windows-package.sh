#!/usr/bin/env bash
# Builds DuneKite for 64-bit Windows and its two downloads, and leaves in OUT exactly:
#   dunekite.exe
#   dunekite-VERSION-windows-x64.zip    the folder DuneKite: the program, README.txt, LICENSE.txt
#   dunekite-VERSION-setup.exe          the NSIS installer
# Usage: tools/windows-package.sh OUT
# DUNEKITE_EXE=/path/to/program.exe packs that file as dunekite.exe instead of building
# it (the packaging tests pack a small stand-in). Installs what is missing with apt-get.
set -euo pipefail
# A failed build inside $(build_exe) must stop the script, not pack an older program.
shopt -s inherit_errexit
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${DUNEKITE_JOBS:-$(nproc)}"

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT" >&2
    exit 2
fi
mkdir -p "$1"
out="$(cd "$1" && pwd)"

# The version has one home: the project line of the top CMakeLists.txt.
project_version() {
    sed -n 's/^project(DuneKite VERSION \([0-9][0-9.]*\).*/\1/p' "$top/CMakeLists.txt"
}

install_missing() {
    local missing=() command package
    while [ $# -gt 0 ]; do
        command=$1 package=$2
        shift 2
        command -v "$command" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# Builds the whole program, statically linked against the cached Qt for Windows, and
# prints the path of dunekite.exe. Everything else it says goes to standard error.
build_exe() {
    local build="${DUNEKITE_BUILD_ROOT:-$top/build}/windows"
    bash "$top/tools/windows-configure.sh" "$build" >&2
    cmake --build "$build" --target dunekite -j "$jobs" >&2
    # Qt's project set-up puts every Windows program at the top of the build tree.
    echo "$build/dunekite.exe"
}

# Windows users read text files in Notepad and the installer's licence page: CR LF.
copy_with_crlf() {
    sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"
}

# The folder the zip holds and the installer copies from.
stage_files() {
    local exe=$1 version=$2 folder=$3
    mkdir -p "$folder"
    cp "$exe" "$folder/dunekite.exe"
    sed "s/@VERSION@/$version/g" "$top/packaging/windows/README.txt" >"$folder/README.txt.lf"
    copy_with_crlf "$folder/README.txt.lf" "$folder/README.txt"
    rm "$folder/README.txt.lf"
    copy_with_crlf "$top/LICENSE" "$folder/LICENSE.txt"
}

make_zip() {
    local stage=$1 zip=$2
    rm -f "$zip"
    (cd "$stage" && zip -q -X -r "$zip" DuneKite)
}

make_installer() {
    local stage=$1 version=$2 setup=$3
    makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage/DuneKite" \
        -DICON="$top/assets/icon.ico" -DOUTFILE="$setup" \
        "$top/packaging/windows/installer.nsi" >&2
}

install_missing zip zip makensis nsis
version="$(project_version)"
[ -n "$version" ] || { echo "$0: no project version in CMakeLists.txt" >&2; exit 1; }

if [ -n "${DUNEKITE_EXE:-}" ]; then
    exe="$DUNEKITE_EXE"
else
    exe="$(build_exe)"
fi
[ -f "$exe" ] || { echo "$0: no program file at $exe" >&2; exit 1; }

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
stage_files "$exe" "$version" "$stage/DuneKite"

zip="dunekite-$version-windows-x64.zip"
setup="dunekite-$version-setup.exe"
# OUT is to hold these three files and nothing else; others are never deleted.
others="$(find "$out" -mindepth 1 -maxdepth 1 ! -name dunekite.exe ! -name "$zip" ! -name "$setup")"
if [ -n "$others" ]; then
    echo "$0: $out holds other files; give an empty or a new folder" >&2
    exit 1
fi
make_zip "$stage" "$out/$zip"
make_installer "$stage" "$version" "$out/$setup"
cp "$exe" "$out/dunekite.exe"
ls -l "$out" >&2
