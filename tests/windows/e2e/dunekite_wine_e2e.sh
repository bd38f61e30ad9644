#!/usr/bin/env bash
# End-to-end tests of dunekite.exe under Wine in a real window: a private Xvfb server, a
# Wine prefix of the test's own, record_tool.exe copied under the three tools' names into a
# working directory on drive C:, pointer and keyboard at the pixel places of the layout.
#
#   tests/windows/e2e/dunekite_wine_e2e.sh DUNEKITE_EXE RECORD_TOOL_EXE WINEPREFIX [scenario ...]
#
# No window manager is used: Wine then gives the X window exactly the client area.
set -euo pipefail

# shellcheck source=../../e2e/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/e2e_helpers.sh"

readonly application_title='DuneKite Larkspan Edition'
readonly scenarios=(long_names unicode_names palette_crlf typed_path drives missing_ini boxes keys_only
    open_argument programs_windows_refuses dos_in_dosbox dos_no_file dos_outlives_dunekite
    dos_long_path dos_case_twins dos_folder_out_of_reach)

[[ $# -ge 3 ]] || { echo "usage: $0 DUNEKITE_EXE RECORD_TOOL_EXE WINEPREFIX [scenario ...]" >&2; exit 2; }
binary=$(realpath -e "$1")
record_tool=$(realpath -e "$2")
WINEPREFIX=$(realpath -m "$3")
shift 3
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# shellcheck source=SCRIPTDIR/../wine_programs.sh
source "$(dirname "${BASH_SOURCE[0]}")/../wine_programs.sh"
wine=$(wine_program) || { echo "$0: no wine64 found" >&2; exit 1; }
server=$(wineserver_program) || server=''

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
win_work=''   # the working directory as dunekite.exe sees it (C:\...)
case_number=0

# The working directory lies on drive C: of the prefix, so that the Windows paths the
# tools receive are of the usual kind, with long names that have short forms.
make_workdir() {
    local with_ini=$1
    # A name that is its own short form, so that only the names meant to be long are.
    case_number=$((case_number + 1))
    work="$WINEPREFIX/drive_c/dke2e/case$case_number"
    win_work="C:\\dke2e\\case$case_number"
    rm -rf -- "$work"
    mkdir -p "$work/Super Nintendo ROM Images" "$work/saves"
    tool_log="$work/tools.log"
    local tool name
    for tool in sv.exe bgmapper.exe tmv.exe; do
        cp "$record_tool" "$work/$tool"
    done
    for name in GAME.SMC MARIO.SFC 'Super Nintendo ROM Images/Some Long Game Name.smc' \
        'Super Nintendo ROM Images/ZELDA.SMC' saves/GAME.zst; do
        printf 'not a game\n' >"$work/$name"
    done
    if [[ $with_ini == with-ini ]]; then
        # Written as a Windows editor writes it: CR LF.
        printf '%s\r\n' "$win_work\\saves" >"$work/dunekite.ini"
    fi
}

# The arguments given are the program's.
start_dunekite() {
    (
        cd "$work" || exit 1
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORM
        exec "$wine" "$binary" "$@"
    ) >"$scratch/dunekite.log" 2>&1 &
    dunekite_pid=$!
    letter_unproven=''
}

# Wine may take a button press before the motion that came first, and two presses closer
# than the double-click time as one double click: the pointer settles before it presses,
# and a click keeps its distance from the one before.
click_at() {
    xdo mousemove --window "$main_window" "$1" "$2" sleep 0.2 click 1 sleep 0.5
}

# Without a window manager X's input focus stays with the pointer's window, and Wine hands
# the keys to the focused window of the program itself: a window shown can take keys.
has_focus() {
    [[ -n $(xdo search --onlyvisible --name '.' 2>/dev/null | grep -x -- "$1") ]]
}

# Keys for a box: X hands them to the window under the pointer, so the pointer goes there.
press_in() {
    local window=$1
    shift
    xdo mousemove --window "$window" 10 10 || fail "window $window went away before its keys"
    press "$@"
}

# Opens a combo box's list with its arrow and picks entry <index> (from 0) with the keys:
# under Wine the list's window cannot be told from the program's other untitled windows.
choose_entry_by_keys() {
    local control=$1 index=$2 x y w h
    read -r x y w h <<<"${layout[$control]}"
    click_at $((x + w - 8)) $((y + h / 2))
    local keys=(Home) i
    for ((i = 0; i < index; i++)); do
        keys+=(Down)
    done
    press "${keys[@]}" Return
}

# Record <n> (from 1) of the stand-ins: the tool, its command line byte for byte, and that
# it was asked to show its window normally (STARTF_USESHOWWINDOW with SW_SHOWNORMAL).
expect_win_record() {
    local n=$1 tool=$2 command_line=$3
    wait_until "record $n ($tool)" has_records "$n"
    record_tool_name=$(record_item "$n" tool)
    record_cmd=$(record_item "$n" cmd)
    record_long=$(record_item "$n" long)
    [[ $record_tool_name == "$tool" ]] || fail "record $n: tool $record_tool_name, not $tool"
    [[ $record_cmd == "$command_line" ]] ||
        fail "record $n: command line \"$record_cmd\", not \"$command_line\""
    [[ $(record_item "$n" show) == '1 1' ]] || fail "record $n: window style $(record_item "$n" show)"
    keys_proven_handled
    say "record $n: $record_cmd"
}

record_item() {
    awk -v n="$1" -v key="$2" '$0 == "--" {r++; next}
        r + 1 == n && index($0, key "=") == 1 {sub(/\r$/, ""); print substr($0, length(key) + 2)}' "$tool_log"
}

# Every component after the drive has the 8.3 shape.
is_short_path() {
    local IFS='\' component
    read -r -a parts <<<"${1#?:\\}"
    for component in "${parts[@]}"; do
        [[ $component =~ ^[^.\ ]{1,8}(\.[^.\ ]{1,3})?$ ]] || return 1
    done
}

# A long name with blanks in a folder with a long name reaches each tool as a short form
# that maps back to the same file; nothing quotes it.
scenario_long_names() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    type_into Combo1 "$win_work\\Super Nintendo ROM Images\\*.smc"
    pick_file Home
    click_control sv
    local long="$win_work\\Super Nintendo ROM Images\\Some Long Game Name.smc"
    wait_until "record 1" has_records 1
    local short
    short=$(record_item 1 cmd)
    short=${short#sv.exe }
    is_short_path "$short" || fail "\"$short\" is not of the 8.3 shape in every component"
    [[ $short == *.SMC || $short == *.smc ]] || fail "\"$short\" lost its extension"
    expect_win_record 1 sv.exe "sv.exe $short"
    [[ ${record_long,,} == "${long,,}" ]] || fail "\"$short\" maps back to \"$record_long\", not \"$long\""

    click_control bg
    expect_win_record 2 bgmapper.exe "bgmapper.exe $short"
    click_control tv
    expect_win_record 3 tmv.exe "tmv.exe $short"
    expect_record_count 3
}

# A folder and a file named outside the ANSI code page: the folder is listed and opens from
# the directory list, its file is listed, and each tool gets a short form in plain ASCII
# that maps back to that very file.
scenario_unicode_names() {
    make_workdir with-ini
    local folder='日本語' game='ゲーム2.smc'
    mkdir -p "$work/$folder"
    printf 'not a game\n' >"$work/$folder/$game"
    start_dunekite
    wait_for_main_window

    # The directory list: C:\, dke2e, the case's folder, then its folders sorted, this one
    # last.
    in_directory_list End Return
    pick_file Home
    click_control bg
    wait_until "record 1" has_records 1
    local short
    short=$(record_item 1 cmd)
    short=${short#bgmapper.exe }
    [[ -n $short && -z $(LC_ALL=C tr -d '\040-\176' <<<"$short") ]] ||
        fail "\"$short\" is no plain ASCII short form"
    is_short_path "$short" || fail "\"$short\" is not of the 8.3 shape in every component"
    expect_win_record 1 bgmapper.exe "bgmapper.exe $short"
    local long="$win_work\\$folder\\$game"
    [[ $(record_item 1 longw) == "$long" ]] ||
        fail "\"$short\" maps back to \"$(record_item 1 longw)\", not \"$long\""

    click_control sv
    expect_win_record 2 sv.exe "sv.exe $short"
    click_control tv
    expect_win_record 3 tmv.exe "tmv.exe $short"
    [[ $(record_item 3 longw) == "$long" ]] || fail "Tile Viewer got \"$(record_item 3 longw)\""
    expect_record_count 3
}

# The save-state directory comes from a dunekite.ini with CR LF line ends: no CR reaches
# the palette file, and the slot picked gives its extension.
scenario_palette_crlf() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    pick_file g
    click_control Check1
    click_control sv
    expect_win_record 1 sv.exe "sv.exe $win_work\\GAME.SMC -p $win_work\\saves\\GAME.zst"

    choose_entry_by_keys SaveNumber 3 # "ZS3"
    click_control sv
    expect_win_record 2 sv.exe "sv.exe $win_work\\GAME.SMC -p $win_work\\saves\\GAME.zs3"

    # Save Dir moves both lists to the save-state directory.
    click_control save
    pick_file Home
    click_control bg
    expect_win_record 3 bgmapper.exe "bgmapper.exe $win_work\\saves\\GAME.zst"
    expect_record_count 3
}

# A typed directory and pattern move the directory list and the file list.
scenario_typed_path() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    type_into Combo1 "$win_work\\saves\\*.ZST"
    pick_file Home
    click_control bg
    expect_win_record 1 bgmapper.exe "bgmapper.exe $win_work\\saves\\GAME.zst"
    # The directory list followed: its first row is the root of drive C:, which it opens.
    in_directory_list Return
    click_control tv
    expect_win_record 2 tmv.exe "tmv.exe C:\\"
    expect_record_count 2
}

# The drive list holds Wine's drives; choosing drive Z: moves the lists to its root.
scenario_drives() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    local drives
    drives=$(ls "$WINEPREFIX/dosdevices" | grep -c '^[a-z]:$')
    # Z: is the last drive of a fresh prefix; its root holds the Linux root's files.
    local x y w h
    read -r x y w h <<<"${layout[Drive1]}"
    click_at $((x + w / 2)) $((y + h / 2))
    press End Return
    click_control bg
    expect_win_record 1 bgmapper.exe "bgmapper.exe Z:\\"
    ((drives >= 2)) || fail "the prefix has $drives drives"
    expect_record_count 1
}

