#!/usr/bin/env bash
# The demo end to end: lays out a demo folder, starts DuneKite in it on an X server, and
# drives it as a user would (pick a file by typing its name, tick the palette option, click
# a tool's label). The stand-ins record each start; the records must be exactly the tools'
# arguments. Then the same in the demo folder's DOS folder, where DuneKite starts the DOS
# stand-in in DOSBox's window, which waits for a key there.
#
#   demo_folder.sh <dunekite program> <stand-in program> <DOS stand-in>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../../demo/x_session.sh
source "$here/../../demo/x_session.sh"
dunekite=$(realpath -e -- "$1")
stand_in=$(realpath -e -- "$2")
dos_stand_in=$(realpath -e -- "$3")

scratch=$(mktemp -d)
trap 'x_stop_all; rm -rf -- "$scratch"' EXIT
# A blank and a comma in the folder's path: it must still reach dunekite.ini and the tools
# whole.
folder="$scratch/demo, folder"
bash "$here/../../demo/make_folder.sh" "$stand_in" "$folder" "$dos_stand_in"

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
linux_demo=$!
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

# The DOS folder: the same files, the DOS stand-in as the tools, DOSBox's window.
dos="$folder/dos"
for tool in sv.exe bgmapper.exe tmv.exe; do
    cmp -s -- "$dos_stand_in" "$dos/$tool" || fail "dos/$tool is not the DOS stand-in"
done
for file in GAME.SMC "SAND HILLS.SMC" saves/GAME.zst WAITKEY.TXT; do
    [[ -s $dos/$file ]] || fail "the demo's DOS folder lacks $file"
done
expect_equal "dos/dunekite.ini" "\"$dos/saves\"" "$(cat "$dos/dunekite.ini")"
command -v dosbox >/dev/null || fail "dosbox is not installed"
kill "$linux_demo" && wait "$linux_demo" || true
mkdir -p "$scratch/temp" "$scratch/home"
(cd "$dos" && TMPDIR="$scratch/temp" HOME="$scratch/home" SDL_AUDIODRIVER=dummy \
    QT_QPA_PLATFORM=xcb exec "$dunekite") >"$scratch/dunekite.log" 2>&1 &
x_track $!
x_wait_for "DuneKite's window" found_window
pick GAME
x_click "$window" 11 166
x_click "$window" 61 193
dosbox=''
found_dosbox() {
    dosbox=$(xdotool search --onlyvisible --name '^DOSBox' 2>/dev/null | head -n 1)
    [[ -n $dosbox ]]
}
x_wait_for "DOSBox's window" found_dosbox
x_wait_for "the DOS stand-in's record" test -s "$dos/DOSTOOLS.LOG"
xdotool windowfocus --sync "$dosbox" key space
dosbox_gone() { ! xdotool search --onlyvisible --name '^DOSBox' >/dev/null 2>&1; }
x_wait_for "DOSBox to end with the tool" dosbox_gone
hex() { od -An -tx1 -N32 -v -- "$1" | tr -d ' \n' | tr 'a-f' 'A-F'; }
expect_equal "the DOS start" "$(printf '%s\n' 'prog=C:\SV.EXE' 'tail= D:\GAME.SMC -p D:\GAME.ZST' \
    'arg=D:\GAME.SMC' "head=$(hex "$dos/GAME.SMC")" 'arg=-p' 'head=none' 'arg=D:\GAME.ZST' \
    "head=$(hex "$dos/saves/GAME.zst")" --)" "$(cat "$dos/DOSTOOLS.LOG")"
# (Qt keeps its runtime folder there too, having no XDG_RUNTIME_DIR.)
no_private_folder() { ! compgen -G "$scratch/temp/dunekite-dosbox-*" >/dev/null; }
x_wait_for "the private folder to go" no_private_folder
echo "demo folder checked"
