#!/usr/bin/env bash
# The real window on a slow and on a hung file system of our own (slow_fs, FUSE): every
# step that reads a file system that stopped answering leaves the window answering its
# window manager's pings, closing at once and ending on SIGTERM and SIGINT, with no process
# of the program left behind; once the file system answers, what was asked for arrives.
#
#   tests/slowfs/hung_fs_e2e.sh <dunekite> <slow_fs> <wm_message> <print_drives> [scenario ...]
#
# Needs FUSE (/dev/fuse, fusermount3 or root): where it cannot mount, the test fails.
set -euo pipefail

# shellcheck source=../e2e/e2e_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_helpers.sh"

readonly application_title='DuneKite Larkspan Edition'
readonly scenarios=(drive_hung_close drive_hung_answers signals_hung folder_hung
    save_dir_hung cwd_hung path_lookup_hung slow_cwd tool_click_hung tool_click_hung_close
    argument_hung argument_slow)
# What the window manager waits for a ping's answer before it calls a window hung.
readonly ping_bound_millis=200

slow_fs=''
wm_message=''
print_drives=''
fs_pids=()  # the file systems of the current scenario
fs_mounts=()
hold=''     # while this file exists, every operation of the file system waits
fs_log=''   # one line per operation that reached the file system

# --- the file system -----------------------------------------------------------------------

mounted() {
    awk -v at="$1" '$2 == at {found = 1} END {exit !found}' /proc/self/mounts
}

# Mounts a view of <source> at <mount point>, each operation <delay> ms late and held while
# the hold file exists.
mount_slow_fs() {
    local source=$1 at=$2 delay=$3
    mkdir -p "$at"
    hold="$scratch/$current_scenario.hold"
    fs_log="$scratch/$current_scenario.fs.log"
    "$slow_fs" "$source" "$at" --delay-ms "$delay" --hold "$hold" --log "$fs_log" \
        >>"$scratch/slow_fs.log" 2>&1 &
    fs_pids+=($!)
    fs_mounts+=("$at")
    wait_until "the slow file system at $at" mounted_or_failed "$at" "${fs_pids[-1]}"
}

mounted_or_failed() {
    kill -0 "$2" 2>/dev/null || fail "slow_fs could not mount: $(cat "$scratch/slow_fs.log")"
    mounted "$1"
}

# Earlier operations (the mount's own) are forgotten: what arrives from now on is held.
hold_fs() {
    : >"$hold"
    : >"$fs_log"
}

release_fs() {
    rm -f -- "$hold"
}

# Waits until an operation on <path> has reached the file system and is held there.
operation_arrived() {
    [[ -f $fs_log ]] && grep -q -- " $1\$" "$fs_log"
}

wait_for_held_operation() {
    wait_until "an operation on $1 held by the file system" operation_arrived "$1"
}

unmount_all() {
    release_fs 2>/dev/null || true
    local at pid
    for at in "${fs_mounts[@]}"; do
        fusermount3 -u -z "$at" 2>/dev/null || umount -l "$at" 2>/dev/null || true
    done
    for pid in "${fs_pids[@]}"; do
        stop_process "$pid"
    done
    fs_mounts=()
    fs_pids=()
}

# --- the program under a hang --------------------------------------------------------------

# The program's file-system helpers: the maker it forks first, then the helpers the maker
# forks (fs_helper.h).
maker_pid() {
    pgrep -P "$dunekite_pid" -x dunekite-fs 2>/dev/null || true
}

helper_pids() {
    local maker
    maker=$(maker_pid)
    [[ -n $maker ]] || return 0
    echo "$maker"
    pgrep -P "$maker" 2>/dev/null || true
}

# Starts the program in a working directory the test is about to hold: the shell enters it
# first (entering it reads it), then waits for start_entered_dunekite.
start_dunekite_entered() {
    local gate="$scratch/$current_scenario.go"
    rm -f -- "$gate"
    (
        cd "$work" || exit 1
        unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
        export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
        until [[ -e $gate ]]; do sleep 0.05; done
        exec "$binary"
    ) >"$scratch/dunekite.log" 2>&1 &
    dunekite_pid=$!
    wait_until "the shell to enter $work" entered "$dunekite_pid" "$work"
}

