#!/usr/bin/env bash
# Lays out a demo folder for DuneKite: the stand-in copied as sv.exe, bgmapper.exe and
# tmv.exe, a few made-up ROM-like files, a saves folder with made-up ZSNES save states, and
# a dunekite.ini naming that saves folder. Given the DOS stand-in too, it lays out the same
# in the folder's "dos" folder with the DOS stand-in as the tools, which DuneKite starts in
# DOSBox, and WAITKEY.TXT beside them, so that each waits for a key in DOSBox's window
# before it ends. An existing folder is refreshed, not emptied.
#
#   demo/make_folder.sh <stand-in program> <folder> [<DOS stand-in>]
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 <stand-in program> <folder> [<DOS stand-in>]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
stand_in=$(realpath -e -- "$1")
folder=$(realpath -m -- "$2")
dos_stand_in=''
[[ $# -lt 3 ]] || dos_stand_in=$(realpath -e -- "$3")
# dunekite.ini holds the path in double quotes, so that commas in it are kept; a quote in it
# could not be written.
if [[ $folder == *'"'* ]]; then
    echo "$0: the folder's path may not contain a double quote: $folder" >&2
    exit 1
fi

# The files, the tools and a dunekite.ini naming the saves folder there.
lay_out() {
    local where=$1 tool_file=$2 mode=$3 tool
    mkdir -p -- "$where"
    cp -R -- "$here/files/." "$where/"
    for tool in sv.exe bgmapper.exe tmv.exe; do
        cp -- "$tool_file" "$where/$tool"
        chmod "$mode" -- "$where/$tool"
    done
    printf '"%s"\n' "$where/saves" >"$where/dunekite.ini"
}

lay_out "$folder" "$stand_in" 755
if [[ -n $dos_stand_in ]]; then
    # DOS programs unpacked from an archive are seldom executable, and need not be.
    lay_out "$folder/dos" "$dos_stand_in" 644
    printf 'The DOS stand-ins beside this file wait for a key before they end.\r\n' \
        >"$folder/dos/WAITKEY.TXT"
fi
