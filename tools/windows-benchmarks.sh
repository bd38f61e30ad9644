#!/usr/bin/env bash
# dunekite.exe's benchmarks under Wine on a private X display: start-up against a bare Qt
# window of the same Qt, and the listing of 100,000 files against a FindFirstFileExA floor.
#   tools/windows-benchmarks.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build/windows}
rounds=${2:-11}

bash "$top/tools/windows-configure.sh" "$build_dir"
cmake --build "$build_dir" -j "$(nproc)" --target bench_windows

export WINEPREFIX="$build_dir/bench-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
# The start-up is measured with real windows: the X server is a private one.
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    "$0" wineboot -i >/dev/null 2>&1
    "$0" "$1" "$2"
    status=$?
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    exit $status' "$wine" "$build_dir/bench_windows.exe" "$rounds"