entered() {
    [[ $(readlink "/proc/$1/cwd") == "$2" ]]
}

start_entered_dunekite() {
    : >"$scratch/$current_scenario.go"
}

# A ping answered in time. A busy machine may delay one answer past the bound; a window that
# is held misses every one, so a ping is tried three times before the window counts as hung.
answers_ping() {
    local try took
    for try in 1 2 3; do
        if took=$("$wm_message" ping "$main_window" "$ping_bound_millis"); then
            say "ping answered in $took ms"
            return 0
        fi
        say "ping try $try: $took"
    done
    return 1
}

expect_answering() {
    local i
    for i in 1 2 3; do
        answers_ping || fail "the window did not answer its pings within ${ping_bound_millis} ms ($1)"
    done
}

process_ended() {
    local pid=$1
    [[ ! -e /proc/$pid ]] || grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

# The program ends: the state waited for, not a failure of the wait.
expect_ending() {
    local pid=$dunekite_pid
    dunekite_pid=''
    main_window=''
    wait_until "dunekite to end $1" process_ended "$pid"
    wait "$pid" 2>/dev/null || true
}

# Closes the window as its close button does, while the file system still holds what was
# asked of it: the program must end, its helpers left to end when the file system answers.
close_and_expect_gone() {
    local -a helpers
    mapfile -t helpers < <(helper_pids)
    "$wm_message" close "$main_window"
    expect_ending "once its window is closed"
    release_fs
    local pid
    for pid in "${helpers[@]}"; do
        wait_until "helper $pid to end once the file system answers" process_ended "$pid"
    done
}

# The helpers have sent everything and ended, and the window has run its loop twice since:
# whatever they sent has been shown.
wait_until_settled() {
    local pid
    local maker
    maker=$(maker_pid)
    for pid in $(pgrep -P "$maker" 2>/dev/null || true); do
        wait_until "helper $pid to end" process_ended "$pid"
    done
    answers_ping || fail "no ping answer after the helpers ended"
    answers_ping || fail "no ping answer after the helpers ended"
}

# The index of a mount point in the drive list, and how many entries the list has.
drive_index() {
    local -a drives
    mapfile -t drives < <("$print_drives")
    local i
    for i in "${!drives[@]}"; do
        if [[ ${drives[i]} == "$1" ]]; then
            echo "$i ${#drives[@]}"
            return
        fi
    done
    fail "the drive list does not hold $1: ${drives[*]}"
}

choose_drive() {
    local index count
    read -r index count < <(drive_index "$1")
    ((count <= 10)) || fail "$count drives: the drop-down list would scroll"
    # As choose_entry does, but the list of long mount points may be wider than the box.
    local x y w h
    read -r x y w h <<<"${layout[Drive1]}"
    click_at $((x + w - 8)) $((y + h / 2))
    wait_until "the drive list to open" popup_shown
    local popup pw ph
    popup=$(popup_window)
    read -r pw ph < <(xdo getwindowgeometry --shell "$popup" |
        awk -F= '$1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2} END {print w + 0, h + 0}')
    xdo mousemove --window "$popup" 20 $((ph * (2 * index + 1) / (2 * count))) click 1
    wait_until "the drive list to close" popup_gone
}

# A folder for a file system to show: ROM-like files and a subfolder.
make_fs_source() {
    local source="$scratch/$current_scenario-source"
    mkdir -p "$source/sub"
    local name
    for name in ALPHA.SMC BRAVO.SMC sub/CHARLIE.SMC; do
        printf 'not a game\n' >"$source/$name"
    done
    echo "$source"
}

# --- scenarios -----------------------------------------------------------------------------

# Choosing the drive of a hung file system, then closing the window.
scenario_drive_hung_close() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    start_dunekite
    wait_for_main_window
    hold_fs
    choose_drive "$at"
    wait_for_held_operation /
    expect_answering "the drive's listing held"
    close_and_expect_gone
}

