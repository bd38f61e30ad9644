#!/usr/bin/env bash
# Installs DuneKite as a distribution would (prefix /usr, into a scratch DESTDIR) and checks
# the tree with the desktop's own validators.
#
#   install_tree.sh <build dir> <version>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=checks.sh
source "$here/checks.sh"
build=$(realpath -e -- "$1")
version=$2

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr --component dunekite \
    >"$scratch/install.log" || fail "install failed: $(cat "$scratch/install.log")"
check_installed_tree "$scratch/root/usr" "$version" "$build"
echo "installed tree checked"
