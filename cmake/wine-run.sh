#!/bin/sh
# Runs a Windows program under Wine for CTest: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# Headless and quiet, in the build tree's own prefix.
set -e
if [ $# -lt 2 ]; then
    echo "usage: $0 WINEPREFIX PROGRAM [ARGUMENTS...]" >&2
    exit 2
fi
WINEPREFIX=$1
shift
export WINEPREFIX
export WINEDEBUG=-all
# No Gecko or Mono installer prompts, no window system.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Debian's wine64 package puts the loader off PATH.
for wine in "${DUNEKITE_WINE:-}" /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
    "$(command -v wine || true)"; do
    if [ -n "$wine" ] && [ -x "$wine" ]; then
        exec "$wine" "$@"
    fi
done
echo "$0: no wine64 found" >&2
exit 127
