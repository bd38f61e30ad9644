#!/usr/bin/env bash
# The README's run command, `bash tools/run.sh`, as a new user runs it, into a fresh build
# directory and without a display (so it starts DuneKite on a virtual X display, takes a
# screenshot and ends). Its build must hold dunekite-wine-start.exe beside dunekite:
# without it a Windows tool never starts. ccache, when there, only spares the compiling.
#
#   run_command.sh <source dir> <scratch build dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
top=$(realpath -e -- "$1")
build=$(realpath -m -- "$2")

rm -rf -- "$build"
mkdir -p -- "$build"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache)
fi
shot="$build/screenshot.png"
env -u DISPLAY -u WAYLAND_DISPLAY "${launcher[@]}" DUNEKITE_BUILD_DIR="$build/release" \
    DUNEKITE_SCREENSHOT="$shot" bash "$top/tools/run.sh" >"$build/run.log" 2>&1 ||
    fail "tools/run.sh failed: $(tail -n 20 "$build/run.log")"
[[ -s $shot ]] || fail "tools/run.sh saved no screenshot: $(tail -n 5 "$build/run.log")"

cache="$build/release/CMakeCache.txt"
expect_equal "build type of the run command" Release \
    "$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")"
expect_equal "tests in the run command's build" OFF \
    "$(sed -n 's/^DUNEKITE_TESTS:BOOL=//p' "$cache")"

program="$build/release/app/dunekite"
[[ -x $program ]] || fail "no dunekite in the run command's build"
helper="$build/release/app/dunekite-wine-start.exe"
[[ -f $helper ]] || fail "no dunekite-wine-start.exe beside dunekite: $(ls "${program%/*}")"
kind=$(file --brief "$helper")
[[ $kind == "PE32+ executable (console) x86-64"*", for MS Windows"* ]] ||
    fail "dunekite-wine-start.exe is not a 64-bit Windows program: $kind"
echo "the run command's build has $(basename "$helper") beside dunekite"
