#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it as a fresh Debian 12 machine would
# meet it: its control fields, that each dependency is a package installed here in a
# version that satisfies it, the files it holds (with the desktop's validators), and that
# the packaged program, unpacked into a scratch root, opens its window on an X server and
# starts a tool found on PATH.
#
#   deb_package.sh <build dir> <version> <stand-in program>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../../demo/x_session.sh
source "$here/../../demo/x_session.sh"
build=$(realpath -e -- "$1")
version=$2
stand_in=$(realpath -e -- "$3")

scratch=$(mktemp -d)
trap 'x_stop_all; rm -rf -- "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
deb="$scratch/out/dunekite_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no package $deb: $(ls "$scratch/out")"

field() {
    dpkg-deb --field "$deb" "$1"
}
expect_equal "Package" dunekite "$(field Package)"
expect_equal "Version" "$version" "$(field Version)"
expect_equal "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
expect_equal "Section" graphics "$(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description | sed -n 2p) ]] || fail "the Description has no long part"

depends=$(field Depends)
for runtime in libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $runtime ("* ]] || fail "Depends lacks a versioned $runtime: $depends"
done

# True when the alternative "name" or "name (op version)" is installed here and satisfies it.
satisfied() {
    local name=${1%% *} relation=''
    [[ $1 == *'('* ]] && relation=${1#*(} && relation=${relation%)}
    name=${name%:any}
    local state
    state=$(dpkg-query --show --showformat='${db:Status-Abbrev}|${Version}' "$name" 2>/dev/null) ||
        return 1
    [[ ${state%%|*} == 'ii ' ]] || return 1
    [[ -z $relation ]] || dpkg --compare-versions "${state#*|}" "${relation%% *}" "${relation#* }"
}
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
    clause=$(sed 's/^ *//; s/ *$//' <<<"$clause")
    IFS='|' read -ra alternatives <<<"$clause"
    met=''
    for alternative in "${alternatives[@]}"; do
        satisfied "$(sed 's/^ *//; s/ *$//' <<<"$alternative")" && met=yes && break
    done
    [[ -n $met ]] || fail "dependency not installed here: $clause"
done

# A packaged program is owned by root and executable by all.
contents=$(dpkg-deb --contents "$deb")
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/dunekite$' <<<"$contents" ||
    fail "bin/dunekite in the package: $(grep bin/dunekite <<<"$contents")"
root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
check_installed_tree "$root/usr" "$version" "$build"

# The packaged program in a folder of the user's, the tools on PATH as for an installed
# DuneKite, each start recorded by the stand-ins.
work="$scratch/roms"
tools="$scratch/tools"
mkdir -p "$work" "$tools"
printf 'made up\n' >"$work/GAME.SMC"
printf '"%s"\n' "$work" >"$work/dunekite.ini"
for tool in sv.exe bgmapper.exe tmv.exe; do
    cp -- "$stand_in" "$tools/$tool"
done
log="$scratch/starts.log"
x_start_server "$scratch" 800x600
(cd "$work" && PATH="$tools:$PATH" DUNEKITE_STAND_IN_LOG="$log" QT_QPA_PLATFORM=xcb \
    exec "$root/usr/bin/dunekite") >"$scratch/dunekite.log" 2>&1 &
x_track $!
window=''
found_window() {
    window=$(x_window_named 'DuneKite  - Larkspan Edition')
    [[ -n $window ]]
}
x_wait_for "the packaged DuneKite's window" found_window

# A desktop on X11 ties the window to its launcher through the window class.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
expect_equal "window class" "$(desktop_value "$root/usr/share/applications/$app_id.desktop" \
    StartupWMClass)" "$wm_class"

x_click "$window" 60 14
xdotool type --delay 40 GAME
sleep 0.5
x_click "$window" 59 224
x_wait_for "the background mapper's start" grep -qs '^end$' "$log"
expect_equal "recorded start" "$(printf '%s\n' 'program bgmapper.exe' "directory $work" \
    "argument $work/GAME.SMC" end)" "$(cat "$log")"
echo "package checked: $(basename "$deb"), Depends: $depends"
