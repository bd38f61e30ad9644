#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs every one side by side with its floor or peer:
# listing and filtering big folders (bench_browser), the tool click against a bare
# posix_spawn (bench_launch), start-up to the window shown against a bare Qt window
# (bench_startup), and dunekite.exe under Wine (start-up and listing against their floors).
# Prints each benchmark's table of figures and ratios.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUNEKITE_BUILD_ROOT:-$top/build}/bench"

bash "$top/tools/setup.sh" test
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_browser bench_launch bench_startup

export QT_QPA_PLATFORM=offscreen
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
     "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench/bench_browser"
echo
"$build/bench/bench_launch" 300 2>/dev/null
"$build/bench/bench_startup" 15 2>/dev/null

echo
echo "dunekite.exe under Wine (the cross build; Qt for Windows is built once per machine):"
bash "$top/tools/windows-benchmarks.sh" "${DUNEKITE_BUILD_ROOT:-$top/build}/windows" 11
