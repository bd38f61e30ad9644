#!/usr/bin/env bash
# Lays out a demo folder for DuneKite: the stand-in copied as sv.exe, bgmapper.exe and
# tmv.exe, a few made-up ROM-like files, a saves folder with made-up ZSNES save states, and
# a dunekite.ini naming that saves folder. An existing folder is refreshed, not emptied.
#
#   demo/make_folder.sh <stand-in program> <folder>
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <stand-in program> <folder>" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
stand_in=$(realpath -e -- "$1")
folder=$(realpath -m -- "$2")
# dunekite.ini holds the path in double quotes, so that commas in it are kept; a quote in it
# could not be written.
if [[ $folder == *'"'* ]]; then
    echo "$0: the folder's path may not contain a double quote: $folder" >&2
    exit 1
fi

mkdir -p -- "$folder"
cp -R -- "$here/files/." "$folder/"
for tool in sv.exe bgmapper.exe tmv.exe; do
    cp -- "$stand_in" "$folder/$tool"
    chmod 755 -- "$folder/$tool"
done
printf '"%s"\n' "$folder/saves" >"$folder/dunekite.ini"
