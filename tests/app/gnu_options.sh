#!/bin/bash
# The built program asked for --help and --version, as a GNU program is: the answer on
# standard output, nothing on standard error, status 0, with no display to be had.
set -u
program=$1
version=$2
fail=0
for option in --help --version; do
    out=$(mktemp) err=$(mktemp)
    (cd "$(mktemp -d)" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        timeout 30 "$program" "$option" >"$out" 2>"$err" </dev/null)
    status=$?
    case $option in
    --help) expected="Usage: dunekite [PATH]" ;;
    --version) expected="dunekite (DuneKite Larkspan Edition) $version" ;;
    esac
    if [ "$status" -ne 0 ] || [ "$(head -n 1 "$out")" != "$expected" ] || [ -s "$err" ]; then
        echo "$option: expected status 0, first line \"$expected\" and no standard error" >&2
        echo "got status $status, standard output:" >&2
        cat "$out" >&2
        echo "standard error:" >&2
        cat "$err" >&2
        fail=1
    else
        echo "$option: status 0: $(head -n 1 "$out")"
    fi
done
# A full pipe is no reason to claim success.
if [ -e /dev/full ]; then
    (cd /tmp && timeout 30 "$program" --help >/dev/full 2>/dev/null)
    if [ $? -eq 0 ]; then
        echo "--help into a full device claimed success" >&2
        fail=1
    fi
fi
exit $fail
