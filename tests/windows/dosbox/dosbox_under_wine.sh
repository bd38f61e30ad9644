#!/usr/bin/env bash
# DOSBox for Windows (the dosbox.exe of tools/windows-dosbox.sh) under Wine, in a fresh
# prefix of this test's own, started as DuneKite will start it on Windows: from a working
# folder, with relative mounts only, `-noconsole`, our settings file, no autoexec, the DOS
# program given as `C:\REC.COM ARGS` and `exit` as -c commands. It checks that DOSBox runs
# the program and ends by itself under each SDL video driver, that the user's autoexec stays
# out, which of the Windows ways to link a name to a folder or file Wine makes and DOSBox
# follows, and what a clean-up through RemoveDirectoryW does to a link. It ends with the
# time from start to the DOS program's first output, against Linux's dosbox when installed.
#   dosbox_under_wine.sh DOSBOX_EXE [SCRATCH_DIR]
# Needs wine64, Xvfb, nasm and g++-mingw-w64-x86-64-posix. Every wait is for a state, under
# a bound only a hung program reaches.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 DOSBOX_EXE [SCRATCH_DIR]" >&2
    exit 2
fi
dosbox_exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)
scratch=${2:-$(mktemp -d)}
mkdir -p "$scratch"
scratch=$(realpath "$scratch")
bound=120
runs=${DOSBOX_TIMING_RUNS:-5}

# shellcheck source=tests/windows/wine_programs.sh
. "$top/tests/windows/wine_programs.sh"
# shellcheck source=tools/xvfb.sh
. "$top/tools/xvfb.sh"
wine=$(wine_program) || { echo "no wine64 found" >&2; exit 1; }
server=$(wineserver_program) || { echo "no wineserver found" >&2; exit 1; }
for program in nasm x86_64-w64-mingw32-g++-posix; do
    command -v "$program" >/dev/null || { echo "$program is not installed" >&2; exit 1; }
done
[ -f "$dosbox_exe" ] || { echo "no $dosbox_exe" >&2; exit 1; }

export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# Without a sound card Wine's ALSA driver fills the output with its complaints; DOSBox runs
# with sound off anyway.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv="
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
saved_display=""

stop_all() {
    "$server" -k </dev/null >/dev/null 2>&1 || true
    "$server" -w </dev/null >/dev/null 2>&1 || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_all EXIT

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok - $what"
        passed=$((passed + 1))
    else
        echo "FAIL - $what"
        failed=$((failed + 1))
    fi
}
note() { echo "note: $*"; }

# -- The programs: the DOS recorder and the Windows link maker ---------------------------
bin="$scratch/bin"
rm -rf "$bin" "$WINEPREFIX"
mkdir -p "$bin"
nasm -f bin -o "$bin/REC.COM" "$here/record.asm"
x86_64-w64-mingw32-g++-posix -std=c++20 -municode -O1 -static -o "$bin/make_link.exe" \
    "$here/make_link.cpp"

# A display file left by an earlier run would pass for this server's.
rm -rf "$scratch/xvfb"
mkdir -p "$scratch/xvfb"
xvfb_start "$scratch/xvfb" 1024x768
saved_display=$DISPLAY

# The prefix's desktop process is started on the display: one started without it would
# leave every later process of this wineserver unable to make a window.
mkdir -p "$WINEPREFIX"
"$server" -p </dev/null >"$scratch/wineserver.log" 2>&1 ||
    { echo "wineserver did not start: $(cat "$scratch/wineserver.log")" >&2; exit 1; }
"$wine" wineboot --init </dev/null >"$scratch/wineboot.log" 2>&1 ||
    { echo "wineboot failed: $(tail -n 20 "$scratch/wineboot.log")" >&2; exit 1; }
unset DISPLAY

# Prints make_link's answer, whether it is "ok" or an error.
link_tool() { "$wine" "$bin/make_link.exe" "$@" </dev/null 2>/dev/null | tr -d '\r' || true; }

