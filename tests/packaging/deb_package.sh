#!/usr/bin/env bash
# Checks the Debian package as a fresh Debian 12 machine would meet it: its control fields,
# that each dependency is a package installed here in a version that satisfies it, the
# files it holds (with the desktop's validators), and that the packaged program, unpacked
# into a scratch root, opens its window on an X server and starts a tool found on PATH.
# Then it proves that the Depends alone make the program run on a minimal system: every
# file the running program has mapped (its libraries, the X11 platform plugin Qt loaded,
# the fonts it drew with) belongs to a package that apt would install with the .deb,
# without recommended packages, on a system that has nothing yet.
#
#   deb_package.sh <package dir> <build dir> <version> <stand-in program>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../../demo/x_session.sh
source "$here/../../demo/x_session.sh"
deb_dir=$(realpath -e -- "$1")
build=$(realpath -e -- "$2")
version=$3
stand_in=$(realpath -e -- "$4")

scratch=$(mktemp -d)
trap 'x_stop_all; rm -rf -- "$scratch"' EXIT

deb="$deb_dir/dunekite_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no package $deb: $(ls "$deb_dir")"

field() {
    dpkg-deb --field "$deb" "$1"
}
expect_equal "Package" dunekite "$(field Package)"
expect_equal "Version" "$version" "$(field Version)"
expect_equal "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
expect_equal "Section" graphics "$(field Section)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
[[ -n $(field Description | sed -n 2p) ]] || fail "the Description has no long part"

# The tools are Windows or DOS programs: without wine or dosbox DuneKite starts none of them.
expect_equal "Recommends" "qt6-wayland, wine, dosbox" "$(field Recommends)"
expect_equal "Suggests" "" "$(field Suggests)"

depends=$(field Depends)
for runtime in libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $runtime ("* ]] || fail "Depends lacks a versioned $runtime: $depends"
done
[[ ", $depends," == *", libxcursor1,"* ]] || fail "Depends lacks libxcursor1: $depends"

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
grep -qE '^-rw-r--r-- root/root .* \./usr/lib/dunekite/dunekite-wine-start\.exe$' <<<"$contents" ||
    fail "the Wine helper in the package: $(grep -F wine-start <<<"$contents" || echo none)"
# The system's own triggers (shared-mime-info, desktop-file-utils) take in the file type
# and the menu entry: the package brings no maintainer script of its own.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||; /^$/d' | LC_ALL=C sort | tr '\n' ' ')
expect_equal "control files" "control md5sums " "$control_files"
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
dunekite_pid=$!
x_track $dunekite_pid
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
x_click "$window" 59 224
x_wait_for "the background mapper's start" grep -qs '^end$' "$log"
expect_equal "recorded start" "$(printf '%s\n' 'program bgmapper.exe' "directory $work" \
    "argument $work/GAME.SMC" end)" "$(cat "$log")"

# The files the program has mapped now that it has drawn its window and started a tool.
# Its own files come from the package; fontconfig's caches are written on the machine by
# fontconfig's trigger and belong to no package; /memfd: is memory shared with the server.
mapped=$(awk '$6 ~ /^\// { print $6 }' "/proc/$dunekite_pid/maps" | LC_ALL=C sort -u |
    grep -vE "^($root/|/var/cache/fontconfig/|/memfd:)" || true)
grep -q '/qt6/plugins/platforms/libqxcb\.so$' <<<"$mapped" ||
    fail "the program did not load Qt's X11 platform plugin: $mapped"
grep -qE '^/usr/share/fonts/.*\.(ttf|otf|pfb|ttc)$' <<<"$mapped" ||
    fail "the program drew with no font file: $mapped"

# The owner of each file as dpkg knows it. With /lib merged into /usr/lib a library may be
# listed under either name, so both are asked.
declare -A owner=()
mapfile -t paths <<<"$mapped"
paths+=("${paths[@]/#\/usr\/lib\//\/lib\/}")
while IFS= read -r line; do
    [[ $line == *': /'* && $line != 'diversion by '* ]] || continue
    packages=${line%%: /*}
    file=/${line#*: /}
    owner[/usr${file#/usr}]=${packages%%,*}
done < <(dpkg-query --search "${paths[@]}" 2>/dev/null || true)

# What apt installs for the package, without recommended packages, starting from nothing:
# an empty package status stands for a machine on which nothing is installed yet.
: >"$scratch/empty-status"
apt-get --simulate --quiet --no-install-recommends -o Dir::State::status="$scratch/empty-status" \
    -o Debug::NoLocking=1 install "$deb" >"$scratch/closure.log" 2>&1 ||
    fail "apt cannot install the package from nothing: $(tail -n 5 "$scratch/closure.log")"
declare -A closure=()
while read -r _ name _; do
    closure[${name%%:*}]=1
done < <(grep '^Inst ' "$scratch/closure.log")
[[ -n ${closure[dunekite]:-} ]] || fail "apt's plan does not install dunekite: $(cat "$scratch/closure.log")"

# Every Debian system has the essential and required packages (debootstrap's minbase is
# exactly those), so a file of theirs, such as libc-bin's C.UTF-8 locale, needs no Depends.
on_every_system() {
    [[ $(dpkg-query --show --showformat='${Essential} ${Priority}' "$1" 2>/dev/null) =~ ^(yes\ |.*\ required$) ]]
}
outside=()
while IFS= read -r file; do
    package=${owner[/usr${file#/usr}]:-}
    package=${package%%:*}
    [[ -n $package ]] || { outside+=("$file (no package)"); continue; }
    [[ -n ${closure[$package]:-} ]] || on_every_system "$package" || outside+=("$file ($package)")
done <<<"$mapped"
((${#outside[@]} == 0)) ||
    fail "files the program loaded that the Depends do not bring in: ${outside[*]}"
echo "loaded $(wc -l <<<"$mapped") files from packages in the Depends closure" \
    "(${#closure[@]} packages from nothing)"
echo "package checked: $(basename "$deb"), Depends: $depends"
