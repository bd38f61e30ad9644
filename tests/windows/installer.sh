#!/usr/bin/env bash
# The Windows installer under Wine, silent both ways, in a fresh prefix of its own:
#   installer.sh SETUP_EXE WINEPREFIX [stand-in|window]
# While the installed program runs, a silent install and a silent uninstall must fail with
# exit code 2 and change nothing; after it ends, both go through.
# WINEPREFIX is made anew (an existing one is deleted only if it is a Wine prefix).
# The installed program is started from its Start Menu shortcut. stand-in (the default):
# it is tests/windows/program_stand_in.cpp, which records its path and working folder.
# window: it is the real dunekite.exe, and a window whose title holds "DuneKite" must
# appear on the X display in DISPLAY.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 SETUP_EXE WINEPREFIX [stand-in|window]" >&2
    exit 2
fi
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
# Wine takes only an absolute prefix.
WINEPREFIX=$(realpath -m "$2")
mode=${3:-stand-in}
export WINEPREFIX
export WINEDEBUG=-all
# No Gecko or Mono prompts, and no menu entries written into the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
display=${DISPLAY:-}
unset DISPLAY WAYLAND_DISPLAY

# shellcheck source=SCRIPTDIR/wine_programs.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_programs.sh"
wine=$(wine_program) || { echo "$0: no wine64 found" >&2; exit 127; }
server=$(wineserver_program) || { echo "$0: no wineserver found" >&2; exit 127; }