scenario_missing_ini() {
    make_workdir without-ini
    start_dunekite
    wait_until "the warning box" warning_before_window
    local box
    box=$(visible_windows "$application_title")
    [[ $(wc -l <<<"$box") -eq 1 ]] || fail "more than one warning box: $box"
    wait_for_focus "$box"
    press_in "$box" Return
    wait_for_window_gone "$application_title"
    wait_for_main_window

    pick_file g
    click_control Check1
    click_control sv
    expect_win_record 1 sv.exe "sv.exe $win_work\\GAME.SMC -p \\GAME.zst"
}

warning_before_window() {
    [[ -z $(existing_windows "$caption") ]] ||
        fail "a window titled \"$caption\" exists before the warning box"
    window_shown "$application_title"
}

scenario_boxes() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    click_control about
    wait_for_window 'About DuneKite'
    press_in "$found_window" Return
    wait_for_window_gone 'About DuneKite'

    click_control help
    wait_for_window 'Dunekite Help'
    press_in "$found_window" Return
    wait_for_window_gone 'Dunekite Help'

    click_control bg
    expect_win_record 1 bgmapper.exe "bgmapper.exe $win_work\\"
    expect_record_count 1
}

# The keyboard alone: a file picked by its first letter, the three tools, Save Dir, Help and
# About by their keys, none of them while a box is open. The pointer only rests on the
# window that is to take the keys (see press_in); it never clicks.
scenario_keys_only() {
    make_workdir with-ini
    start_dunekite
    wait_for_main_window

    # The filter box has the focus first; the file list is next.
    press_in "$main_window" Tab
    type_first_letter g
    press alt+s
    expect_win_record 1 sv.exe "sv.exe $win_work\\GAME.SMC"
    press alt+b
    expect_win_record 2 bgmapper.exe "bgmapper.exe $win_work\\GAME.SMC"
    press alt+t
    expect_win_record 3 tmv.exe "tmv.exe $win_work\\GAME.SMC"

    # The file list keeps the focus and follows to the save states.
    press alt+d
    type_first_letter g
    press alt+b
    expect_win_record 4 bgmapper.exe "bgmapper.exe $win_work\\saves\\GAME.zst"

    press alt+h
    wait_for_window 'Dunekite Help'
    press_in "$found_window" alt+a alt+s F1 Return
    wait_until "the Help box to close" help_box_closed_alone

    press_in "$main_window" alt+a
    wait_for_window 'About DuneKite'
    press_in "$found_window" Return
    wait_for_window_gone 'About DuneKite'

    press_in "$main_window" F1
    wait_for_window 'Dunekite Help'
    press_in "$found_window" Return
    wait_for_window_gone 'Dunekite Help'

    # A last start proves every key before it handled: Alt+S under the box started nothing.
    press_in "$main_window" alt+t
    expect_win_record 5 tmv.exe "tmv.exe $win_work\\saves\\GAME.zst"
    expect_record_count 5
}

