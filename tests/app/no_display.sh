#!/bin/bash
# DuneKite started with DISPLAY naming an X server that is not there: one line that says
# there is no display, and status 1 (not Qt's abort).
set -u
program=$1
display=:999
if [ -e /tmp/.X11-unix/X999 ]; then
    echo "skipped: an X server answers on $display" >&2
    exit 77
fi
output=$(cd "$(mktemp -d)" && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=$display \
    timeout 30 "$program" 2>&1 </dev/null)
status=$?
expected="DuneKite: there is no display to show the window on."
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
    echo "expected status 1 and the line: $expected" >&2
    echo "got status $status and:" >&2
    printf '%s\n' "$output" >&2
    exit 1
fi
echo "status 1: $output"
