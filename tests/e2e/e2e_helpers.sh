# shellcheck shell=bash
# Helpers of the end-to-end tests, sourced by dunekite_e2e.sh: a private X server, the
# program under test, the pointer and keyboard at the places of the window's layout, and the
# records of the stand-in tools. Every wait polls with a deadline; nothing sleeps blindly.

readonly caption='DuneKite  - Larkspan Edition'
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly e2e_dir
# A bound on each wait that only a hung program reaches, however slow or busy the machine:
# a wait ends as soon as its state holds, so a large bound costs nothing.
readonly timeout_seconds=${DUNEKITE_E2E_TIMEOUT:-120}
readonly poll_seconds=0.05
# Debian's own Python, which the packages python3-pyatspi and python3-gi serve; another
# python3 earlier in PATH (pyenv, a venv) would have neither.
readonly python=/usr/bin/python3

# shellcheck source-path=SCRIPTDIR source=../../tools/xvfb.sh
source "$e2e_dir/../../tools/xvfb.sh"

# The window's layout in pixels, read from the layout table the program is built from
# (app/layout.h): client-area rectangles of the controls as x y width height, and the
# window's client area as client_x client_y client_width client_height.
declare -A layout=()
declare -A layout_names=([kFile1]=file1 [kDir1]=Dir1 [kCombo1]=Combo1 [kDrive1]=Drive1 [kCheck1]=Check1
    [kSaveNumber]=SaveNumber [kSv]=sv [kBg]=bg [kSave]=save [kTv]=tv [kHelp]=help [kAbout]=about
    [kWindowClient]=window)
