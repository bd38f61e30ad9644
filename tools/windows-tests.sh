#!/usr/bin/env bash
# Cross-builds the whole of DuneKite for 64-bit Windows and runs its tests under Wine: the
# widget-free core and the Win32 host layer, and dunekite.exe end to end on a private X
# display.
#   tools/windows-tests.sh [BUILD_DIR]        (default: build/windows in the source tree)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build/windows}
jobs=${DUNEKITE_JOBS:-$(nproc)}

# DOSBox for Windows, built once per machine like Qt, for the DOS tools' start under Wine.
dosbox_exe=$(bash "$top/tools/windows-dosbox.sh" | tail -n 1)
bash "$top/tools/windows-configure.sh" "$build_dir" -DDUNEKITE_DOSBOX_EXE="$dosbox_exe"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