# -- The working folder: the tool's folder, our settings, a file with a hostile name ----
work="$scratch/work"
rm -rf "$work"
mkdir -p "$work/TOOL" "$work/OTHER"
cp "$bin/REC.COM" "$work/TOOL/REC.COM"
cp "$bin/REC.COM" "$work/OTHER/REC.COM"
printf 'kept' >"$work/TOOL/KEEP.TXT"
printf 'DATA-BYTES-0123456789' >"$work/TOOL/DATA.BIN"
hostile='data Pokémon [1] 100%.smc'
printf 'Pok\303\251mon-bytes-0123456789' >"$work/$hostile"
cat >"$work/ours.cnf" <<'EOF'
[sdl]
output=surface
[mixer]
nosound=true
[speaker]
pcspeaker=false
EOF

# run_in DIR DRIVER WINDOWS|LINUX DOSBOX-ARGUMENTS...: starts DOSBox in DIR and waits for
# it to end; DRIVER is an SDL video driver, "display" for DOSBox's own choice on the X
# display, or "none" for DOSBox's own choice with no display at all. Sets status, started
# and ended (seconds).
run_in() {
    local dir=$1 driver=$2 side=$3
    shift 3
    local -a env_args=(env -u DISPLAY -u SDL_VIDEODRIVER)
    case $driver in
    display) env_args+=(DISPLAY="$saved_display") ;;
    none) ;;
    dummy) env_args+=(SDL_VIDEODRIVER=dummy) ;;
    *) env_args+=(DISPLAY="$saved_display" SDL_VIDEODRIVER="$driver") ;;
    esac
    local -a program=("$wine" "$dosbox_exe")
    [ "$side" = WINDOWS ] || program=(dosbox)
    status=0
    started=$(date +%s.%N)
    (cd "$dir" && HOME="$scratch/home" timeout "$bound" "${env_args[@]}" "${program[@]}" "$@" \
        </dev/null >>"$scratch/dosbox.log" 2>&1) || status=$?
    ended=$(date +%s.%N)
}

# The DOS command line of a click: our settings only, C: the tool's folder, then the tool.
click_args() {
    local mount=$1 tail=$2
    printf '%s\n' -noconsole -conf ours.cnf -noautoexec -c "mount c $mount" -c "mount d ." \
        -c "C:" -c "C:\\REC.COM$tail" -c exit
}

recorded() { cat "$1/OUT.TXT" 2>/dev/null; }
ended_by_itself() { [ "$status" -ne 124 ]; }
same_text() { [ "$1" = "$2" ]; }
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
not_windib() { ! grep -q "windib video driver" "$work/stdout.txt"; }

# -- 1. Each video driver: DOSBox runs the program from the working folder and ends ------
for driver in display windib directx dummy; do
    rm -f "$work/TOOL/OUT.TXT" "$work/stdout.txt" "$work/stderr.txt"
    mapfile -t args < <(click_args TOOL " DATA.BIN hello")
    run_in "$work" "$driver" WINDOWS "${args[@]}"
    check "$driver: DOSBox ends by itself" ended_by_itself
    check "$driver: the program got its tail and read C:\\DATA.BIN" \
        same_text "$(recorded "$work/TOOL")" " DATA.BIN hello|DATA-BYTES-01234"
    case $driver in
    windib) check "windib: DOSBox says it uses windib" grep -q "windib video driver" \
        "$work/stdout.txt" ;;
    display | directx) check "$driver: DOSBox runs on DirectDraw, not windib" \
        not_windib ;;
    esac
done
check "-noconsole: stdout.txt and stderr.txt are written in the working folder" \
    test -f "$work/stdout.txt" -a -f "$work/stderr.txt"

# Without a display and without SDL's dummy driver, DOSBox gives up at once, exit status 0.
rm -f "$work/TOOL/OUT.TXT"
mapfile -t args < <(click_args TOOL " DATA.BIN")
run_in "$work" none WINDOWS "${args[@]}"
check "no display: DOSBox ends by itself" ended_by_itself
check "no display: DOSBox says it cannot make its window" \
    grep -q "Can't init SDL" "$work/stdout.txt"
check "no display: the program did not run" absent "$work/TOOL/OUT.TXT"
check "no display: DOSBox's exit status is still 0" test "$status" -eq 0

