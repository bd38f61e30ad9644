#!/usr/bin/env bash
# DuneKite's window at 100%, 150% and 200% (QT_SCALE_FACTOR) on a private Xvfb server: a
# screenshot of the window at each scale, whose painted labels must lie where the layout
# puts them and inside their hotspots scaled alike, and the pointer over a hotspot, which
# must be the hand drawn for that scale with its active point on the finger.
#
#   tests/e2e/dunekite_scales.sh <dunekite binary> <assets dir> [screenshot dir]
#
# The screenshots are kept as screenshot-100.png, screenshot-150.png, screenshot-200.png in
# the screenshot dir (by default DUNEKITE_E2E_ARTIFACTS, else a scratch dir that goes).
set -euo pipefail

# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"

check_scale() {
    local percent=$1 scale=$2 shots=$3
    current_scenario="scale-$percent"
    say "$current_scenario"
    scale_factor=$scale
    make_workdir with-ini
    start_dunekite
    wait_for_window "$caption"
    main_window=$found_window

    # A first paint that has reached the screen: the window's corner shows the picture's
    # purple, not the black of a window not yet drawn.
    local shot="$shots/screenshot-$percent.png"
    wait_until "the window's first paint" xvfb_window_painted "$main_window" "$shot"
    "$python" "$e2e_dir/scaled_window.py" labels "$shot" "$scale" "$assets" ||
        fail "the labels at $percent% do not lie under their hotspots"

    # The pointer over the middle of Sprite View: the window has to take the move first.
    local x y w h
    read -r x y w h <<<"${layout[sv]}"
    xdo mousemove --window "$main_window" "$(scaled "$((2 * x + w))" "$scale")" \
        "$(scaled "$((2 * y + h))" "$scale")"
    "$python" "$e2e_dir/scaled_window.py" pointer "$scale" ||
        fail "the pointer at $percent% is not the hand drawn for it"
    stop_dunekite
    say "$current_scenario passed"
}

# Half of a layout measure, in screen pixels at the scale.
scaled() {
    awk -v value="$1" -v scale="$2" 'BEGIN { printf "%d", value * scale / 2 }'
}

main() {
    if [[ $# -lt 2 ]]; then
        echo "usage: $0 <dunekite binary> <assets dir> [screenshot dir]" >&2
        exit 2
    fi
    binary=$(realpath -e -- "$1") || fail "no such program: $1"
    assets=$(realpath -e -- "$2") || fail "no such directory: $2"
    local tool
    for tool in Xvfb xdotool import convert "$python"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (packages xvfb, xdotool, imagemagick, python3)"
    done
    scratch=$(realpath -e "$(mktemp -d -t dunekite-scales.XXXXXX)")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$scratch/runtime"
    local shots=${3:-${DUNEKITE_E2E_ARTIFACTS:-$scratch}}
    mkdir -p "$shots"
    # Room for the window at 200% where it stands, 127, 109 layout pixels from the corner:
    # Qt moves a window that would stick out of the screen.
    screen_size=1600x1200
    start_x_server
    check_scale 100 1 "$shots"
    check_scale 150 1.5 "$shots"
    check_scale 200 2 "$shots"
    say "all scales passed; screenshots in $shots"
}

main "$@"
