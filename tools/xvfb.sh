# shellcheck shell=bash
# The one way DuneKite's scripts start a private X server: the screenshot, the demo without
# a display and the end-to-end tests source this file and call
#
#   xvfb_start <scratch dir> <width>x<height> [more Xvfb options...]
#
# which starts Xvfb, sets xvfb_pid and exports DISPLAY once the server accepts
# connections. It returns non-zero, with the reason on standard error, when Xvfb is
# missing, ends, or is not ready within XVFB_TIMEOUT seconds (default 60). Stopping the
# server (kill "$xvfb_pid") is the caller's.
#
# Xvfb picks a free display itself (-displayfd) and writes its number once it accepts
# connections, so runs side by side never meet on one display.

xvfb_pid=''

xvfb_start() {
    local scratch=$1 size=$2
    shift 2
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (package xvfb)" >&2; return 1; }
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" \
        3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + ${XVFB_TIMEOUT:-60}))
    until [[ -s $scratch/display ]]; do
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb ended: $(cat "$scratch/xvfb.log")" >&2
            return 1
        fi
        if ((SECONDS >= deadline)); then
            echo "timed out waiting for the X server" >&2
            return 1
        fi
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$scratch/display")"
    export DISPLAY
}

# Whether a window has been painted, its picture written to the file given: Xvfb shows a
# window that its program has not drawn yet as black, and the corner of every window of
# ours has a colour of its own (DuneKite's picture is purple there, the stand-in's grey).
# Needs ImageMagick.
xvfb_window_painted() {
    local window=$1 picture=$2 corner
    timeout 60 import -window "$window" "$picture" 2>/dev/null || return 1
    corner=$(convert "$picture" -crop 1x1+2+2 -depth 8 txt:- | awk 'NR == 2 {print $3}')
    [[ -n $corner && $corner != '#000000' ]]
}
