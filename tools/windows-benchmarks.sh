#!/usr/bin/env bash
# dunekite.exe's benchmarks under Wine on a private X display: start-up against a bare Qt
# window of the same Qt, the listing of 100,000 files against a FindFirstFileExA floor, and
# the click to a DOS tool in the DOSBox for Windows built here against that DOSBox started
# directly in a prepared folder.
#   tools/windows-benchmarks.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$top/build/windows}")
rounds=${2:-11}

dosbox_exe=$(bash "$top/tools/windows-dosbox.sh" | tail -n 1)
bash "$top/tools/windows-configure.sh" "$build_dir"
cmake --build "$build_dir" -j "$(nproc)" --target bench_windows bench_dos_windows

export WINEPREFIX="$build_dir/bench-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
"$wine" wineboot -i >/dev/null 2>&1 || true
# The 100,000 files, made from this side: through Wine it takes many minutes.
folder="$WINEPREFIX/drive_c/dk-bench-listing"
rm -rf "$folder"
mkdir -p "$folder"
(cd "$folder" && seq 0 99999 | awk '{
    split(".smc .sfc .fig .zst .gb .txt", ext, " ")
    printf "Game %d %d%s\n", ($1 * 7919) % 9973, $1, ext[$1 % 6 + 1] }' | tr '\n' '\0' |
    xargs -0 touch)
# The start-up is measured with real windows: the X server is a private one.
status=0
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    "$0" "$1" "$2" "C:\\dk-bench-listing"
    status=$?
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    exit $status' "$wine" "$build_dir/bench_windows.exe" "$rounds" || status=$?
rm -rf "$folder"

# The DOS click: the benchmark with DOSBox beside it, where dunekite.exe would have it, in a
# folder of its own (a DOSBox.exe in the build tree would change what the tests find).
beside="$WINEPREFIX/drive_c/dk-bench-dos"
rm -rf "$beside"
mkdir -p "$beside"
cp "$build_dir/bench_dos_windows.exe" "$beside/"
cp "$dosbox_exe" "$beside/DOSBox.exe"
nasm -f bin -o "$beside/stand_in.exe" "$top/demo/dos_stand_in.asm"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    "$0" "$1" "$2" "C:\\dk-bench-dos\\stand_in.exe"
    status=$?
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    exit $status' "$wine" "$beside/bench_dos_windows.exe" "$rounds" || status=$?
rm -rf "$beside"
exit $status
