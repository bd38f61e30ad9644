#!/usr/bin/env bash
# Installs what building, running or testing DuneKite needs on Debian 12, and nothing
# that is already there. Usage: tools/setup.sh run|test
set -euo pipefail

# libxcursor1: Qt loads it at run time for the desktop's pointer theme, with no dependency
# of its own; the package depends on it too, and its test checks that it is installed.
# g++-mingw-w64-x86-64-posix makes dunekite-wine-start.exe, and wine runs it: without both
# DuneKite starts no tool that is a Windows program. dosbox starts the tools that are DOS
# programs, and nasm assembles the demo's DOS stand-in.
run_packages=(
    g++ cmake ninja-build qt6-base-dev libgl-dev libfontconfig-dev libxcursor1
    fonts-dejavu-core xvfb xauth x11-utils xdotool imagemagick
    g++-mingw-w64-x86-64-posix wine dosbox nasm
)
test_packages=(
    "${run_packages[@]}"
    googletest libgtest-dev
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file lintian
    # The desktop file launched with a file (gio launch), the save states' file type, and
    # the types file managers see (xdg-mime).
    libglib2.0-bin shared-mime-info xdg-utils
    python3 libxfixes3 dbus-daemon at-spi2-core python3-pyatspi
    wine64 nsis zip unzip icoutils
    # The DOS programs of the DOSBox tests are assembled with nasm.
    nasm
    # The slow and hung file system of the tests (tests/slowfs) and its unmounting.
    libfuse3-dev fuse3 libx11-dev
)

case "${1:-}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
