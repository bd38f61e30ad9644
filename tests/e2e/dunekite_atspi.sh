#!/usr/bin/env bash
# DuneKite as a screen reader meets it: on a private D-Bus session with the AT-SPI bus
# (at-spi2-core) and a private Xvfb server, a Python script finds the program's window
# through AT-SPI (python3-pyatspi), prints its tree of names and roles, finds "Sprite View"
# by name and presses it; the stand-in sprite viewer must then have run, once.
#
#   tests/e2e/dunekite_atspi.sh <dunekite binary>
set -euo pipefail

# A session bus of our own, which ends with the test and takes the AT-SPI bus with it.
if [[ -z ${DUNEKITE_ATSPI_SESSION:-} ]]; then
    command -v dbus-run-session >/dev/null || {
        echo "dbus-run-session is not installed (package dbus-daemon)" >&2
        exit 1
    }
    DUNEKITE_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"

main() {
    if [[ $# -ne 1 ]]; then
        echo "usage: $0 <dunekite binary>" >&2
        exit 2
    fi
    binary=$(realpath -e -- "$1") || fail "no such program: $1"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || fail "at-spi2-core is not installed"
    "$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (packages xvfb, xdotool)"
    done
    scratch=$(realpath -e "$(mktemp -d -t dunekite-atspi.XXXXXX)")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$scratch/runtime"
    start_x_server

    current_scenario=atspi
    make_workdir with-ini
    # Qt offers its accessibility tree only when asked for it, or when told to always.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    start_dunekite
    wait_for_main_window

    "$python" "$e2e_dir/atspi_tree.py" "$dunekite_pid" >"$scratch/tree.txt" ||
        fail "AT-SPI: $(cat "$scratch/tree.txt")"
    sed 's/^/  /' "$scratch/tree.txt"
    # Nothing selected: the sprite viewer is given the directory and a separator, as a
    # click on the painted words gives it.
    expect_record 1 sv.exe "$work/"
    expect_record_count 1
    stop_dunekite
    say "AT-SPI press passed"
}

main "$@"
