#!/usr/bin/env bash
# The Windows program file's resources: the icon in every size of assets/icon.ico, the
# version details Explorer shows, and the manifest.
#   resources.sh PROGRAM.exe VERSION
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM.exe VERSION" >&2
    exit 2
fi
program=$1
version=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

wrestool -x --type=14 -o "$scratch/icon.ico" "$program" 2>/dev/null || true
if [ -s "$scratch/icon.ico" ]; then
    sizes=$(icotool -l "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n |
        tr '\n' ' ')
    [ "$sizes" = "16 24 32 48 256 " ] || fail "icon sizes: expected [16 24 32 48 256 ], got [$sizes]"
else
    fail "no icon in $program"
fi

wrestool -x --raw --type=16 "$program" >"$scratch/version.res" 2>/dev/null || true
if [ -s "$scratch/version.res" ]; then
    strings -el "$scratch/version.res" >"$scratch/version.txt"
    # Each value follows its name.
    value_of() {
        awk -v name="$1" 'found { print; exit } $0 == name { found = 1 }' "$scratch/version.txt"
    }
    for pair in "CompanyName=DuneKite" "ProductName=DuneKite" "FileVersion=$version" \
        "ProductVersion=$version" "OriginalFilename=dunekite.exe"; do
        name=${pair%%=*}
        expected=${pair#*=}
        actual=$(value_of "$name")
        [ "$actual" = "$expected" ] || fail "$name: expected [$expected], got [$actual]"
    done
    value_of LegalCopyright | grep -q "GPL-3.0-or-later" || fail "LegalCopyright names no licence"
    [ -n "$(value_of FileDescription)" ] || fail "no FileDescription"
    # The numbers Explorer shows as file and product version, after the fixed part's
    # signature FEEF04BD and its structure version: MAJOR.MINOR, PATCH.0, twice.
    IFS=. read -r major minor patch <<<"$version"
    word() { printf '%02x %02x %02x %02x' $(($2 & 255)) $(($2 >> 8)) $(($1 & 255)) $(($1 >> 8)); }
    numbers="$(word "$major" "$minor") $(word "$patch" 0)"
    expected_fixed="bd 04 ef fe 00 00 01 00 $numbers $numbers"
    od -An -tx1 -v "$scratch/version.res" | tr -s ' \n' ' ' | grep -q "$expected_fixed" ||
        fail "the fixed version numbers are not $version.0"
else
    fail "no version resource in $program"
fi

# The manifest: paths past MAX_PATH, and no administrator rights asked for.
wrestool -x --raw --type=24 "$program" >"$scratch/manifest.xml" 2>/dev/null || true
if [ -s "$scratch/manifest.xml" ]; then
    grep -q '<ws2:longPathAware>true</ws2:longPathAware>' "$scratch/manifest.xml" ||
        fail "the manifest does not say longPathAware"
    grep -q 'level="asInvoker"' "$scratch/manifest.xml" || fail "the manifest asks for another level"
else
    fail "no manifest in $program"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "resources: all checks passed"
