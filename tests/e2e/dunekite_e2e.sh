#!/usr/bin/env bash
# End-to-end tests of DuneKite in a real window: the built program runs on a private Xvfb
# server in a fresh working directory that holds stand-in tools, a dunekite.ini and a few
# ROM-like files. It is driven only by pointer and keyboard at the pixel places of its
# layout, and what the stand-ins recorded is checked item by item.
#
#   tests/e2e/dunekite_e2e.sh <dunekite binary> [scenario ...]
#
# With no scenario named, all run, each on a fresh start of the program. No window manager
# is needed (nor used): the window's client area is then the whole X window.
set -euo pipefail

# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"

# Title of a message box given none: the application's, unlike the window's caption.
readonly application_title='DuneKite Larkspan Edition'
# All scenarios; tests/e2e/CMakeLists.txt runs them in groups.
readonly scenarios=(tools directories keyboard odd_names filter_typed filter_entry palette
    save_dir window_hints boxes missing_ini keys_only vanished_folder open_argument open_missing
    open_with_launcher)
# Scenarios with Windows tools under Wine: they need the stand-in .exe of a mingw-w64 build
# (DUNEKITE_E2E_WINDOWS_STAND_IN), dunekite-wine-start.exe beside the program, and wine.
readonly wine_scenarios=(wine_tools)

# Picking files with the keyboard and starting each tool on them.
scenario_tools() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    # Nothing selected yet: the target is the directory and a separator.
    click_control bg
    expect_record 1 bgmapper.exe "$work/"

    # A double click selects the file; the Ctrl+P it sends changes nothing.
    double_click_at 48 15
    click_control sv
    expect_record 2 sv.exe "$work/bgmapper.exe"

    pick_file g
    click_control sv
    expect_record 3 sv.exe "$work/GAME.SMC"

    # The hotspots take no focus, so the file list keeps it between clicks.
    press Down
    click_control bg
    expect_record 4 bgmapper.exe "$work/MARIO.SFC"

    press Down
    click_control tv
    expect_record 5 tmv.exe "$work/my game.smc"

    press End
    click_control sv
    expect_record 6 sv.exe "$work/ZELDA.FIG"

    press Home
    click_control tv
    expect_record 7 tmv.exe "$work/bgmapper.exe"

    # A missing tool is skipped without a word; the next click works as before.
    rm -- "$work/tmv.exe"
    click_control tv
    click_control bg
    expect_record 8 bgmapper.exe "$work/bgmapper.exe"
    expect_record_count 8
}

# Opening directories in the directory list with the keyboard; the file list follows.
# The list shows the path from the root down to the current directory, then its
# subdirectories.
scenario_directories() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    # End: the last subdirectory, saves. The file list follows with nothing selected.
    in_directory_list End Return
    click_control bg
    expect_record 1 bgmapper.exe "$work/saves/"
    pick_file Home
    click_control bg
    expect_record 2 bgmapper.exe "$work/saves/GAME.zst"

    # Up from saves, the last row, is its parent; down again through roms to roms/sub. One
    # click gives the list the focus, which it keeps (two clicks in a row on one place
    # would make a double click).
    in_directory_list End Up Return
    press End Up Return
    press End Return
    pick_file End
    click_control tv
    expect_record 3 tmv.exe "$work/roms/sub/ZULU.TXT"
    expect_record_count 3
}

