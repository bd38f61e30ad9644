#!/usr/bin/env bash
# Configures a cross build of DuneKite for 64-bit Windows: mingw-w64 and the static Qt of
# tools/windows-qt.sh (built once per machine). Installs what it needs first.
#   tools/windows-configure.sh BUILD_DIR [CMAKE_ARGUMENTS...]
# DUNEKITE_WERROR=ON in the environment makes compiler warnings errors (tools/test.sh).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [CMAKE_ARGUMENTS...]" >&2; exit 2; }
build_dir=$1
shift

bash "$top/tools/setup.sh" test
qt_prefix=$(bash "$top/tools/windows-qt.sh" | tail -n 1)

# Release without debug information: the static links are what takes longest, and they
# take half as long without it.
cmake -S "$top" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DDUNEKITE_TESTS=ON -DDUNEKITE_WERROR="${DUNEKITE_WERROR:-OFF}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" "$@" >/dev/null
