#!/usr/bin/env bash
# End-to-end tests of DOS tools: the built program in a real window on a private Xvfb
# server, the DOS stand-in as the tools (in a folder of their own on PATH, as a user puts
# them), started in the real DOSBox. Each name reaches the stand-in as a DOS path that leads
# to exactly the file meant: it records the first bytes it reads there (DOSTOOLS.LOG beside
# it), which are checked against the file's own.
#
#   tests/e2e/dunekite_dos_e2e.sh <dunekite binary> <DOS stand-in> [scenario ...]
#
# DOSBox draws with SDL's dummy driver unless a scenario wants its window.
set -euo pipefail

# shellcheck source=e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/e2e_helpers.sh"

readonly application_title='DuneKite Larkspan Edition'
readonly dos_scenarios=(dos_names dos_twins dos_palette dos_no_file dos_window dos_missing)

dos_stand_in=''
tools=''    # the folder of the DOS tools, on PATH
dos_log=''  # what the stand-ins recorded there
roms=''     # the folder of the files the tools are started on

# The first bytes of a file as the stand-in records them: 32 at most, in upper-case hex.
hex_of() {
    od -An -tx1 -N32 -v -- "$1" | tr -d ' \n' | tr 'a-f' 'A-F'
}

# A fresh scenario: a working directory with a dunekite.ini, a folder of ROM-like files, a
# folder of DOS tools on PATH (with DOSBox's), and a temporary folder and HOME of its own.
make_dos_workdir() {
    work="$scratch/$current_scenario"
    mkdir -p "$work/saves"
    work=$(realpath -e "$work")
    roms="$work/My ROMs [all]"
    mkdir -p "$roms"
    tools="$work/DOS tools [!] 100% \"q\" é"
    mkdir -p "$tools" "$work/temp" "$work/home"
    local tool
    for tool in sv.exe bgmapper.exe tmv.exe; do
        cp -- "$dos_stand_in" "$tools/$tool"
        chmod 644 -- "$tools/$tool"
    done
    dos_log="$tools/DOSTOOLS.LOG"
    printf '%s\n' "$work/saves" >"$work/dunekite.ini"
    export PATH="$tools:/usr/bin:/bin" TMPDIR="$work/temp" HOME="$work/home"
}

dos_record_count() {
    if [[ -f $dos_log ]]; then
        awk '$0 == "--" {n++} END {print n + 0}' "$dos_log"
    else
        echo 0
    fi
}

has_dos_records() {
    (($(dos_record_count) >= $1))
}

temporary_empty() {
    [[ -z $(ls -A -- "$work/temp") ]]
}