# The Tab key through the controls: the filter box, the file list, the directory list, the
# drive list, the palette option, and the slot list only while it is enabled.
scenario_keyboard() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window
    local saves="$work/saves"

    click_into_field Combo1
    press Tab
    type_first_letter g
    click_control sv
    expect_record 1 sv.exe "$work/GAME.SMC"

    # The hotspots take no focus: Tab goes on from the file list.
    press Tab Tab Tab space
    click_control sv
    expect_record 2 sv.exe "$work/GAME.SMC" -p "$saves/GAME.zst"

    # Enabled now, the slot list is next; Down picks its entries one by one from none.
    press Tab Down Down
    click_control sv
    expect_record 3 sv.exe "$work/GAME.SMC" -p "$saves/GAME.zs1"

    # Cleared, the option disables the list, and Tab passes over it to the filter box,
    # whose text it selects, so typing replaces it. Back in the file list, which then has a
    # current row but no selection, a first letter selects.
    press shift+Tab space
    click_control sv
    expect_record 4 sv.exe "$work/GAME.SMC"
    press Tab
    type_text '*.fig'
    press Tab
    type_first_letter z
    click_control sv
    expect_record 5 sv.exe "$work/ZELDA.FIG"
    expect_record_count 5
}

# Typing a directory and a pattern, then a pattern alone, into the filter box.
scenario_filter_typed() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    type_into Combo1 "$work/roms/sub/*.smc"
    pick_file Home
    click_control bg
    expect_record 1 bgmapper.exe "$work/roms/sub/OTHER.SMC"
    # OTHER.SMC is the only match, so it is also the last row.
    press End
    click_control tv
    expect_record 2 tmv.exe "$work/roms/sub/OTHER.SMC"

    # A pattern without a directory narrows the list where it stands.
    type_into Combo1 '*.txt'
    pick_file Home
    click_control sv
    expect_record 3 sv.exe "$work/roms/sub/ALPHA.TXT"
    press End
    click_control sv
    expect_record 4 sv.exe "$work/roms/sub/ZULU.TXT"
    expect_record_count 4
}

# Names with blanks, quotes, shell characters, non-ASCII letters and bytes that are no
# valid text reach the tools as they are, one argument each.
scenario_odd_names() {
    make_workdir with-ini
    local odd="$work/odd" saves="$work/saves"
    # shellcheck disable=SC2016 # the dollar sign and the backquotes belong to the name
    local shell_name='it'"'"'s $HOME & "x" (1); `id`.smc'
    local invalid_name=$'\xff\xfe.gb'
    mkdir "$odd"
    printf 'not a game\n' >"$odd/$shell_name"
    printf 'not a game\n' >"$odd/über.sfc"
    printf 'not a game\n' >"$odd/$invalid_name"
    start_dunekite
    wait_for_main_window

    type_into Combo1 "$odd/*.smc"
    pick_file Home
    click_control Check1
    click_control sv
    expect_record 1 sv.exe "$odd/$shell_name" -p "$saves/${shell_name%.smc}.zst"

    type_into Combo1 '*.sfc'
    pick_file Home
    click_control bg
    expect_record 2 bgmapper.exe "$odd/über.sfc"

    type_into Combo1 '*.gb'
    pick_file Home
    click_control tv
    expect_record 3 tmv.exe "$odd/$invalid_name"
    expect_record_count 3
}

# Choosing entries from the filter box's drop-down list.
scenario_filter_entry() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    choose_entry Combo1 3 7 # "*.fig - Snes Rom Files"
    pick_file Home
    click_control tv
    expect_record 1 tmv.exe "$work/ZELDA.FIG"

    choose_entry Combo1 2 7 # "*.s?c - Snes Rom Files"
    pick_file Home
    click_control bg
    expect_record 2 bgmapper.exe "$work/GAME.SMC"
    press End
    click_control bg
    expect_record 3 bgmapper.exe "$work/my game.smc"

    # A "?" at the end of the extension also matches no character.
    choose_entry Combo1 6 7 # "*.gb? - GameBoy Rom Files"
    pick_file Home
    click_control tv
    expect_record 4 tmv.exe "$work/TETRIS.GB"
    press End
    click_control tv
    expect_record 5 tmv.exe "$work/WARIO.GBC"

    # "*.*" with its two trailing blanks lists every file again.
    choose_entry Combo1 0 7 # "*.*   - All Files"
    pick_file Home
    click_control sv
    expect_record 6 sv.exe "$work/bgmapper.exe"
    press End
    click_control sv
    expect_record 7 sv.exe "$work/ZELDA.FIG"
    expect_record_count 7
}

