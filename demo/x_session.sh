# shellcheck shell=bash
# Helpers for running DuneKite and the stand-ins on a private Xvfb server, for the demo
# without a display and for the end-to-end tests. Source it from a bash script with
# `set -euo pipefail`; call x_stop_all before leaving (an EXIT trap is the usual place).
#
#   x_start_server <scratch dir> <width>x<height>   start Xvfb, export DISPLAY
#   x_wait_for <what> <command...>                  retry the command until it succeeds
#   x_window_named <title>                          print the id of a visible window
#   x_click <window> <x> <y>                        left click at window-relative pixels
#   x_track <pid>                                   stop this process in x_stop_all

# A bound only a program that hangs reaches, however busy the machine: each wait ends as
# soon as what it waits for holds.
x_timeout_seconds=${DUNEKITE_X_TIMEOUT:-120}
x_pids=()

# shellcheck source-path=SCRIPTDIR source=../tools/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb.sh"

x_fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

x_wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + x_timeout_seconds))
    until "$@"; do
        ((SECONDS < deadline)) || x_fail "timed out waiting for $what"
        sleep 0.2
    done
}

x_track() {
    x_pids+=("$1")
}

x_start_server() {
    local scratch=$1 size=$2
    command -v xdotool >/dev/null || x_fail "xdotool is not installed"
    local started=0
    XVFB_TIMEOUT=$x_timeout_seconds xvfb_start "$scratch" "$size" || started=$?
    [[ -z $xvfb_pid ]] || x_track "$xvfb_pid"
    ((started == 0)) || x_fail "no X server"
}

x_window_named() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

x_click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Later processes first: programs before the server they draw on.
x_stop_all() {
    local i pid
    for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
        pid=${x_pids[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    x_pids=()
}