# Waits for the stand-in's record <n> (from 1) and checks it line by line against the
# expected lines given; then for the private folder of that start to be gone.
expect_dos_record() {
    local n=$1
    shift
    wait_until "DOS record $n" has_dos_records "$n"
    last_record_seen=$(now_millis)
    local -a actual expected=("$@")
    mapfile -t actual < <(awk -v n="$n" '$0 == "--" {r++; next} r + 1 == n' "$dos_log")
    local i
    for ((i = 0; i < ${#expected[@]} || i < ${#actual[@]}; i++)); do
        [[ ${actual[i]-<nothing>} == "${expected[i]-<nothing>}" ]] ||
            fail "DOS record $n, line $((i + 1)): expected \"${expected[i]-<nothing>}\", got \"${actual[i]-<nothing>}\""
    done
    wait_until "the private folder of start $n to go" temporary_empty
    say "DOS record $n: ${actual[1]}"
}

# A file of its own bytes in the folder given, named as given.
put_file() {
    printf 'bytes of %s\n' "$3" >"$1/$2"
}

# Each name opened from the command line, as a file manager's "Open with" does, and handed
# to BG Mapper by a click: the DOS path and the first bytes of that very file.
scenario_dos_names() {
    make_dos_workdir
    local -a names=('Super Mario World (U) [!].smc' '100% "quoted" '"'"'single'"'"'.smc'
        '%PATH%.smc' $'Pok\xc3\xa9mon \xc3\x9cn\xc3\xafcode.smc' $'\xff\xfe latin \xe9.smc'
        'a;b,c=d.smc' $'line\nfeed.smc' 'con.smc')
    local -a dos=(SUPERMAR.SMC 100QUOTE.SMC PATH.SMC POKMONNC.SMC LATIN.SMC ABCD.SMC
        LINEFEED.SMC CON_.SMC)
    # And a path longer than DOSBox's command language can hold.
    local deep
    deep="$roms/$(printf 'L%.0s' {1..200})/$(printf 'o%.0s' {1..200})/$(printf 'n%.0s' {1..200})"
    mkdir -p "$deep"
    names+=("${deep#"$roms/"}/long.smc") dos+=(LONG.SMC)
    local i folder=$roms
    for ((i = 0; i < ${#names[@]}; i++)); do
        put_file "$folder" "${names[i]}" "$i"
        start_dunekite "$folder/${names[i]}"
        wait_for_main_window
        click_control bg
        expect_dos_record $((i + 1)) 'prog=C:\BGMAPPER.EXE' "tail= D:\\${dos[i]}" \
            "arg=D:\\${dos[i]}" "head=$(hex_of "$folder/${names[i]}")"
        stop_dunekite
    done
    start_dunekite
    wait_for_main_window
}

# Names that differ only in case are two files: each start gets its own one's bytes.
scenario_dos_twins() {
    make_dos_workdir
    put_file "$roms" game.smc lower
    put_file "$roms" GAME.SMC upper
    local n=0 name
    for name in game.smc GAME.SMC; do
        start_dunekite "$roms/$name"
        wait_for_main_window
        click_control tv
        n=$((n + 1))
        expect_dos_record "$n" 'prog=C:\TMV.EXE' 'tail= D:\GAME.SMC' 'arg=D:\GAME.SMC' \
            "head=$(hex_of "$roms/$name")"
        stop_dunekite
    done
    [[ $(hex_of "$roms/game.smc") != "$(hex_of "$roms/GAME.SMC")" ]] || fail "the twins' bytes are alike"
    start_dunekite
    wait_for_main_window
}

# The palette ticked and a slot chosen in the window: the sprite viewer gets the save state
# as a file of its own, and one that is not there still as its path.
scenario_dos_palette() {
    make_dos_workdir
    put_file "$work" GAME.SMC game
    put_file "$work/saves" GAME.zs1 slot1
    start_dunekite
    wait_for_main_window
    pick_file g
    click_control Check1
    choose_entry SaveNumber 1 10 # "ZS1"
    click_control sv
    expect_dos_record 1 'prog=C:\SV.EXE' 'tail= D:\GAME.SMC -p D:\GAME.ZS1' 'arg=D:\GAME.SMC' \
        "head=$(hex_of "$work/GAME.SMC")" 'arg=-p' 'head=none' 'arg=D:\GAME.ZS1' \
        "head=$(hex_of "$work/saves/GAME.zs1")"
    choose_entry SaveNumber 7 10 # "ZS7": not there
    click_control sv
    expect_dos_record 2 'prog=C:\SV.EXE' 'tail= D:\GAME.SMC -p D:\GAME.ZS7' 'arg=D:\GAME.SMC' \
        "head=$(hex_of "$work/GAME.SMC")" 'arg=-p' 'head=none' 'arg=D:\GAME.ZS7' 'head=none'
    # BG Mapper takes no palette.
    click_control bg
    expect_dos_record 3 'prog=C:\BGMAPPER.EXE' 'tail= D:\GAME.SMC' 'arg=D:\GAME.SMC' \
        "head=$(hex_of "$work/GAME.SMC")"
}

# Nothing selected: the target is the folder, which the tool gets as a folder, the very one
# (its PROBE.TXT is read through it).
scenario_dos_no_file() {
    make_dos_workdir
    printf 'the folder meant\n' >"$roms/PROBE.TXT"
    start_dunekite "$roms"
    wait_for_main_window
    click_control bg
    expect_dos_record 1 'prog=C:\BGMAPPER.EXE' 'tail= D:\MYROMSAL\' 'arg=D:\MYROMSAL\' \
        'head=folder' "probe=$(hex_of "$roms/PROBE.TXT")"
}

dosbox_window() {
    xdo search --onlyvisible --name '^DOSBox' 2>/dev/null | head -n 1 || true
}

dosbox_shown() {
    [[ -n $(dosbox_window) ]]
}

dosbox_gone() {
    [[ -z $(dosbox_window) ]]
}

# DOSBox in a window of its own, on the X server: it stays while the tool runs (the
# stand-in waits for a key when WAITKEY.TXT lies beside it) and ends with the tool; only
# then its private folder goes, and what the tool wrote in its folder stays.
scenario_dos_window() {
    make_dos_workdir
    put_file "$work" GAME.SMC game
    printf 'wait\n' >"$tools/WAITKEY.TXT"
    SDL_VIDEODRIVER=x11 start_dunekite
    wait_for_main_window
    pick_file g
    click_control sv
    wait_until "DOSBox's window" dosbox_shown
    local dosbox
    dosbox=$(dosbox_window)
    wait_until "the tool's record" has_dos_records 1
    ! temporary_empty || fail "the private folder went while the tool runs"
    xdo windowfocus --sync "$dosbox"
    press space
    wait_until "DOSBox's window to close" dosbox_gone
    expect_dos_record 1 'prog=C:\SV.EXE' 'tail= D:\GAME.SMC' 'arg=D:\GAME.SMC' \
        "head=$(hex_of "$work/GAME.SMC")"
    [[ -f $tools/WAITKEY.TXT && -f $tools/sv.exe ]] || fail "the tool's folder lost a file"
    back_to_main_window_dos
}

back_to_main_window_dos() {
    xdo windowfocus --sync "$main_window"
    wait_for_focus "$main_window"
}

no_box() {
    [[ -z $(visible_windows "$application_title") ]]
}

# Without DOSBox: the first click says so in one box; the next clicks are silent.
scenario_dos_missing() {
    make_dos_workdir
    put_file "$work" GAME.SMC game
    PATH="$tools" start_dunekite
    wait_for_main_window
    pick_file g
    click_control sv
    wait_for_window "$application_title"
    local box=$found_window
    wait_for_focus "$box"
    press Return
    wait_for_window_gone "$application_title"
    back_to_main_window_dos
    click_control sv
    click_control bg
    sleep 1
    no_box || fail "a second box came"
    click_control about
    wait_for_window 'About DuneKite'
    wait_for_focus "$found_window"
    press Return
    wait_for_window_gone 'About DuneKite'
    [[ ! -f $dos_log ]] || fail "a DOS tool ran without DOSBox"
    temporary_empty || fail "a private folder was made without DOSBox"
}

run_dos_scenario() {
    current_scenario=$1
    local begun=$SECONDS
    say "scenario $1"
    "scenario_$1"
    kill -0 "$dunekite_pid" 2>/dev/null || fail "dunekite ended during the scenario"
    stop_dunekite
    if grep -Eq 'ERROR: AddressSanitizer|runtime error:' "$scratch/dunekite.log"; then
        fail "a sanitizer reported an error"
    fi
    say "scenario $1 passed ($((SECONDS - begun)) s)"
}

main() {
    if [[ $# -lt 2 ]]; then
        echo "usage: $0 <dunekite binary> <DOS stand-in> [scenario ...]; scenarios: ${dos_scenarios[*]}" >&2
        exit 2
    fi
    binary=$(realpath -e -- "$1") || fail "no such program: $1"
    dos_stand_in=$(realpath -e -- "$2") || fail "no such stand-in: $2"
    shift 2
    local -a chosen=("$@")
    ((${#chosen[@]})) || chosen=("${dos_scenarios[@]}")
    local name tool
    for name in "${chosen[@]}"; do
        [[ " ${dos_scenarios[*]} " == *" $name "* ]] || fail "no scenario named $name"
    done
    for tool in Xvfb xdotool xprop dosbox; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    for tool in sv.exe bgmapper.exe tmv.exe; do
        [[ ! -e $(dirname "$binary")/$tool ]] || fail "$(dirname "$binary")/$tool would hide the stand-in"
    done
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

    scratch=$(realpath -e "$(mktemp -d -t dunekite-dos-e2e.XXXXXX)")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$scratch/runtime"
    start_x_server
    for name in "${chosen[@]}"; do
        run_dos_scenario "$name"
    done
    say "all passed: ${chosen[*]}"
}

main "$@"