# -- 2. The user's settings are read, their autoexec is not -------------------------------
mapfile -t args < <(printf '%s\n' -noconsole -userconf -conf ours.cnf -noautoexec -c exit)
run_in "$work" dummy WINDOWS "${args[@]}"
user_conf=$(find "$WINEPREFIX/drive_c/users" -name 'dosbox-0.74-3.conf' -path '*DOSBox*' |
    head -n 1)
check "-userconf writes the user's settings under LOCALAPPDATA\\DOSBox" test -n "$user_conf"
if [ -n "$user_conf" ]; then
    printf '\r\nmount c OTHER\r\n' >>"$user_conf"
    user_click() {
        rm -f "$work/TOOL/OUT.TXT" "$work/OTHER/OUT.TXT"
        mapfile -t args < <(printf '%s\n' -noconsole -userconf -conf ours.cnf "$@" \
            -c "mount c TOOL" -c "C:" -c "C:\\REC.COM DATA.BIN" -c exit)
        run_in "$work" dummy WINDOWS "${args[@]}"
    }
    user_click -noautoexec
    check "-userconf -conf ours -noautoexec: C: is ours" \
        same_text "$(recorded "$work/TOOL")" " DATA.BIN|DATA-BYTES-01234"
    check "-userconf -conf ours -noautoexec: nothing ran from the user's C:" \
        absent "$work/OTHER/OUT.TXT"
    user_click
    check "without -noautoexec the user's autoexec takes C: first (the case it keeps out)" \
        test -f "$work/OTHER/OUT.TXT"
fi

# -- 3. A private folder: which links Wine makes, and whether DOSBox follows them --------
private="$work/DK1"
rm -rf "$private"
mkdir -p "$private"
cp "$work/ours.cnf" "$private/ours.cnf"

junction=$(cd "$work" && link_tool junction 'DK1\J' TOOL)
note "junction by FSCTL_SET_REPARSE_POINT: $junction"
if [ "$junction" = ok ]; then
    rm -f "$work/TOOL/OUT.TXT"
    mapfile -t args < <(click_args J " D:\\J\\DATA.BIN")
    run_in "$private" dummy WINDOWS "${args[@]}"
    check "junction: the program wrote through it into the tool's folder" \
        test -f "$work/TOOL/OUT.TXT"
    check "junction: RemoveDirectoryW removes it" \
        same_text "$(cd "$work" && link_tool rmdir 'DK1\J')" ok
    check "junction: the tool's files survive its removal" test -f "$work/TOOL/KEEP.TXT"
else
    check "junction refused: no folder is left behind" absent "$private/J"
fi

symlink=$(cd "$work" && link_tool symlink 'DK1\S' TOOL)
if [ -e "$private/S" ]; then
    note "CreateSymbolicLinkW: $symlink, and the link is there"
    rm -f "$work/TOOL/OUT.TXT"
    mapfile -t args < <(click_args S " D:\\S\\DATA.BIN")
    run_in "$private" dummy WINDOWS "${args[@]}"
    check "symbolic link: the program wrote through it into the tool's folder" \
        test -f "$work/TOOL/OUT.TXT"
elif [ "$symlink" = ok ]; then
    note "CreateSymbolicLinkW: reports success and makes nothing (Wine's stub)"
else
    note "CreateSymbolicLinkW: $symlink"
fi

hardlink=$(cd "$work" && link_tool hardlink 'DK1\GAME.SMC' "$hostile")
check "CreateHardLinkW makes a hard link to a file on the same volume" \
    test "$hardlink" = ok -a "$(stat -c %h "$work/$hostile")" -eq 2

# Wine cannot make a folder link, but it shows a Unix symbolic link, as Linux's side of a
# test would make one, as a folder that is a reparse point.
ln -s ../TOOL "$private/TOOL"
rm -f "$work/TOOL/OUT.TXT"
mapfile -t args < <(click_args TOOL " D:\\GAME.SMC -p D:\\PAL.SS0")
run_in "$private" dummy WINDOWS "${args[@]}"
check "Unix folder link: DOSBox ends by itself" ended_by_itself
check "Unix folder link and hard link: the program wrote into the tool's folder and read the file" \
    same_text "$(recorded "$work/TOOL")" " D:\\GAME.SMC -p D:\\PAL.SS0|Pokémon-bytes-0"
