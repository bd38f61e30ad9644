#!/usr/bin/env bash
# Cross-builds the whole of DuneKite for 64-bit Windows and runs its tests under Wine: the
# widget-free core and the Win32 host layer, and dunekite.exe end to end on a private X
# display.
#   tools/windows-tests.sh [BUILD_DIR]        (default: build/windows in the source tree)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build/windows}
jobs=${DUNEKITE_JOBS:-$(nproc)}

bash "$top/tools/windows-configure.sh" "$build_dir"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
