# shellcheck shell=bash
# Sourced by the scripts that build from Debian's own sources (windows-qt.sh,
# windows-dosbox.sh): the packages they build with, and Debian's source archive.
#
# install_with_sources PACKAGE...: installs those of the packages that are missing, with
# the source archive in a sources file of our own, so that the machine's other apt files
# are left as they are.
install_with_sources() {
    local sudo="" package need=() fresh_list=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            need+=("$package")
    done
    local src_list=/etc/apt/sources.list.d/dunekite-qt-source.sources
    if [ ! -f "$src_list" ]; then
        $sudo tee "$src_list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        fresh_list=1
    fi
    if [ ${#need[@]} -gt 0 ] || [ -n "$fresh_list" ]; then
        $sudo apt-get update -qq
    fi
    if [ ${#need[@]} -gt 0 ]; then
        echo "Installing: ${need[*]}" >&2
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${need[@]}" >/dev/null
    fi
}
