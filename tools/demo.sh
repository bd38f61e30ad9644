#!/usr/bin/env bash
# Sets up and builds DuneKite and the demo's stand-in tools, lays out a demo folder
# (build/demo) and starts DuneKite in it. The stand-ins, named sv.exe, bgmapper.exe and
# tmv.exe, show in a window of their own what DuneKite started them with.
#
#   tools/demo.sh        the stand-ins are Linux programs
#   tools/demo.sh dos    DuneKite starts in the demo folder's "dos" folder instead, where
#                        the stand-ins are DOS programs, which it starts in DOSBox
#
# Without a display it runs the demo on a virtual X display instead: it picks GAME.SMC,
# ticks the palette option, clicks Sprite View, saves a screenshot of DuneKite and the
# sprite viewer's stand-in (or DOSBox) side by side, says where, and ends.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${DUNEKITE_BUILD_DIR:-$top/build/release}"
folder="${DUNEKITE_DEMO_DIR:-$top/build/demo}"
case "${1:-}" in
    "") dos='' ;;
    dos) dos=1 ;;
    *) echo "usage: $0 [dos]" >&2; exit 2 ;;
esac

bash "$top/tools/setup.sh" run
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUNEKITE_TESTS=OFF >/dev/null
cmake --build "$build" --target dunekite dunekite_stand_in dunekite_dos_stand_in
bash "$top/demo/make_folder.sh" "$build/demo/dunekite_stand_in" "$folder" \
    "$build/demo/dos_stand_in.exe"
[[ -z $dos ]] || folder="$folder/dos"
echo "Demo folder: $folder"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cd "$folder"
    exec "$build/app/dunekite"
fi

shot="${DUNEKITE_SCREENSHOT:-$top/build/dunekite-demo${dos:+-dos}.png}"
echo "No display: running the demo on a virtual X display instead."
command -v import >/dev/null || { echo "demo.sh: import (ImageMagick) is not installed" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=../demo/x_session.sh
source "$top/demo/x_session.sh"
scratch=$(mktemp -d)
trap 'x_stop_all; rm -rf -- "$scratch"' EXIT
# DOSBox's window is 640 by 400 pixels, the Linux stand-in's smaller.
x_start_server "$scratch" "$([[ -n $dos ]] && echo 1220x560 || echo 1120x460)"

# A record from an earlier run would not tell that this one's stand-in has shown its own.
rm -f -- "$folder/DOSTOOLS.LOG"
(cd "$folder" && QT_QPA_PLATFORM=xcb exec "$build/app/dunekite") >"$scratch/dunekite.log" 2>&1 &
x_track $!
main=''
found_main() { main=$(x_window_named 'DuneKite  - Larkspan Edition'); [[ -n $main ]]; }
x_wait_for "DuneKite's window" found_main
x_wait_for "DuneKite's first paint" xvfb_window_painted "$main" "$scratch/main.png"

# As a user would: click into the file list, type the name to select it, tick the palette
# option, click Sprite View. Places are the controls' centres in the window, in pixels.
x_click "$main" 60 14
xdotool type --delay 40 GAME.SMC
x_click "$main" 11 166
x_click "$main" 61 193

stand_in=''
if [[ -n $dos ]]; then
    found_stand_in() { stand_in=$(xdotool search --onlyvisible --name '^DOSBox' 2>/dev/null | head -n 1); [[ -n $stand_in ]]; }
    x_wait_for "DOSBox" found_stand_in
    # Past DOSBox's own start, once the stand-in shows what it got.
    x_wait_for "the DOS stand-in's record" test -s "$folder/DOSTOOLS.LOG"
else
    found_stand_in() { stand_in=$(x_window_named 'sv.exe - DuneKite demo stand-in'); [[ -n $stand_in ]]; }
    x_wait_for "the sprite viewer's stand-in" found_stand_in
fi
xdotool windowmove --sync "$stand_in" 540 109 2>/dev/null || true
# Moved, the stand-in draws itself again; the picture waits for that.
x_wait_for "the stand-in's paint" xvfb_window_painted "$stand_in" "$scratch/stand-in.png"
mkdir -p -- "$(dirname -- "$shot")"
# The screen without the empty space around the two windows.
import -window root "$scratch/screen.png"
convert "$scratch/screen.png" -trim +repage -bordercolor black -border 8 "$shot"
if [[ -n $dos ]]; then
    # The key the stand-in waits for: then it ends, and DOSBox with it.
    xdotool windowfocus --sync "$stand_in" key space 2>/dev/null || true
    echo "Screenshot of DuneKite and the DOS stand-in in DOSBox saved to $shot"
else
    # The stand-in runs in a session of its own, outside what x_stop_all ends.
    pid=$(xdotool getwindowpid "$stand_in" 2>/dev/null || true)
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    echo "Screenshot of DuneKite and the sprite viewer's stand-in saved to $shot"
fi