# The same drive answers at last: its names arrive and a tool starts on one of them.
scenario_drive_hung_answers() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    start_dunekite
    wait_for_main_window
    hold_fs
    choose_drive "$at"
    wait_for_held_operation /
    expect_answering "the drive's listing held"
    release_fs
    wait_until_settled
    pick_file Home
    click_control bg
    expect_record 1 bgmapper.exe "$at/ALPHA.SMC"
}

# SIGTERM and SIGINT end the program while a listing is held.
scenario_signals_hung() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount" signal
    mount_slow_fs "$(make_fs_source)" "$at" 0
    for signal in TERM INT; do
        release_fs
        start_dunekite
        wait_for_main_window
        hold_fs
        choose_drive "$at"
        wait_for_held_operation /
        expect_answering "held before SIG$signal"
        kill -s "$signal" "$dunekite_pid"
        expect_ending "on SIG$signal"
    done
    release_fs
    start_dunekite
    wait_for_main_window
}

# Opening a folder of the directory list that lies on a hung file system.
scenario_folder_hung() {
    make_workdir with-ini
    # Sorted last among the subdirectories, after roms and saves.
    local at="$work/zhung"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    start_dunekite
    wait_for_main_window
    hold_fs
    in_directory_list End Return
    wait_for_held_operation /
    expect_answering "the folder's listing held"
    close_and_expect_gone
}

# Save Dir into a hung folder; once it answers, its files are there to pick.
scenario_save_dir_hung() {
    make_workdir without-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    printf '%s\n' "$at/sub" >"$work/dunekite.ini"
    start_dunekite
    wait_for_main_window
    hold_fs
    click_control save
    wait_for_held_operation /sub
    expect_answering "the save-state folder held"
    release_fs
    wait_until_settled
    pick_file Home
    click_control bg
    expect_record 1 bgmapper.exe "$at/sub/CHARLIE.SMC"
}

# A working directory whose every read hangs: the ini read counts as failed after its bound,
# the warning comes, then the window, which answers and closes.
scenario_cwd_hung() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$work" "$at" 0
    work=$at
    start_dunekite_entered
    hold_fs
    start_entered_dunekite
    wait_until "the warning box" window_shown "$application_title"
    press Return
    wait_for_window_gone "$application_title"
    wait_for_main_window
    expect_answering "the working directory held"
    close_and_expect_gone
}

# A hung folder on PATH while the tools are looked up after the start: the window closes and
# the program ends all the same.
scenario_path_lookup_hung() {
    make_workdir with-ini
    rm -- "$work/sv.exe" "$work/bgmapper.exe" "$work/tmv.exe"
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    hold_fs
    # A desktop session names its bus; without one, the D-Bus library would look for
    # dbus-launch on PATH itself, before the window, a lookup that is not the program's.
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" PATH="$at:$PATH" start_dunekite
    wait_for_main_window
    wait_for_held_operation /sv.exe
    expect_answering "the tool lookup held"
    close_and_expect_gone
}

# A working directory at 2 s per operation: the warning (the ini read past its bound) and the
# window come at once, and the names follow as the file system gives them.
scenario_slow_cwd() {
    make_workdir without-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$work" "$at" 2000
    work=$at
    start_dunekite_entered
    local begun
    begun=$(now_millis)
    start_entered_dunekite
    wait_until "the warning box" window_shown "$application_title"
    local took=$(($(now_millis) - begun))
    say "the warning box after $took ms"
    press Return
    wait_for_window_gone "$application_title"
    wait_for_main_window
    expect_answering "the working directory's listing under way"
    wait_until_settled
    expect_answering "the working directory listed"
    # Before, the first window came after 38 s; now after the ini read's bound of 1 s.
    ((took < 10000)) || fail "the warning box came after $took ms"
}