version=$(basename "$setup" | sed -n 's/^dunekite-\(.*\)-setup\.exe$/\1/p')
[ -n "$version" ] || { echo "$0: $setup is not named dunekite-VERSION-setup.exe" >&2; exit 2; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() {
    local what=$1 expected=$2 actual=$3
    [ "$expected" = "$actual" ] || fail "$what: expected [$expected], got [$actual]"
}

# Runs Wine's reg and prints its output without carriage returns; its exit status is reg's.
# Now and then Wine fails to start a process at all (on a fresh machine, once, a value the
# installer had just written read as missing, between two queries that found theirs), and
# then nothing of reg's is printed. Such a run is tried again, so that only reg's own
# answer decides a check: a key's listing, or its "reg: ..." line.
wine_reg() {
    local out rc attempt
    for attempt in 1 2 3; do
        rc=0
        out=$("$wine" reg "$@" 2>"$scratch/reg-errors") || rc=$?
        out=${out//$'\r'/}
        if grep -q -E '^(reg: |HKEY_)' <<<"$out"; then
            printf '%s\n' "$out"
            return "$rc"
        fi
        echo "wine reg $* (try $attempt): exit $rc, nothing from reg: $(cat "$scratch/reg-errors")" >&2
    done
    fail "wine reg $* never ran"
    return 1
}

# Waits for every process of the prefix, an uninstaller's copy of itself in the temporary
# folder too, and for the registry to be saved.
wait_for_wine() {
    "$server" -w
}

seconds_since() {
    echo $(($(date +%s) - $1))
}

fresh_prefix() {
    if [ -e "$WINEPREFIX" ]; then
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "$0: $WINEPREFIX exists and is not a Wine prefix; not deleting it" >&2
            exit 2
        fi
        "$server" -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    "$wine" wineboot -i >"$scratch/wineboot.log" 2>&1 ||
        { cat "$scratch/wineboot.log" >&2; echo "$0: wineboot failed" >&2; exit 1; }
    wait_for_wine
}

user=$(id -un)
home_win="C:\\users\\$user"
home_unix="$WINEPREFIX/drive_c/users/$user"
install_win="$home_win\\AppData\\Local\\Programs\\DuneKite"
install_unix="$home_unix/AppData/Local/Programs/DuneKite"
shortcut_win="$home_win\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\DuneKite.lnk"
shortcut_unix="$home_unix/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/DuneKite.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\DuneKite'

listing() {
    (cd "$1" && LC_ALL=C ls -A | tr '\n' ' ')
}

install_silently() {
    local start rc=0
    start=$(date +%s)
    "$wine" "$setup" /S >/dev/null 2>&1 || rc=$?
    wait_for_wine
    expect_equal "installer exit status" 0 "$rc"
    echo "silent install: $(seconds_since "$start") s"
}

# What an install or uninstall could change: the folder, the shortcut, the uninstall key.
installed_state() {
    find "$install_unix" "$shortcut_unix" -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort
    wine_reg query "$uninstall_key"
}

# The program is running: both refuse, exit code 2, and leave everything as it was. The
# uninstaller's exit code is seen only when it runs in place (_?=): started plainly it hands
# over to a copy of itself in the temporary folder and returns 0 at once, whatever the copy
# then does; run that way too, it must change nothing either.
check_refused_while_running() {
    local before rc=0
    before=$(installed_state)
    "$wine" "$setup" /S >/dev/null 2>&1 || rc=$?
    expect_equal "silent install while DuneKite runs: exit status" 2 "$rc"
    expect_equal "silent install while DuneKite runs: changes" "$before" "$(installed_state)"
    rc=0
    "$wine" "$install_win\\Uninstall.exe" /S "_?=$install_win" >/dev/null 2>&1 || rc=$?
    expect_equal "silent uninstall while DuneKite runs: exit status" 2 "$rc"
    "$wine" "$install_win\\Uninstall.exe" /S >/dev/null 2>&1 || true
    # The copy is gone from the temporary folder once it has ended; the program still runs,
    # so waiting for the prefix's processes would wait for it.
    for _ in $(seq 600); do
        ls "$home_unix/AppData/Local/Temp" 2>/dev/null | grep -q '^~nsu' || break
        sleep 0.5
    done
    expect_equal "silent uninstall while DuneKite runs: changes" "$before" "$(installed_state)"
    echo "refused while DuneKite runs: checked"
}

uninstall_silently() {
    local start rc=0
    start=$(date +%s)
    # The uninstaller starts a copy of itself from the temporary folder and returns at
    # once; waiting for the prefix's processes waits for that copy.
    "$wine" "$install_win\\Uninstall.exe" /S >/dev/null 2>&1 || rc=$?
    wait_for_wine
    expect_equal "uninstaller exit status" 0 "$rc"
    echo "silent uninstall: $(seconds_since "$start") s"
}

# Prints the data of one value of the uninstall key, as "reg query" shows it.
registry_value() {
    awk -v name="$1" '{ sub(/\r$/, "") } $1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' \
        "$registry_dump"
}

check_installed_files() {
    expect_equal "install folder" "LICENSE.txt README.txt Uninstall.exe dunekite.exe " \
        "$(listing "$install_unix")"
    [ -f "$shortcut_unix" ] || fail "no Start Menu shortcut at $shortcut_unix"
}

check_uninstall_entry() {
    wine_reg query "$uninstall_key" >"$registry_dump" ||
        { fail "no uninstall key $uninstall_key"; return; }
    expect_equal DisplayName "DuneKite" "$(registry_value DisplayName)"
    expect_equal DisplayVersion "$version" "$(registry_value DisplayVersion)"
    expect_equal Publisher "DuneKite" "$(registry_value Publisher)"
    expect_equal InstallLocation "$install_win" "$(registry_value InstallLocation)"
    expect_equal UninstallString "\"$install_win\\Uninstall.exe\"" \
        "$(registry_value UninstallString)"
    expect_equal NoModify 0x1 "$(registry_value NoModify)"
    expect_equal NoRepair 0x1 "$(registry_value NoRepair)"
}

wait_for_file() {
    for _ in $(seq 600); do
        [ -f "$1" ] && return 0
        sleep 0.5
    done
    return 1
}

# The shortcut runs the program in the install folder, where dunekite.ini and the tools go.
# The stand-in keeps running, as a DuneKite left open, until the release file exists.
check_start_of_stand_in() {
    local record="$scratch/ran.txt" release="$scratch/release"
    DUNEKITE_RAN_RECORD="Z:${record//\//\\}" DUNEKITE_HOLD_UNTIL="Z:${release//\//\\}" \
        "$wine" start "$shortcut_win" >/dev/null 2>&1 || fail "the shortcut did not start"
    if wait_for_file "$record"; then
        expect_equal "program started" "$install_win\\dunekite.exe" "$(sed -n 1p "$record")"
        expect_equal "its working folder" "$install_win" "$(sed -n 2p "$record")"
        check_refused_while_running
    else
        fail "the program started from the shortcut recorded nothing"
    fi
    touch "$release"
    wait_for_wine
}

check_start_of_window() {
    [ -n "$display" ] || { fail "window mode needs an X display in DISPLAY"; return; }
    DISPLAY=$display "$wine" start "$shortcut_win" >/dev/null 2>&1 ||
        fail "the shortcut did not start"
    local found=""
    for _ in $(seq 600); do
        found=$(DISPLAY=$display xdotool search --name DuneKite 2>/dev/null || true)
        [ -n "$found" ] && break
        sleep 0.5
    done
    [ -n "$found" ] || fail "no DuneKite window appeared within five minutes"
    [ -z "$found" ] || check_refused_while_running
    "$server" -k 2>/dev/null || true
    wait_for_wine
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
registry_dump="$scratch/uninstall-key.txt"

start=$(date +%s)
fresh_prefix
echo "fresh Wine prefix: $(seconds_since "$start") s"

echo "== install, start, uninstall with the user's files in the folder"
install_silently
check_installed_files
check_uninstall_entry
case $mode in
stand-in) check_start_of_stand_in ;;
window) check_start_of_window ;;
*) echo "$0: unknown mode $mode" >&2; exit 2 ;;
esac
printf 'C:\\ZSNES\r\n' >"$install_unix/dunekite.ini"
printf 'MZ a tool of the user\n' >"$install_unix/sv.exe"
uninstall_silently
if [ -d "$install_unix" ]; then
    expect_equal "left in the install folder" "dunekite.ini sv.exe " "$(listing "$install_unix")"
    expect_equal "the user's dunekite.ini" "$(printf 'C:\\ZSNES\r')" "$(cat "$install_unix/dunekite.ini")"
