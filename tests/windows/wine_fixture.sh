#!/bin/sh
# The Wine fixture of the tests: wine_fixture.sh start|stop WINEPREFIX LOGFILE
#
# start: a lasting wineserver for the build tree's own prefix, and the prefix made
# ready, so that each test's wine process starts in a fraction of a second.
# stop: that wineserver ended, and waited for.
#
# Everything Wine leaves running writes to the log file: a pipe held open by a
# background process would keep CTest waiting for ever.
set -e
if [ $# -ne 3 ]; then
    echo "usage: $0 start|stop WINEPREFIX LOGFILE" >&2
    exit 2
fi
action=$1
WINEPREFIX=$2
log=$3
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# shellcheck source=SCRIPTDIR/wine_programs.sh
. "$(dirname "$0")/wine_programs.sh"
wine=$(wine_program) || { echo "$0: no wine64 found" >&2; exit 127; }
server=$(wineserver_program) || { echo "$0: no wineserver found" >&2; exit 127; }

case $action in
start)
    mkdir -p "$WINEPREFIX"
    echo "== start $(date)" >>"$log"
    # A run that was stopped short leaves its lasting wineserver behind, and a second one
    # would refuse to start: the prefix is the build tree's own, so whatever runs in it goes.
    "$server" -k </dev/null >>"$log" 2>&1 || true
    "$server" -w </dev/null >>"$log" 2>&1 || true
    "$server" -p </dev/null >>"$log" 2>&1
    if ! "$wine" wineboot --init </dev/null >>"$log" 2>&1; then
        # Seen once on a busy machine: a first wineboot that could not load kernel32 and left
        # a half-made prefix. The prefix is the build tree's own: made again from nothing.
        echo "== wineboot failed; the prefix made anew $(date)" >>"$log"
        "$server" -k </dev/null >>"$log" 2>&1 || true
        "$server" -w </dev/null >>"$log" 2>&1 || true
        rm -rf -- "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        "$server" -p </dev/null >>"$log" 2>&1
        if ! "$wine" wineboot --init </dev/null >>"$log" 2>&1; then
            echo "$0: wineboot failed twice, see $log" >&2
            exit 1
        fi
    fi
    ;;
stop)
    echo "== stop $(date)" >>"$log"
    "$server" -k </dev/null >>"$log" 2>&1 || true
    "$server" -w </dev/null >>"$log" 2>&1 || true
    ;;
*)
    echo "$0: unknown action $action" >&2
    exit 2
    ;;
esac
