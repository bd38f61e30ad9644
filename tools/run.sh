#!/usr/bin/env bash
# Sets up, builds and starts DuneKite. Without a display it starts DuneKite on a virtual
# X display, saves a screenshot of its window, says where, and ends.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUNEKITE_BUILD_DIR:-$top/build/release}"

bash "$top/tools/setup.sh" run
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNEKITE_TESTS=OFF >/dev/null
# dunekite includes dunekite-wine-start.exe, made beside it by the build's mingw-w64 part.
cmake --build "$build" --target dunekite

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/app/dunekite"
fi

shot="${DUNEKITE_SCREENSHOT:-$top/build/dunekite-screenshot.png}"
echo "No display: starting DuneKite on a virtual X display instead."
bash "$top/tools/screenshot.sh" "$build/app/dunekite" "$shot"
echo "Screenshot of the window saved to $shot"