# A file with a long name given on the command line, as Explorer's "Open with" gives it:
# the lists open on its folder with it selected, and the first click hands the tool its
# short form, which maps back to the file.
scenario_open_argument() {
    make_workdir with-ini
    local long="$win_work\\Super Nintendo ROM Images\\Some Long Game Name.smc"
    start_dunekite "$long"
    wait_for_main_window
    click_control bg
    wait_until "record 1" has_records 1
    local short
    short=$(record_item 1 cmd)
    short=${short#bgmapper.exe }
    is_short_path "$short" || fail "\"$short\" is not of the 8.3 shape in every component"
    expect_win_record 1 bgmapper.exe "bgmapper.exe $short"
    [[ ${record_long,,} == "${long,,}" ]] || fail "\"$short\" maps back to \"$record_long\", not \"$long\""
    expect_record_count 1
}

# A program's first bytes, as the kinds are told: a DOS header of 96 bytes that claims
# exactly them ("MZ", bytes in the last page, one page, four paragraphs of header), with
# the offset at 3Ch, and an "NE" header of target system 2 (Windows) there for a 16-bit
# Windows program.
write_dos_program() {
    printf 'MZ\x60\x00\x01\x00\x00\x00\x04' >"$1"
    head -c 87 /dev/zero >>"$1"
}

write_windows16_program() {
    printf 'MZ\x80\x00\x01\x00\x00\x00\x04' >"$1"
    head -c 51 /dev/zero >>"$1"
    printf '\x40\x00\x00\x00NE' >>"$1"
    head -c 52 /dev/zero >>"$1"
    printf '\x02' >>"$1"
    head -c 9 /dev/zero >>"$1"
}

no_box() {
    [[ -z $(visible_windows "$application_title") ]]
}

close_box_of_click() {
    wait_for_window "$application_title"
    local box=$found_window
    wait_for_focus "$box"
    press_in "$box" Return
    wait_for_window_gone "$application_title"
}

# A DOS tool with no DOSBox anywhere it is looked for, and a 16-bit Windows tool: each
# first click gives one box, every later one none. A click of the Windows tool after each
# proves the clicks before it handled: a box of theirs would be modal and hold it.
scenario_programs_windows_refuses() {
    make_workdir with-ini
    # A scenario that failed before it put its DOSBox away leaves none behind.
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    write_dos_program "$work/sv.exe"
    write_windows16_program "$work/tmv.exe"
    start_dunekite
    wait_for_main_window
    click_control sv
    close_box_of_click
    click_control sv
    click_control bg
    expect_win_record 1 bgmapper.exe "bgmapper.exe $win_work\\"
    no_box || fail "a second box came for the DOS tool"
    click_control tv
    close_box_of_click
    click_control tv
    click_control sv
    click_control bg
    expect_win_record 2 bgmapper.exe "bgmapper.exe $win_work\\"
    no_box || fail "a second box came"
    expect_record_count 2
}

# The first 32 bytes of a file in upper-case hex, as the DOS stand-in records them.
hex_of() {
    od -An -tx1 -N32 -v -- "$1" | tr -d ' \n' | tr 'a-f' 'A-F'
}

dos_log_complete() {
    [[ -f $work/DOSTOOLS.LOG ]] && grep -q '^--' "$work/DOSTOOLS.LOG"
}

no_private_folder() {
    [[ -z $(find "$work" "$WINEPREFIX/drive_c/users" -maxdepth 6 \
        \( -name 'DK??????' -o -name 'dunekite-dosbox-*' \) -print -quit 2>/dev/null) ]]
}

# A DOS tool in the DOSBox for Windows built here, beside dunekite.exe: a ROM whose name
# holds blanks, brackets, "%", a quote and letters beyond ASCII reaches the DOS
# stand-in as an 8.3 path of DuneKite's leading to its very bytes, the palette that does
# not exist as a path too; DOSBox ends with the tool, the private folder (inside the tool's
# folder: Wine makes no junction) goes, and what the tool wrote stays.
scenario_dos_in_dosbox() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/sv.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    printf 'the tool keeps this\n' >"$work/KEEP.TXT"
    local game="Super Mario [!] 100% 'x' ゲーム.smc"
    mkdir -p "$work/roms"
    printf 'HOSTILE GAME BYTES 0123456789ABCDEF\n' >"$work/roms/$game"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    type_into Combo1 "$win_work\\roms\\*.smc"
    pick_file Home
    click_control Check1
    click_control sv
    wait_until "the DOS tool's record" dos_log_complete
    local log
    log=$(tr -d '\r' <"$work/DOSTOOLS.LOG")
    say "DOS record: $(tr '\n' ' ' <<<"$log")"
    grep -qx 'prog=C:\\SV.EXE' <<<"$log" || fail "the tool ran as something else"
    # The tool is handed the short form of the game's path, as on Windows every tool is.
    grep -Eqx 'tail= D:\\[A-Z0-9_-]{1,8}\.SMC -p D:\\[A-Z0-9_-]{1,8}\.ZST' <<<"$log" ||
        fail "the command tail is not the 8.3 paths of DuneKite's"
    [[ $(sed -n 4p <<<"$log") == "head=$(hex_of "$work/roms/$game")" ]] ||
        fail "the tool did not read the game's bytes"
    [[ $(sed -n 8p <<<"$log") == 'head=none' ]] || fail "a palette file was found"
    wait_until "the private folder to go" no_private_folder
    [[ -f $work/KEEP.TXT && -f $work/DOSTOOLS.LOG && -f $work/sv.exe ]] ||
        fail "the tool's folder lost a file"
    [[ -f $work/roms/$game ]] || fail "the game went"
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

# No file selected: the DOS tool gets its own folder, which is C:, and reads from it.
scenario_dos_no_file() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/tmv.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    printf 'PROBE OF THE TOOL FOLDER\n' >"$work/PROBE.TXT"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    click_control tv
    wait_until "the DOS tool's record" dos_log_complete
    local log
    log=$(tr -d '\r' <"$work/DOSTOOLS.LOG")
    say "DOS record: $(tr '\n' ' ' <<<"$log")"
    [[ $(sed -n 2,5p <<<"$log") == "tail= C:\\
arg=C:\\
head=folder
probe=$(hex_of "$work/PROBE.TXT")" ]] || fail "the tool did not get its own folder"
    wait_until "the private folder to go" no_private_folder
    [[ -f $work/PROBE.TXT && -f $work/tmv.exe ]] || fail "the tool's folder lost a file"
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

dosbox_window() {
    xdo search --onlyvisible --name '^DOSBox' 2>/dev/null | head -n 1 || true
}

dosbox_shown() {
    [[ -n $(dosbox_window) ]]
}

# DOSBox outlives dunekite.exe (the stand-in waits for a key while WAITKEY.TXT lies beside
# it): its private folder stays while it runs and goes once it ends, though no DuneKite
# is left to see it end.
scenario_dos_outlives_dunekite() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/sv.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    printf 'wait\n' >"$work/WAITKEY.TXT"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    pick_file Home
    click_control sv
    wait_until "the DOS tool's record" dos_log_complete
    wait_until "DOSBox's window" dosbox_shown
    stop_dunekite
    ! no_private_folder || fail "the private folder went while the tool runs"
    local dosbox
    dosbox=$(dosbox_window)
    [[ -n $dosbox ]] || fail "DOSBox ended with dunekite.exe"
    xdo mousemove --window "$dosbox" 20 20 || fail "DOSBox's window went before its key"
    press space
    wait_until "the private folder to go" no_private_folder
    [[ -f $work/WAITKEY.TXT && -f $work/DOSTOOLS.LOG && -f $work/sv.exe && -f $work/GAME.SMC ]] ||
        fail "the tool's folder lost a file"
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

# The DOS tool's record of the game it was handed: its first bytes.
expect_dos_head() {
    local n=$1 file=$2
    local heads
    heads=$(tr -d '\r' <"$work/DOSTOOLS.LOG" | awk -v n="$n" '$0 == "--" {r++; next} r + 1 == n && /^head=/ {print; exit}')
    [[ $heads == "head=$(hex_of "$file")" ]] || fail "DOS record $n read \"$heads\", not $file"
}

dos_records() {
    [[ -f $work/DOSTOOLS.LOG ]] && (($(grep -c '^--' "$work/DOSTOOLS.LOG") >= $1))
}

# A ROM whose path is past 260 characters, in folders no 8.3 name was asked for: the DOS
# tool reads its bytes.
scenario_dos_long_path() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/bgmapper.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    local deep="$work" win_deep="$win_work" part i
    for i in 1 2 3 4 5; do
        part="A folder of Super Nintendo games with a name this long number $i"
        deep="$deep/$part"
        win_deep="$win_deep\\$part"
    done
    mkdir -p "$deep"
    printf 'BYTES OF THE DEEP GAME 0123456789\n' >"$deep/Deep Game.smc"
    ((${#win_deep} + 15 > 260)) || fail "the path is not past 260 characters"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    type_into Combo1 "$win_deep\\*.smc"
    pick_file Home
    click_control bg
    wait_until "the DOS tool's record" dos_records 1
    expect_dos_head 1 "$deep/Deep Game.smc"
    wait_until "the private folder to go" no_private_folder
    [[ -f "$deep/Deep Game.smc" ]] || fail "the game went"
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

# Two ROMs whose names differ only in letter case (a folder of a Linux file system, as Wine
# shows it): each click hands the DOS tool the bytes of the file selected, one each.
scenario_dos_case_twins() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/tmv.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    mkdir -p "$work/twins"
    printf 'UPPER CASE TWIN BYTES\n' >"$work/twins/TWIN.SMC"
    printf 'lower case twin bytes\n' >"$work/twins/twin.smc"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    type_into Combo1 "$win_work\\twins\\*.smc"
    pick_file Home
    click_control tv
    wait_until "the first DOS record" dos_records 1
    wait_until "the first private folder to go" no_private_folder
    pick_file Down
    click_control tv
    wait_until "the second DOS record" dos_records 2
    local first second
    first=$(tr -d '\r' <"$work/DOSTOOLS.LOG" | awk '$0 == "--" {r++} r == 0 && /^head=/ {print; exit}')
    second=$(tr -d '\r' <"$work/DOSTOOLS.LOG" | awk '$0 == "--" {r++; next} r == 1 && /^head=/ {print; exit}')
    say "twins read: $first / $second"
    local upper="head=$(hex_of "$work/twins/TWIN.SMC")" lower="head=$(hex_of "$work/twins/twin.smc")"
    [[ ($first == "$upper" && $second == "$lower") || ($first == "$lower" && $second == "$upper") ]] ||
        fail "the two clicks did not read one twin each"
    wait_until "the private folder to go" no_private_folder
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

# No file selected, in a folder other than the tool's, where no junction can be made (Wine):
# each click says why nothing started, and nothing is left of its private folder.
scenario_dos_folder_out_of_reach() {
    [[ -n ${DUNEKITE_DOSBOX_EXE:-} ]] || fail "no DOSBox for Windows given (DUNEKITE_DOSBOX_EXE)"
    make_workdir with-ini
    nasm -f bin -o "$work/sv.exe" "$top/demo/dos_stand_in.asm" || fail "nasm failed"
    cp "$DUNEKITE_DOSBOX_EXE" "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
    start_dunekite
    wait_for_main_window
    type_into Combo1 "$win_work\\Super Nintendo ROM Images\\*.smc"
    click_control sv
    close_box_of_click
    click_control sv
    close_box_of_click
    no_private_folder || fail "a private folder was left"
    [[ ! -e $work/DOSTOOLS.LOG ]] || fail "the DOS tool ran"
    rm -f "$WINEPREFIX/drive_c/dkprog/DOSBox.exe"
}

run_scenario() {
    current_scenario=$1
    local begun=$SECONDS
    say "scenario $1"
    "scenario_$1"
    [[ -z $dunekite_pid ]] || kill -0 "$dunekite_pid" 2>/dev/null ||
        fail "dunekite.exe ended during the scenario"
    stop_dunekite
    say "scenario $1 passed in $((SECONDS - begun)) s"
}

stop_wine() {
    stop_dunekite
    if [[ -n $server ]]; then
        "$server" -k 2>/dev/null || true
        timeout 60 "$server" -w 2>/dev/null || true
    fi
    cleanup
}

main() {
    local chosen=("$@")
    ((${#chosen[@]} > 0)) || chosen=("${scenarios[@]}")
    scratch=$(mktemp -d)
    trap stop_wine EXIT
    start_x_server
    # One lasting wineserver for the whole run, started on this display: without it each
    # scenario's start would meet the server of the one before still shutting down, or
    # boot the prefix's system processes anew, and how long either takes is the machine's.
    mkdir -p "$WINEPREFIX"
    [[ -z $server ]] || "$server" -p </dev/null >>"$scratch/wineserver.log" 2>&1 ||
        fail "wineserver did not start"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        say "making the Wine prefix"
        timeout 300 "$wine" wineboot -i >"$scratch/wineboot.log" 2>&1 || fail "wineboot failed"
    fi
    # Windows looks for a tool beside the program before the working directory: the program
    # gets a folder of its own, away from the build tree's other programs.
    mkdir -p "$WINEPREFIX/drive_c/dkprog"
    cp "$binary" "$WINEPREFIX/drive_c/dkprog/dunekite.exe"
    binary="$WINEPREFIX/drive_c/dkprog/dunekite.exe"
    local scenario
    # The prefix's system processes come up before the first scenario's clock starts.
    timeout 300 "$wine" cmd /c exit </dev/null >>"$scratch/wineserver.log" 2>&1 ||
        fail "Wine did not start in the prefix"
    for scenario in "${chosen[@]}"; do
        run_scenario "$scenario"
    done
    say "all ${#chosen[@]} scenarios passed"
    report_slowest_wait
}

main "$@"