# The palette option, the save slots and the palette file given to the sprite viewer.
scenario_palette() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window
    local saves="$work/saves"

    # The slot list is disabled until the option is ticked: its arrow opens nothing, so the
    # next click reaches BG Mapper instead of closing a drop-down list.
    click_control SaveNumber
    click_control bg
    expect_record 1 bgmapper.exe "$work/"
    popup_gone || fail "the disabled slot list opened"

    pick_file g
    click_control Check1
    click_control sv
    expect_record 2 sv.exe "$work/GAME.SMC" -p "$saves/GAME.zst"

    choose_entry SaveNumber 3 10 # "ZS3"
    click_control sv
    expect_record 3 sv.exe "$work/GAME.SMC" -p "$saves/GAME.zs3"

    pick_file g Down
    click_control sv
    expect_record 4 sv.exe "$work/MARIO.SFC" -p "$saves/MARIO.zs3"

    pick_file g Down Down
    click_control sv
    expect_record 5 sv.exe "$work/my game.smc" -p "$saves/my game.zs3"

    # Cleared: no palette. Ticked again: the slot picked before still counts, for the
    # sprite viewer only.
    click_control Check1
    click_control sv
    expect_record 6 sv.exe "$work/my game.smc"
    click_control Check1
    click_control bg
    expect_record 7 bgmapper.exe "$work/my game.smc"
    click_control sv
    expect_record 8 sv.exe "$work/my game.smc" -p "$saves/my game.zs3"

    choose_entry SaveNumber 9 10 # "ZS9"
    click_control sv
    expect_record 9 sv.exe "$work/my game.smc" -p "$saves/my game.zs9"

    # A slot typed into the field is no pick: the first slot's extension applies, also
    # after Return, where the toolkit's own combo box would pick the entry of that text.
    type_into SaveNumber ZS5
    click_control sv
    expect_record 10 sv.exe "$work/my game.smc" -p "$saves/my game.zst"
    press Return
    click_control sv
    expect_record 11 sv.exe "$work/my game.smc" -p "$saves/my game.zst"
    expect_record_count 11
}

