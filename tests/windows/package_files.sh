#!/usr/bin/env bash
# What tools/windows-package.sh leaves in its output folder, and the zip's exact content:
#   package_files.sh OUT VERSION
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 OUT VERSION" >&2
    exit 2
fi
out=$1
version=$2
top="$(cd "$(dirname "$0")/../.." && pwd)"
zip="$out/dunekite-$version-windows-x64.zip"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() {
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

expect_equal "output folder" \
    "dunekite-$version-setup.exe dunekite-$version-windows-x64.zip dunekite.exe " \
    "$(cd "$out" && LC_ALL=C ls -A | tr '\n' ' ')"
expect_equal "zip content" "DuneKite/ DuneKite/LICENSE.txt DuneKite/README.txt DuneKite/dunekite.exe " \
    "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
folder="$unpacked/DuneKite"

cmp -s "$folder/dunekite.exe" "$out/dunekite.exe" || fail "the zip's dunekite.exe differs"
# Notepad's line ends: every line ends in CR LF.
for text in README.txt LICENSE.txt; do
    lines=$(wc -l <"$folder/$text")
    crlf_lines=$(grep -c $'\r$' "$folder/$text" || true)
    expect_equal "$text lines ending in CR LF" "$lines" "$crlf_lines"
done
sed 's/\r$//' "$folder/LICENSE.txt" | cmp -s - "$top/LICENSE" ||
    fail "LICENSE.txt is not the licence text"
for named in sv.exe bgmapper.exe tmv.exe dunekite.ini "DuneKite $version "; do
    grep -qF "$named" "$folder/README.txt" || fail "README.txt does not name $named"
done
! grep -q '@VERSION@' "$folder/README.txt" || fail "README.txt holds @VERSION@"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package files: all checks passed"