read_layout() {
    local table=$e2e_dir/../../app/layout.h twips_per_pixel name left top width height
    twips_per_pixel=$(sed -n 's/.*kTwipsPerPixel = \([0-9]*\);.*/\1/p' "$table")
    [[ -n $twips_per_pixel ]] || { echo "no kTwipsPerPixel in $table" >&2; exit 1; }
    while read -r name left top width height; do
        [[ -n ${layout_names[$name]:-} ]] || continue
        layout[${layout_names[$name]}]="$((left / twips_per_pixel)) $((top / twips_per_pixel)) $((width / twips_per_pixel)) $((height / twips_per_pixel))"
    done < <(sed -n 's/.*Place \(k[A-Za-z0-9]*\) = {\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)};.*/\1 \2 \3 \4 \5/p' "$table")
    ((${#layout[@]} == ${#layout_names[@]})) || { echo "the layout table is not as expected: $table" >&2; exit 1; }
    read -r client_x client_y client_width client_height <<<"${layout[window]}"
}
read_layout

scratch=''          # everything of this run; removed at the end
binary=''           # the program under test
dunekite_pid=''
main_window=''      # X id of the window with the caption
found_window=''     # X id found by the last wait_for_window
work=''             # working directory of the current scenario
tool_log=''         # what the stand-in tools recorded there
current_scenario='setup'

say() {
    printf '[%7ss] %s\n' "$(elapsed)" "$*"
}

elapsed() {
    local now=${EPOCHREALTIME/[.,]/}
    local micros=$((now - started_micros))
    printf '%d.%02d' $((micros / 1000000)) $((micros % 1000000 / 10000))
}
started_micros=${EPOCHREALTIME/[.,]/}

fail() {
    echo "FAIL [$current_scenario]: $*" >&2
    show_diagnostics >&2 || true
    exit 1
}

show_diagnostics() {
    echo "--- visible windows:"
    local id
    for id in $(xdo search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $id \"$(xdo getwindowname "$id" 2>/dev/null)\""
    done
    if [[ -n $tool_log && -f $tool_log ]]; then
        echo "--- tool records:"
        sed 's/^/  /' "$tool_log"
    fi
    if [[ -n $scratch && -f $scratch/dunekite.log ]]; then
        echo "--- dunekite output:"
        sed 's/^/  /' "$scratch/dunekite.log"
    fi
    if [[ -n ${DISPLAY:-} ]] && command -v import >/dev/null; then
        local picture="${DUNEKITE_E2E_ARTIFACTS:-${TMPDIR:-/tmp}}/e2e-failure-$current_scenario-$$.png"
        if timeout 10 import -window root "$picture" 2>/dev/null; then
            echo "--- screen at the failure: $picture"
        fi
    fi
}

# xdotool, bounded: a call that hangs fails instead.
xdo() {
    timeout 60 xdotool "$@"
}

# The longest wait of the run and what it waited for, reported at the end: how close the
# slowest step came to its bound on this machine.
slowest_wait_millis=0
slowest_wait_what=''

# Polls a condition (a command given as arguments) until it holds or the deadline passes.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + timeout_seconds)) begun
    begun=$(now_millis)
    until "$@"; do
        if [[ -n $dunekite_pid ]] && ! kill -0 "$dunekite_pid" 2>/dev/null; then
            fail "dunekite ended while waiting for $what"
        fi
        ((SECONDS < deadline)) || fail "timed out after ${timeout_seconds}s waiting for $what"
        sleep "$poll_seconds"
    done
    local waited=$(($(now_millis) - begun))
    if ((waited > slowest_wait_millis)); then
        slowest_wait_millis=$waited
        slowest_wait_what="$current_scenario: $what"
    fi
}

report_slowest_wait() {
    say "slowest wait: $((slowest_wait_millis / 1000)).$(printf '%03d' $((slowest_wait_millis % 1000))) s" \
        "of a bound of ${timeout_seconds} s ($slowest_wait_what)"
}

# --- processes ---------------------------------------------------------------------------

stop_process() {
    local pid=$1
    [[ -n $pid ]] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        local deadline=$((SECONDS + 5))
        while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
            sleep "$poll_seconds"
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    stop_process "$dunekite_pid"
    dunekite_pid=''
    stop_process "$xvfb_pid"
    xvfb_pid=''
    [[ -z $scratch ]] || rm -rf -- "$scratch"
}

# The screen in pixels; a window scaled to 200% needs a larger one than the default.
screen_size=1024x768

start_x_server() {
    XVFB_TIMEOUT=$timeout_seconds xvfb_start "$scratch" "$screen_size" -dpi 96 -noreset ||
        fail "no X server"
}

# One device pixel per layout pixel unless scale_factor says otherwise (1.5 for 150%), and
# the X server, whatever the caller's desktop.
scale_factor=''

# The arguments given are the program's.
start_dunekite() {
    (
        cd "$work" || exit 1
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
        [[ -z $scale_factor ]] || export QT_SCALE_FACTOR="$scale_factor"
        export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
        exec "$binary" "$@"
    ) >"$scratch/dunekite.log" 2>&1 &
    dunekite_pid=$!
    letter_unproven=''
}

stop_dunekite() {
    stop_process "$dunekite_pid"
    dunekite_pid=''
    main_window=''
}

# --- windows -----------------------------------------------------------------------------

# The ids of mapped windows whose title is exactly the given text.
visible_windows() {
    xdo search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# The ids of windows with that exact title, mapped or not.
existing_windows() {
    xdo search --name "^$1\$" 2>/dev/null || true
}

window_shown() {
    [[ -n $(visible_windows "$1") ]]
}

window_gone() {
    [[ -z $(visible_windows "$1") ]]
}

# Waits for exactly one mapped window with that title; its id goes to found_window.
wait_for_window() {
    wait_until "a window titled \"$1\"" window_shown "$1"
    local ids
    ids=$(visible_windows "$1")
    [[ $(wc -l <<<"$ids") -eq 1 ]] || fail "more than one window titled \"$1\": $ids"
    found_window=$ids
}

wait_for_window_gone() {
    wait_until "the window \"$1\" to close" window_gone "$1"
}

wait_for_main_window() {
    wait_for_window "$caption"
    main_window=$found_window
    local geometry
    geometry=$(xdo getwindowgeometry "$main_window" | awk '/Geometry:/ {print $2}')
    # The clicks below land at layout pixels; a scaled window would make them miss.
    [[ $geometry == "${client_width}x${client_height}" ]] ||
        fail "the main window is $geometry, not ${client_width}x${client_height}"
    local position
    position=$(xdo getwindowgeometry "$main_window" | awk '/Position:/ {print $2}')
    [[ $position == "$client_x,$client_y" ]] ||
        fail "the main window is at $position, not $client_x,$client_y"
}

has_focus() {
    [[ $(xdo getwindowfocus 2>/dev/null) == "$1" ]]
}

wait_for_focus() {
    wait_until "the input focus in window $1" has_focus "$1"
}

# An open drop-down list is a window of the program's own besides the main window (it has
# no title of its own to search for).
popup_window() {
    xdo search --onlyvisible --classname '^dunekite$' 2>/dev/null | grep -vx -- "$main_window" | head -n 1 || true
}

popup_shown() {
    [[ -n $(popup_window) ]]
}

popup_gone() {
    [[ -z $(popup_window) ]]
}

# For keys sent to a Help box followed by the Return that closes it: keys reach the program
# in order, so once the box has closed it has handled every one of them, and none may have
# opened About or a second Help box meanwhile. (A box opened over it would take the Return,
# and this Help box would stay until the wait gives up.)
help_box_closed_alone() {
    window_gone 'About DuneKite' || fail "a key under the Help box opened About"
    (($(visible_windows 'Dunekite Help' | grep -c .) <= 1)) || fail "a second Help box opened"
    window_gone 'Dunekite Help'
}

# --- pointer and keyboard ----------------------------------------------------------------

# Clicks at a point of the main window's client area.
click_at() {
    xdo mousemove --window "$main_window" "$1" "$2" click 1
}

double_click_at() {
    xdo mousemove --window "$main_window" "$1" "$2" click --repeat 2 --delay 80 1
}

# Clicks the middle of a control of the layout.
click_control() {
    local x y w h
    read -r x y w h <<<"${layout[$1]}"
    click_at $((x + w / 2)) $((y + h / 2))
}

press() {
    local key
    for key in "$@"; do
        xdo key "$key"
    done
}

type_text() {
    xdo type --delay 5 -- "$1"
}

now_millis() {
    local micros=${EPOCHREALTIME/[.,]/}
    echo $((micros / 1000))
}

# The file list jumps to a name when its first letter is typed, but letters that reach it
# within the toolkit's keyboard-search interval (QApplication::keyboardInputInterval,
# 400 ms) join one search: "g" and "g" make "gg", which finds nothing. When the list handled
# a letter depends on the machine, so a letter goes out only once the one before it is
# proven handled (a tool record that a later key caused) and the interval has passed since
# that proof; the proof came after the handling, so the list sees the two letters at least
# that far apart on any machine. A scenario that types a second letter with no proof in
# between is wrong on fast machines, and fails here at once.
readonly keyboard_search_millis=400
last_proof_millis=0
letter_unproven=''

type_first_letter() {
    [[ -z $letter_unproven ]] ||
        fail "\"$1\" typed while \"$letter_unproven\" is not proven handled: the list may join them into one search"
    local wait_millis=$((last_proof_millis + keyboard_search_millis + 100 - $(now_millis)))
    if ((wait_millis > 0)); then
        sleep "$((wait_millis / 1000)).$(printf '%03d' $((wait_millis % 1000)))"
    fi
    press "$1"
    letter_unproven=$1
}

# A tool record (or another effect of a key or click) was seen: everything typed before the
# key that caused it has been handled by now.
keys_proven_handled() {
    last_proof_millis=$(now_millis)
    letter_unproven=''
}

# Clicks into the file list's first row (which gives the list the keyboard focus), then
# moves the selection with the keys given, for instance Home, Down or a first letter.
pick_file() {
    local x y w h key
    read -r x y w h <<<"${layout[file1]}"
    click_at $((x + 40)) $((y + 8))
    wait_for_focus "$main_window"
    for key in "$@"; do
        if [[ $key == [a-z] ]]; then
            type_first_letter "$key"
        else
            press "$key"
        fi
    done
}

# Clicks into the directory list's first row (the root) and presses the keys given.
in_directory_list() {
    local x y w h
    read -r x y w h <<<"${layout[Dir1]}"
    click_at $((x + 40)) $((y + 8))
    wait_for_focus "$main_window"
    press "$@"
}

# Clicks into an editable combo box's field, which takes the keyboard focus.
click_into_field() {
    local x y w h
    read -r x y w h <<<"${layout[$1]}"
    click_at $((x + w / 3)) $((y + h / 2))
    wait_for_focus "$main_window"
}

# Replaces the text of an editable combo box's field by typing.
type_into() {
    click_into_field "$1"
    press ctrl+a
    type_text "$2"
}

# Opens a combo box's list with its arrow and clicks entry <index> (from 0) of <count>.
choose_entry() {
    local control=$1 index=$2 count=$3 x y w h
    read -r x y w h <<<"${layout[$control]}"
    click_at $((x + w - 8)) $((y + h / 2))
    wait_until "the list of $control to open" popup_shown
    local popup pw ph
    popup=$(popup_window)
    read -r pw ph < <(xdo getwindowgeometry --shell "$popup" |
        awk -F= '$1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2} END {print w + 0, h + 0}')
    # The list stands under the box, as wide as the box, one row per entry.
    ((pw == w)) || fail "the list of $control is $pw px wide, the box $w px"
    ((ph >= count * 10 && ph <= count * 40)) || fail "the list of $control is $ph px high"
    xdo mousemove --window "$popup" $((pw / 2)) $((ph * (2 * index + 1) / (2 * count))) click 1
    wait_until "the list of $control to close" popup_gone
}

# --- the working directory and the stand-in tools -----------------------------------------

# A fresh working directory: stand-in tools, ROM-like files, save states and, unless told
# otherwise, a dunekite.ini that names the save-state directory.
make_workdir() {
    local with_ini=$1
    work="$scratch/$current_scenario"
    mkdir -p "$work/roms/sub" "$work/saves"
    work=$(realpath -e "$work")
    tool_log="$work/.tools.log"
    local tool name
    for tool in sv.exe bgmapper.exe tmv.exe; do
        cp "$e2e_dir/stand_in_tool.sh" "$work/$tool"
        chmod +x "$work/$tool"
    done
    for name in GAME.SMC MARIO.SFC ZELDA.FIG 'my game.smc' TETRIS.GB WARIO.GBC \
        roms/sub/ALPHA.TXT roms/sub/OTHER.SMC roms/sub/ZULU.TXT \
        saves/GAME.zst saves/MARIO.zs1 saves/NOTES.TXT; do
        printf 'not a game\n' >"$work/$name"
    done
    if [[ $with_ini == with-ini ]]; then
        printf '%s\n' "$work/saves" >"$work/dunekite.ini"
    fi
}

record_count() {
    if [[ -f $tool_log ]]; then
        awk '$0 == "--" {n++} END {print n + 0}' "$tool_log"
    else
        echo 0
    fi
}

has_records() {
    (($(record_count) >= $1))
}

# Waits for record <n> (from 1) and checks it item by item: the tool, where it was found
# (the working directory), its working directory, and each argument exactly.
expect_record() {
    local n=$1 tool=$2
    shift 2
    wait_until "record $n ($tool)" has_records "$n"
    keys_proven_handled
    local -a actual expected
    mapfile -t actual < <(awk -v n="$n" '$0 == "--" {r++; next} r + 1 == n' "$tool_log")
    expected=("tool=$tool" "path=$work/$tool" "cwd=$work" "argc=$#")
    local argument
    for argument in "$@"; do
        expected+=("arg=$argument")
    done
    local i
    for ((i = 0; i < ${#expected[@]} || i < ${#actual[@]}; i++)); do
        [[ ${actual[i]-<nothing>} == "${expected[i]-<nothing>}" ]] ||
            fail "record $n, item $((i + 1)): expected \"${expected[i]-<nothing>}\", got \"${actual[i]-<nothing>}\""
    done
    say "record $n: $tool ${*@Q}"
}

expect_record_count() {
    local count
    count=$(record_count)
    ((count == $1)) || fail "expected $1 tool starts in all, found $count"
}

# --- Windows tools under Wine --------------------------------------------------------------

wine_record=()     # what the stand-in .exe recorded: command line, show flag, window style
wine_long_paths=() # the long paths Wine gives for its arguments, one each

# The Wine form of a Unix path on the Z: drive, which a fresh prefix maps to "/".
wine_form() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}

# True when every component after the drive has the 8.3 shape.
is_short_path() {
    local path=${1#?:\\} part
    local -a parts
    IFS='\' read -r -a parts <<<"$path"
    ((${#parts[@]})) || return 1
    # Letters, digits and the few marks Wine's short names use.
    local shape='^[[:alnum:]_~!#$-]{1,8}(\.[[:alnum:]_~!#$-]{1,3})?$'
    for part in "${parts[@]}"; do
        [[ $part =~ $shape ]] || return 1
    done
}

# Waits for the stand-in .exe's record of one start in the folder given, checks that it
# was shown with window style 1, and clears the folder for the next.
expect_wine_start() {
    local records=$1
    wait_until "the Windows tool's record" test -f "$records/outcome.txt"
    mapfile -t wine_record <"$records/record.txt"
    mapfile -t wine_long_paths <"$records/long_paths.txt"
    [[ $(cat "$records/outcome.txt") == released ]] || fail "the stand-in was never released"
    [[ ${wine_record[1]-} == 1 && ${wine_record[2]-} == 1 ]] ||
        fail "window style: ${wine_record[*]:1}"
    rm -f -- "$records/record.txt" "$records/long_paths.txt" "$records/outcome.txt"
    keys_proven_handled
    say "under Wine: ${wine_record[0]}"
}

# A short target as the tool received it: 8.3 in every component, and the same file.
expect_wine_short_target() {
    local short=$1 long=$2 unix_path=$3
    is_short_path "$short" || fail "target $short: not 8.3 in every component"
    [[ $long == "$(wine_form "$unix_path")" ]] || fail "target $short is $long"
}