# Windows tools started through Wine: each gets its Windows command line, unquoted, with
# the short (8.3) names Wine gives, and window style 1. The stand-in .exe records the
# command line, its window style and the long paths Wine gives for its arguments, in the
# folder named by DUNEKITE_STAND_IN_DIR; it ends once a file "release" is there.
scenario_wine_tools() {
    local stand_in=${DUNEKITE_E2E_WINDOWS_STAND_IN:-}
    [[ -f $stand_in ]] || fail "no stand-in .exe: set DUNEKITE_E2E_WINDOWS_STAND_IN"
    command -v wine >/dev/null || fail "wine is not on PATH"
    make_workdir with-ini
    local games="$work/Super Nintendo ROM Images" saves="$work/ZSNES Save States Folder"
    local records="$work/records" tool
    mkdir "$games" "$saves" "$records"
    for tool in sv.exe bgmapper.exe tmv.exe; do
        cp -- "$stand_in" "$games/$tool"
    done
    printf 'not a game\n' >"$games/Some Long Game Name.smc"
    printf '%s\n' "$saves" >"$games/dunekite.ini"
    : >"$records/release"
    DUNEKITE_STAND_IN_DIR=$(wine_form "$records")
    export DUNEKITE_STAND_IN_DIR
    work=$games
    start_dunekite
    wait_for_main_window

    type_into Combo1 '*.smc'
    pick_file Home
    click_control Check1
    choose_entry SaveNumber 3 10 # "ZS3"
    click_control sv
    expect_wine_start "$records"
    local line=${wine_record[0]} short palette
    [[ $line =~ ^sv\.exe\ ([^ ]+)\ -p\ ([^ ]+)$ ]] || fail "sv.exe command line: $line"
    short=${BASH_REMATCH[1]} palette=${BASH_REMATCH[2]}
    expect_wine_short_target "$short" "${wine_long_paths[0]}" "$games/Some Long Game Name.smc"
    local stem=${short##*\\}
    stem=${stem:0:${#stem}-4}
    [[ $palette == "${palette%\\*}\\$stem.zs3" ]] || fail "palette $palette: not the slot's file of $stem"
    is_short_path "${palette%\\*}" || fail "save-state directory ${palette%\\*}: not 8.3"
    [[ ${wine_long_paths[2]} == "$(wine_form "$saves")\\$stem.zs3" ]] ||
        fail "palette $palette is ${wine_long_paths[2]}"

    for tool in bg tv; do
        click_control $tool
        expect_wine_start "$records"
        line=${wine_record[0]}
        local name=bgmapper.exe
        [[ $tool == bg ]] || name=tmv.exe
        [[ $line == "$name "* && $line != *' '*' '* ]] || fail "$name command line: $line"
        expect_wine_short_target "${line#* }" "${wine_long_paths[0]}" "$games/Some Long Game Name.smc"
    done
}

# Save Dir moves the lists to the save-state directory named in dunekite.ini.
scenario_save_dir() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window
    local saves="$work/saves"

    click_control save
    pick_file Home
    click_control bg
    expect_record 1 bgmapper.exe "$saves/GAME.zst"
    press End
    click_control bg
    expect_record 2 bgmapper.exe "$saves/NOTES.TXT"

    choose_entry Combo1 1 7 # "*.zs? - Zsnes SaveStates"
    pick_file End
    click_control tv
    expect_record 3 tmv.exe "$saves/MARIO.zs1"

    # A second Save Dir finds the lists already there: nothing is re-read, so the selection
    # stays.
    click_control save
    click_control sv
    expect_record 4 sv.exe "$saves/MARIO.zs1"
    expect_record_count 4
}

# What the window asks of a window manager: a fixed size, a title bar with the system menu
# and minimise but no maximise, and the program's icon.
scenario_window_hints() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    local hints
    hints=$(xprop -id "$main_window" WM_NORMAL_HINTS)
    local limit
    for limit in minimum maximum; do
        grep -q "program specified $limit size: $client_width by $client_height" <<<"$hints" ||
            fail "the window can be resized: $hints"
    done

    # Motif hints: flags, functions, decorations.
    local flags functions decorations
    IFS=', ' read -r flags functions decorations _ < <(xprop -id "$main_window" _MOTIF_WM_HINTS |
        sed 's/^.*= //')
    ((flags & 3)) || fail "no functions or decorations asked for: $flags"
    ((!(functions & 16) && (functions & 8))) || fail "functions $functions: maximise or no minimise"
    ((!(decorations & 64) && (decorations & 32) && (decorations & 16) && (decorations & 8))) ||
        fail "decorations $decorations: not a title bar with menu and minimise only"

    xprop -id "$main_window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' ||
        fail "the window has no 32 x 32 icon"
}

# About and Help open modal boxes with their titles; Return closes them.
scenario_boxes() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    click_control about
    wait_for_window 'About DuneKite'
    local box=$found_window
    window_shown "$caption" || fail "the main window went away under the About box"
    # The box is modal: a click on Sprite View meanwhile starts nothing (checked below).
    click_control sv
    wait_for_focus "$box"
    press Return
    wait_for_window_gone 'About DuneKite'

    click_control help
    wait_for_window 'Dunekite Help'
    box=$found_window
    wait_for_focus "$box"
    press Return
    wait_for_window_gone 'Dunekite Help'

    click_control bg
    expect_record 1 bgmapper.exe "$work/"
    expect_record_count 1
    [[ -z $(existing_windows "$application_title") ]] ||
        fail "a box titled \"$application_title\" appeared with a dunekite.ini present"
}

