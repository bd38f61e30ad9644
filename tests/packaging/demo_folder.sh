#!/usr/bin/env bash
# The demo end to end: lays out a demo folder, starts DuneKite in it on an X server, and
# drives it as a user would (pick a file by typing its name, tick the palette option, click
# a tool's label). The stand-ins record each start; the records must be exactly the tools'
# arguments.
#
#   demo_folder.sh <dunekite program> <stand-in program>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../../demo/x_session.sh
source "$here/../../demo/x_session.sh"
dunekite=$(realpath -e -- "$1")
stand_in=$(realpath -e -- "$2")

scratch=$(mktemp -d)
trap 'x_stop_all; rm -rf -- "$scratch"' EXIT
# A blank and a comma in the folder's path: it must still reach dunekite.ini and the tools
# whole.
folder="$scratch/demo, folder"
bash "$here/../../demo/make_folder.sh" "$stand_in" "$folder"

for tool in sv.exe bgmapper.exe tmv.exe; do
    [[ -x $folder/$tool ]] || fail "$tool is not executable"
    cmp -s -- "$stand_in" "$folder/$tool" || fail "$tool is not the stand-in"
done
for file in GAME.SMC "SAND HILLS.SMC" saves/GAME.zst; do
    [[ -s $folder/$file ]] || fail "the demo folder lacks $file"
done
expect_equal "dunekite.ini" "\"$folder/saves\"" "$(cat "$folder/dunekite.ini")"

log="$scratch/starts.log"
x_start_server "$scratch" 800x600
(cd "$folder" && DUNEKITE_STAND_IN_LOG="$log" QT_QPA_PLATFORM=xcb exec "$dunekite") \
    >"$scratch/dunekite.log" 2>&1 &
x_track $!
window=''
found_window() {
    window=$(x_window_named 'DuneKite  - Larkspan Edition')
    [[ -n $window ]]
}
# The window opens only after the configuration is read; a warning box would come first.
x_wait_for "DuneKite's window" found_window

starts_recorded() {
    [[ $(grep -cs '^end$' "$log") -eq $1 ]]
}
# Centres of the controls in the window, in pixels.
# The file list joins letters that reach it within its keyboard-search interval (0.4 s)
# into one search: each pick comes after a start was recorded (or is the first), which
# proves the letters before it handled, and types its own only half a second after that.
# The keys and clicks that follow reach the program in order, so nothing waits for them.
pick() {
    x_click "$window" 60 14
    sleep 0.5
    xdotool type --delay 40 "$1"
}
pick GAME
x_click "$window" 11 166
x_click "$window" 61 193
x_wait_for "the sprite viewer's start" starts_recorded 1
pick SAND
x_click "$window" 60 252
x_wait_for "the tile viewer's start" starts_recorded 2

expect_equal "recorded starts" "$(printf '%s\n' \
    'program sv.exe' "directory $folder" "argument $folder/GAME.SMC" \
    'argument -p' "argument $folder/saves/GAME.zst" end \
    'program tmv.exe' "directory $folder" "argument $folder/SAND HILLS.SMC" end)" \
    "$(cat "$log")"
echo "demo folder checked"
