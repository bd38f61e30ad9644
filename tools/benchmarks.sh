#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs every one side by side with its floor or peer:
# the configuration read of big dunekite.ini files against a bare read (bench_ini_reader),
# listing and filtering big folders (bench_browser), the tool click against a bare
# posix_spawn (bench_launch), start-up to the window shown against a bare Qt window, empty
# and with the same kinds of controls (bench_startup, offscreen and on Xvfb), the click to a
# Windows tool under Wine against wine started directly (bench_wine_start), the click to a
# DOS tool in DOSBox against dosbox started directly in a prepared folder (bench_dos_start),
# and dunekite.exe under Wine (start-up and listing against their floors). Prints each benchmark's table of
# figures and ratios.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUNEKITE_BUILD_ROOT:-$top/build}/bench"

bash "$top/tools/setup.sh" test
# The Windows tool under Wine and dunekite-wine-start.exe come from the build's own
# mingw-w64 part.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNEKITE_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" \
    --target bench_browser bench_launch bench_startup bench_wine_start bench_ini_reader \
    bench_folder_reading bench_dos_start

export QT_QPA_PLATFORM=offscreen
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
     "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench/bench_browser"
echo
# Mounts the tests' slow file system (FUSE): needs /dev/fuse and root or fusermount3.
"$build/bench/bench_folder_reading"
echo
"$build/bench/bench_ini_reader" 3
echo
"$build/bench/bench_launch" 300 2>/dev/null
"$build/bench/bench_startup" 15 2>/dev/null
"$build/bench/bench_startup" 15 dos 2>/dev/null
# The same on a virtual X display, as a user's start is measured from outside.
if command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 640x480x24" \
        "$build/bench/bench_startup" 15 2>/dev/null
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 640x480x24" \
        "$build/bench/bench_startup" 15 dos 2>/dev/null
fi
# DOSBox draws nowhere here (SDL's dummy drivers).
"$build/bench/bench_dos_start" 11 2>/dev/null

# A prepared prefix; no display. bench_wine_start ends its wineserver before every first
# click, to measure that click as a user meets it, so its rounds are few.
prefix="$build/wineprefix"
fixture="$top/tests/windows/wine_fixture.sh"
"$fixture" start "$prefix" "$build/wine.log"
trap '"$fixture" stop "$prefix" "$build/wine.log"' EXIT
(unset DISPLAY WAYLAND_DISPLAY
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        "$build/bench/bench_wine_start" 5 2>/dev/null)
echo
echo "dunekite.exe under Wine (the cross build; Qt for Windows is built once per machine):"
bash "$top/tools/windows-benchmarks.sh" "${DUNEKITE_BUILD_ROOT:-$top/build}/windows" 11
