#!/usr/bin/env bash
# Takes a picture of DuneKite's main window, for the README.
#
#   tools/screenshot.sh <path to the dunekite binary> <output.png>
#
# The program runs on a private Xvfb server without a window manager, so the picture is the
# window's client area alone. It starts in a scratch directory holding a configuration file
# (so no warning box comes up) and a few made-up ROM files (so the file list shows
# something). The program is stopped afterwards; the script fails if the window does not
# appear within DUNEKITE_SCREENSHOT_TIMEOUT seconds (default 120: only a program that hangs
# takes that long, however busy the machine).
set -euo pipefail

readonly title='DuneKite  - Larkspan Edition'
readonly timeout_seconds=${DUNEKITE_SCREENSHOT_TIMEOUT:-120}

fail() {
    echo "screenshot.sh: $*" >&2
    exit 1
}

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <dunekite binary> <output.png>" >&2
    exit 2
fi
binary=$(realpath -e -- "$1") || fail "no such program: $1"
[[ -f $binary && -x $binary ]] || fail "not an executable file: $binary"
output=$(realpath -m -- "$2")
# shellcheck source-path=SCRIPTDIR source=xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

scratch=$(mktemp -d)
program_pid=''

stop() {
    if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

cleanup() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf -- "$scratch"
}
trap cleanup EXIT

# Waits up to the time limit for a condition, a command given as arguments.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + timeout_seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.2
    done
}

XVFB_TIMEOUT=$timeout_seconds xvfb_start "$scratch" 640x480 || fail "no X server"

# The program's working directory: what its file list shows at start.
folder="$scratch/roms"
mkdir -p "$folder/saves"
printf '%s\n' "$folder/saves" >"$folder/dunekite.ini"
for name in GAME.SMC MARIO.SFC ZELDA.FIG; do
    printf 'not a game\n' >"$folder/$name"
done

(cd "$folder" && QT_QPA_PLATFORM=xcb exec "$binary") >"$scratch/dunekite.log" 2>&1 &
program_pid=$!

find_window() {
    kill -0 "$program_pid" 2>/dev/null || fail "dunekite exited early: $(cat "$scratch/dunekite.log")"
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
    [[ -n $window ]]
}
window=''
wait_for "the window \"$title\"" find_window

wait_for "the window's first paint" xvfb_window_painted "$window" "$output"
stop "$program_pid"
program_pid=''
echo "$output"