# Tool clicks on a file of a hung file system: each starts its tool, in order, with the
# values of its own click, once the file system answers.
scenario_tool_click_hung() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    start_dunekite
    wait_for_main_window
    choose_drive "$at"
    wait_until_settled
    pick_file Home
    hold_fs
    click_control bg
    wait_for_held_operation /ALPHA.SMC
    expect_answering "BG Mapper's file held"
    # The second click's file is another: the first click keeps its own.
    press Down
    click_control tv
    expect_answering "two clicks held"
    expect_record_count 0
    release_fs
    expect_record 1 bgmapper.exe "$at/ALPHA.SMC"
    expect_record 2 tmv.exe "$at/BRAVO.SMC"
    expect_record_count 2
}

# A click held by its file system does not keep the program once the window is closed.
scenario_tool_click_hung_close() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    start_dunekite
    wait_for_main_window
    choose_drive "$at"
    wait_until_settled
    pick_file Home
    hold_fs
    click_control sv
    wait_for_held_operation /ALPHA.SMC
    expect_answering "Sprite View's file held"
    close_and_expect_gone
    expect_record_count 0
}

# A path given at start on a hung file system counts as one that cannot be read, after the
# moment: the one message names it and why, then the window comes as without one.
scenario_argument_hung() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 0
    hold_fs
    start_dunekite "$at/ALPHA.SMC"
    wait_until "the message about the path" window_shown "$application_title"
    press Return
    wait_for_window_gone "$application_title"
    wait_for_main_window
    expect_answering "the path given held"
    close_and_expect_gone
}

# A path given at start on a slow but answering file system opens, however busy the machine:
# the start's questions (the path, its folder) wait past one turn's moment, each operation
# here more than half that moment late.
scenario_argument_slow() {
    make_workdir with-ini
    local at="$scratch/$current_scenario-mount"
    mount_slow_fs "$(make_fs_source)" "$at" 60
    start_dunekite "$at/BRAVO.SMC"
    wait_for_main_window
    window_gone "$application_title" || fail "a message came for a path that answers"
    click_control sv
    expect_record 1 sv.exe "$at/BRAVO.SMC"
}

# --- running -------------------------------------------------------------------------------

run_scenario() {
    current_scenario=$1
    local begun=$SECONDS
    say "scenario $1"
    "scenario_$1"
    [[ -z $dunekite_pid ]] || kill -0 "$dunekite_pid" 2>/dev/null ||
        fail "dunekite ended during the scenario"
    stop_dunekite
    unmount_all
    if grep -Eq 'ERROR: AddressSanitizer|runtime error:' "$scratch/dunekite.log"; then
        fail "a sanitizer reported an error"
    fi
    say "scenario $1 passed ($((SECONDS - begun)) s)"
}

cleanup_all() {
    unmount_all
    cleanup
}

main() {
    if [[ $# -lt 4 ]]; then
        echo "usage: $0 <dunekite> <slow_fs> <wm_message> <print_drives> [scenario ...]" >&2
        exit 2
    fi
    binary=$(realpath -e -- "$1") || fail "no such program: $1"
    slow_fs=$(realpath -e -- "$2") || fail "no such program: $2"
    wm_message=$(realpath -e -- "$3") || fail "no such program: $3"
    print_drives=$(realpath -e -- "$4") || fail "no such program: $4"
    shift 4
    local -a chosen=("$@")
    ((${#chosen[@]} > 0)) || chosen=("${scenarios[@]}")
    local name
    for name in "${chosen[@]}"; do
        [[ " ${scenarios[*]} " == *" $name "* ]] || fail "no scenario named $name"
    done
    [[ -e /dev/fuse ]] || fail "no /dev/fuse: FUSE cannot mount here"
    local tool
    for tool in Xvfb xdotool xprop fusermount3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (packages xvfb, xdotool, x11-utils, fuse3)"
    done

    scratch=$(realpath -e "$(mktemp -d -t dunekite-hungfs.XXXXXX)")
    trap cleanup_all EXIT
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
