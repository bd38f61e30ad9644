#!/bin/sh
# Cross-builds the widget-free core and the Win32 host layer with mingw-w64 and runs
# their tests under Wine, with the tests of the Windows package (zip and installer).
#   tools/windows-tests.sh [BUILD_DIR]        (default: build-windows in the source tree)
# Installs g++-mingw-w64-x86-64-posix and wine64 with apt-get when they are missing.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-windows}
jobs=${DUNEKITE_JOBS:-2}

missing=""
need() { command -v "$1" >/dev/null 2>&1 || missing="$missing $2"; }
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need cmake cmake
need ninja ninja-build
# The Windows package's tests: the installer, the zip and the program's resources.
need makensis nsis
need zip zip
need unzip unzip
need wrestool icoutils
# Debian's wine64 keeps its loader off PATH.
[ -x /usr/lib/wine/wine64 ] || need wine64 wine64
[ -f /usr/src/googletest/CMakeLists.txt ] || missing="$missing googletest"
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing:$missing"
    $sudo apt-get update -q
    # shellcheck disable=SC2086 # one word per package
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

# No build type, so no debug information: the static links of the test programs are
# what takes longest, and they take half as long without it.
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE= \
    -DDUNEKITE_CORE_ONLY=ON \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300