# Without dunekite.ini the warning comes first, the window after it is closed.
scenario_missing_ini() {
    make_workdir without-ini
    start_dunekite
    wait_until "the warning box" warning_before_window
    local box
    box=$(visible_windows "$application_title")
    [[ $(wc -l <<<"$box") -eq 1 ]] || fail "more than one warning box: $box"
    wait_for_focus "$box"
    [[ -z $(existing_windows "$caption") ]] || fail "the main window exists under the warning"
    press Return
    wait_for_window_gone "$application_title"
    wait_for_main_window

    # No save-state directory: the palette file is the name part and the extension alone.
    pick_file g
    click_control Check1
    click_control sv
    expect_record 1 sv.exe "$work/GAME.SMC" -p /GAME.zst

    # Save Dir with no directory leaves the lists where they are.
    click_control save
    click_control bg
    expect_record 2 bgmapper.exe "$work/GAME.SMC"
    expect_record_count 2
    [[ -z $(existing_windows "$application_title") ]] || fail "the warning came a second time"
}

# A folder renamed while it is listed: opening it shows the folder above afresh, with the
# new name, which then opens.
scenario_vanished_folder() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window
    mv -- "$work/roms" "$work/renamed"

    # The subdirectories are roms and saves; roms, now gone, is the one above the last.
    in_directory_list End Up Return
    # Now renamed and saves: down into renamed, then into its one subdirectory, sub.
    press End Up Return
    press End Return
    pick_file End
    click_control tv
    expect_record 1 tmv.exe "$work/renamed/sub/ZULU.TXT"
    expect_record_count 1
}

# The keyboard alone, no pointer at all: a file picked by its first letter, the three tools,
# Save Dir, Help and About by their keys, and none of the keys while a box is open.
scenario_keys_only() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window
    local saves="$work/saves"
    back_to_main_window

    # The filter box has the focus first; the file list is next.
    press Tab
    type_first_letter g
    press alt+s
    expect_record 1 sv.exe "$work/GAME.SMC"
    press alt+b
    expect_record 2 bgmapper.exe "$work/GAME.SMC"
    press alt+t
    expect_record 3 tmv.exe "$work/GAME.SMC"

    # The file list keeps the focus and follows to the save states.
    press alt+d
    type_first_letter m
    press alt+b
    expect_record 4 bgmapper.exe "$saves/MARIO.zs1"

    local box
    press alt+h
    wait_for_window 'Dunekite Help'
    box=$found_window
    wait_for_focus "$box"
    # Under the box the keys click nothing (the record count is checked below).
    press alt+a alt+s alt+d F1 Return
    wait_until "the Help box to close" help_box_closed_alone
    back_to_main_window

    press alt+a
    wait_for_window 'About DuneKite'
    wait_for_focus "$found_window"
    press Return
    wait_for_window_gone 'About DuneKite'
    back_to_main_window

    press F1
    wait_for_window 'Dunekite Help'
    wait_for_focus "$found_window"
    press Return
    wait_for_window_gone 'Dunekite Help'
    back_to_main_window

    # Save Dir went nowhere else meanwhile: the selection is where it was.
    press alt+t
    expect_record 5 tmv.exe "$saves/MARIO.zs1"
    expect_record_count 5
}

# Without a window manager no window is given the input focus when it maps or when a box
# over it closes; the keyboard is given to the main window as a window manager would.
back_to_main_window() {
    xdo windowfocus --sync "$main_window"
    wait_for_focus "$main_window"
}

# True once the warning box is shown; fails the test if a window with the caption exists
# first, mapped or not.
warning_before_window() {
    [[ -z $(existing_windows "$caption") ]] ||
        fail "a window titled \"$caption\" exists before the warning box"
    window_shown "$application_title"
}

