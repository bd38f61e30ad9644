#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the built package and fails on any error or
# warning, pedantic notes included in what it shows. Information tags are shown and pass,
# except the hardening ones: the program is built with Debian's hardening flags, and a note
# that one is missing (hardening-no-bindnow, -no-relro, -no-pie) fails the check. Not
# hardening-no-fortify-functions: with -D_FORTIFY_SOURCE=2 the compiler fortifies only
# calls whose buffer size it knows, and ours (memcpy, read, ... on std::string and vector
# buffers) have none it knows, so lintian finds no fortified call and says so.
# A tag DuneKite cannot mend goes in an override shipped with the package, each with its
# reason above it; there are none now.
#
#   lintian_deb.sh <package dir> <version>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
deb="$1/dunekite_${2}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || fail "no package $deb"
command -v lintian >/dev/null || fail "lintian is not installed"

status=0
report=$(lintian --display-info --pedantic --show-overrides --tag-display-limit 0 \
    --fail-on error,warning "$deb" 2>&1) || status=$?
echo "${report:-lintian: no tags}"
# Whatever --fail-on makes of it, a line of an error or a warning fails the check.
if ((status != 0)) || grep -qE '^[EW]: ' <<<"$report"; then
    fail "lintian found errors or warnings in $(basename "$deb") (status $status)"
fi
if grep -E '^[A-Z]: [^ ]+: hardening-' <<<"$report" | grep -qv 'hardening-no-fortify-functions'; then
    fail "lintian found the program built without some of Debian's hardening flags"
fi
echo "lintian passed $(basename "$deb")"