note "Unix folder link as Wine shows it: $(cd "$work" && link_tool attributes 'DK1\TOOL');" \
    "FSCTL_GET_REPARSE_POINT: $(cd "$work" && link_tool reparse 'DK1\TOOL')"
rmdir_link=$(cd "$work" && link_tool rmdir 'DK1\TOOL')
note "RemoveDirectoryW on a Unix link to a folder that is not empty: $rmdir_link"
check "RemoveDirectoryW on a Unix link to a folder that is not empty leaves the tool's files" \
    test -f "$work/TOOL/KEEP.TXT" -a -f "$work/TOOL/REC.COM"
mkdir -p "$work/EMPTY"
ln -s ../EMPTY "$private/EMPTY"
rmdir_empty=$(cd "$work" && link_tool rmdir 'DK1\EMPTY')
if [ -L "$private/EMPTY" ] && [ ! -e "$work/EMPTY" ]; then
    note "RemoveDirectoryW on a Unix link to an empty folder: $rmdir_empty, and it removed" \
        "the folder the link leads to, leaving the link"
else
    note "RemoveDirectoryW on a Unix link to an empty folder: $rmdir_empty"
fi

# Where no folder link can be made, the private folder can sit inside the tool's folder and
# mount it as "..": still no host path in a DOS command, and -noconsole's stdout.txt still
# lands in the private folder, not over a file of the tool's.
inside="$work/TOOL/DK2"
mkdir -p "$inside"
cp "$work/ours.cnf" "$inside/ours.cnf"
hardlink_inside=$(cd "$work" && link_tool hardlink 'TOOL\DK2\GAME.SMC' "$hostile")
rm -f "$work/TOOL/OUT.TXT" "$work/TOOL/stdout.txt"
mapfile -t args < <(click_args .. " D:\\GAME.SMC")
run_in "$inside" dummy WINDOWS "${args[@]}"
check "mount c .. from a private folder inside the tool's folder: the program wrote into it" \
    same_text "$(recorded "$work/TOOL")" " D:\\GAME.SMC|Pokémon-bytes-0"
check "mount c ..: the file was hard-linked into the private folder" \
    test "$hardlink_inside" = ok
check "mount c ..: stdout.txt is the private folder's, not the tool's folder's" \
    test -f "$inside/stdout.txt" -a ! -e "$work/TOOL/stdout.txt"
rm -rf "$inside"

# -- 4. Time from start to the program's first output ------------------------------------
# awk, not bc: a fresh Debian has no bc.
difference() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }'; }
time_runs() {
    local label=$1 driver=$2 side=$3 first_list="" end_list="" i
    for ((i = 0; i < runs; i++)); do
        rm -f "$work/TOOL/OUT.TXT"
        mapfile -t args < <(click_args TOOL " DATA.BIN")
        [ "$side" = WINDOWS ] || args=("${args[@]:1}")
        run_in "$work" "$driver" "$side" "${args[@]}"
        [ -f "$work/TOOL/OUT.TXT" ] || { check "$label: the program ran" false; return; }
        first_list+="$(difference "$(stat -c %.9Y "$work/TOOL/OUT.TXT")" "$started")"$'\n'
        end_list+="$(difference "$ended" "$started")"$'\n'
    done
    echo "time: $label: first output $(printf '%s' "$first_list" | median) s," \
        "ended $(printf '%s' "$end_list" | median) s (median of $runs)"
}
time_runs "DOSBox for Windows under Wine, dummy video" dummy WINDOWS
time_runs "DOSBox for Windows under Wine, windib on Xvfb" windib WINDOWS
time_runs "DOSBox for Windows under Wine, DirectDraw on Xvfb" directx WINDOWS
if command -v dosbox >/dev/null; then
    time_runs "Linux dosbox, dummy video" dummy LINUX
    time_runs "Linux dosbox, X11 on Xvfb" display LINUX
else
    note "no Linux dosbox on PATH: no time to compare with"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
