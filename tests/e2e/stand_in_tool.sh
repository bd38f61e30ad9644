#!/bin/sh
# Stands in for sv.exe, bgmapper.exe and tmv.exe: the end-to-end tests copy it under each
# name. It records how it was started in .tools.log beside itself (a dot name, so the file
# list never shows it) and ends at once. The record is written in one go, so records of
# tools running side by side cannot interleave.
record="tool=${0##*/}
path=$0
cwd=$(pwd -P)
argc=$#"
for argument in "$@"; do
    record="$record
arg=$argument"
done
printf '%s\n--\n' "$record" >>"${0%/*}/.tools.log"