else
    fail "the uninstaller removed the folder with the user's files"
fi
[ ! -e "$shortcut_unix" ] || fail "the shortcut is still there"
if wine_reg query "$uninstall_key" >/dev/null; then
    fail "the uninstall key is still there"
fi
wait_for_wine

echo "== install and uninstall again, nothing of the user's in the folder"
rm -rf "$install_unix"
install_silently
check_installed_files
uninstall_silently
[ ! -e "$install_unix" ] || fail "the install folder is still there: $(listing "$install_unix")"
[ ! -e "$shortcut_unix" ] || fail "the shortcut is still there"
if ls "$home_unix/AppData/Local/Temp" 2>/dev/null | grep -q '^~nsu'; then
    fail "the uninstaller left its copy in the temporary folder"
fi

echo "== Open with: registered for this user, no type's default taken, removed exactly"
open_with_app='HKCU\Software\Classes\Applications\dunekite.exe'
open_with_progid='DuneKite.GameFile'
open_with_types='.smc .sfc .swc .fig .nes .gb .gbc .gba .zst .zs1 .zs2 .zs3 .zs4 .zs5 .zs6 .zs7 .zs8 .zs9'
classes='HKCU\Software\Classes'
# The data of one value (the key's default with /ve) as "reg query" shows it; empty when
# the key or value is not there.
reg_data() {
    local key=$1 value=$2
    if [ "$value" = /ve ]; then
        wine_reg query "$key" /ve |
            awk 'NF >= 2 && $1 == "(Default)" { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
    else
        wine_reg query "$key" /v "$value" |
            awk -v name="$value" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ ?/, ""); print }'
    fi
}
reg_has_key() {
    wine_reg query "$1" >/dev/null
}
reg_has_value() {
    wine_reg query "$1" /v "$2" >/dev/null
}
# A type the user's system already opens with another program, with an Open With list of
# its own: both stay as they are.
wine_reg add "$classes\.smc" /ve /d Other.Rom /f >/dev/null
wine_reg add "$classes\.smc\OpenWithProgids" /v Other.Rom /d '' /f >/dev/null
wait_for_wine
install_silently
expect_equal "Open with command" "\"$install_win\dunekite.exe\" \"%1\"" \
    "$(reg_data "$open_with_app\shell\open\command" /ve)"
expect_equal "ProgID command" "\"$install_win\dunekite.exe\" \"%1\"" \
    "$(reg_data "$classes\\$open_with_progid\shell\open\command" /ve)"
for type in $open_with_types; do
    reg_has_value "$open_with_app\SupportedTypes" "$type" || fail "SupportedTypes lacks $type"
    reg_has_value "$classes\\$type\OpenWithProgids" "$open_with_progid" ||
        fail "$type: no $open_with_progid in OpenWithProgids"
done
expect_equal ".smc still opens with" Other.Rom "$(reg_data "$classes\.smc" /ve)"
case $(reg_data "$classes\.sfc" /ve) in
"" | "(value not set)") ;;
*) fail ".sfc got a default program: $(reg_data "$classes\.sfc" /ve)" ;;
esac
uninstall_silently
reg_has_key "$open_with_app" && fail "the uninstaller left $open_with_app"
reg_has_key "$classes\\$open_with_progid" && fail "the uninstaller left $open_with_progid"
for type in $open_with_types; do
    [ "$type" = .smc ] && continue
    reg_has_key "$classes\\$type" && fail "the uninstaller left the key of $type"
done
expect_equal ".smc after uninstalling" Other.Rom "$(reg_data "$classes\.smc" /ve)"
reg_has_value "$classes\.smc\OpenWithProgids" Other.Rom ||
    fail "the uninstaller removed another program's Open With entry"
reg_has_value "$classes\.smc\OpenWithProgids" "$open_with_progid" &&
    fail "the uninstaller left $open_with_progid on .smc"
wait_for_wine

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installer: all checks passed"