# A file given on the command line, in a folder other than the working directory: the lists
# open there with the file selected, so the first click starts the tool on it. The tools
# are still found in the working directory.
scenario_open_argument() {
    make_workdir with-ini
    start_dunekite "$work/roms/sub/OTHER.SMC" "$work/GAME.SMC"
    wait_for_main_window
    click_control bg
    expect_record 1 bgmapper.exe "$work/roms/sub/OTHER.SMC"
    # The lists are there: the next file down is in that folder.
    pick_file End
    click_control tv
    expect_record 2 tmv.exe "$work/roms/sub/ZULU.TXT"
    expect_record_count 2
}

# A path that is not there: one box names it, then the window opens as without it.
scenario_open_missing() {
    make_workdir with-ini
    start_dunekite "$work/NONE.SMC"
    wait_for_window "$application_title"
    local box=$found_window
    wait_for_focus "$box"
    press Return
    wait_for_window_gone "$application_title"
    wait_for_main_window
    pick_file g
    click_control bg
    expect_record 1 bgmapper.exe "$work/GAME.SMC"
    expect_record_count 1
}

# "Open with" from a file manager: the installed desktop file, started by GLib's launcher
# with a file, as Files and other GTK file managers do; dunekite is found on PATH.
scenario_open_with_launcher() {
    make_workdir with-ini
    command -v gio >/dev/null || fail "gio is not installed (package libglib2.0-bin)"
    local desktop="$e2e_dir/../../packaging/io.github.dunekite.dunekite.desktop"
    (
        cd "$work" || exit 1
        PATH="$(dirname "$binary"):$PATH"
        export PATH QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
        timeout 20 gio launch "$desktop" "$work/roms/sub/OTHER.SMC"
    ) >"$scratch/dunekite.log" 2>&1 || fail "gio launch failed: $(cat "$scratch/dunekite.log")"
    wait_for_main_window
    dunekite_pid=$(xdo getwindowpid "$main_window")
    [[ -n $dunekite_pid ]] || fail "no process for the window"
    click_control bg
    expect_record 1 bgmapper.exe "$work/roms/sub/OTHER.SMC"
    expect_record_count 1
}

run_scenario() {
    current_scenario=$1
    local begun=$SECONDS
    say "scenario $1"
    "scenario_$1"
    kill -0 "$dunekite_pid" 2>/dev/null || fail "dunekite ended during the scenario"
    stop_dunekite
    # A sanitizer build reports to standard error and may go on running.
    if grep -Eq 'ERROR: AddressSanitizer|runtime error:' "$scratch/dunekite.log"; then
        fail "a sanitizer reported an error"
    fi
    say "scenario $1 passed ($((SECONDS - begun)) s)"
}

main() {
    if [[ $# -lt 1 ]]; then
        echo "usage: $0 <dunekite binary> [scenario ...]; scenarios: ${scenarios[*]}" >&2
        exit 2
    fi
    binary=$(realpath -e -- "$1") || fail "no such program: $1"
    shift
    local -a chosen=("$@")
    if ((${#chosen[@]} == 0)); then
        chosen=("${scenarios[@]}")
        [[ -z ${DUNEKITE_E2E_WINDOWS_STAND_IN:-} ]] || chosen+=("${wine_scenarios[@]}")
    fi
    local name tool
    for name in "${chosen[@]}"; do
        [[ " ${scenarios[*]} ${wine_scenarios[*]} " == *" $name "* ]] || fail "no scenario named $name"
    done
    for tool in Xvfb xdotool xprop; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (packages xvfb, xdotool, x11-utils)"
    done
    # The program looks for the tools beside itself first; real ones there would be used
    # instead of the stand-ins.
    for tool in sv.exe bgmapper.exe tmv.exe; do
        [[ ! -e $(dirname "$binary")/$tool ]] || fail "$(dirname "$binary")/$tool would hide the stand-in"
    done

    scratch=$(realpath -e "$(mktemp -d -t dunekite-e2e.XXXXXX)")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$scratch/runtime"
    start_x_server
    for name in "${chosen[@]}"; do
        run_scenario "$name"
    done
    say "all passed: ${chosen[*]}"
    report_slowest_wait
}

main "$@"
