#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows with mingw-w64 from Debian's own qt6-base source,
# once per machine, into a cache outside the clone, and prints the prefix to use.
#   tools/windows-qt.sh            (prints the install prefix on its last line)
# The cache is $DUNEKITE_CACHE (default ~/.cache/dunekite); a tree counts as built only
# when its stamp exists, so a build cut short is thrown away and started again.
set -euo pipefail

qt_version=6.4.2
triple=x86_64-w64-mingw32
cache="${DUNEKITE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dunekite}"
jobs="${DUNEKITE_JOBS:-$(nproc)}"

# Only what DuneKite uses; the bundled libraries so that nothing but Windows' own DLLs
# is needed. Three settings work around gaps in 6.4.2 as Debian ships its source:
# wintab is removed from the tarball (tabletevent), and the Windows platform plugin
# does not link without Direct2D, while Direct2D 1.1 is not in mingw-w64's headers; and
# with OpenGL off, the dynamic OpenGL loader must be turned off too, or the Windows
# platform plugin does not compile.
features=(
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_dynamicgl=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF
    -DFEATURE_testlib=ON
)
flags_id=$(printf '%s\n' "${features[@]}" | sha256sum | cut -c1-12)
prefix="$cache/qt-$qt_version-$triple-posix-static-release-$flags_id"
stamp="$prefix/.dunekite-complete"

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# shellcheck source=tools/debian_sources.sh
. "$(dirname "$0")/debian_sources.sh"
install_with_sources g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools cmake ninja-build \
    dpkg-dev perl xz-utils

mkdir -p "$cache"
exec 9>"$cache/qt.lock"
flock 9
# Another run may have finished it while this one waited for the lock.
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi
rm -rf "$prefix"

# The work tree is kept when a build stops part way, so that the next run goes on where
# it stopped; it is removed once the prefix is whole.
work="$cache/qt-work-$qt_version-$flags_id"
mkdir -p "$work"
# apt's download user must be able to write there.
chmod 755 "$cache" "$work"
source_dir=$(find "$work" -maxdepth 1 -type d -name "qtbase-*-src-$qt_version" | head -n 1)
if [ -z "$source_dir" ]; then
    (
        cd "$work"
        apt-get source --download-only -qq qt6-base >&2
        tar -xf qt6-base_"$qt_version"*.orig.tar.* >&2
    )
    source_dir=$(find "$work" -maxdepth 1 -type d -name "qtbase-*-src-$qt_version" | head -n 1)
fi
[ -n "$source_dir" ] || { echo "$0: no qtbase $qt_version source in the package" >&2; exit 1; }

echo "Building Qt $qt_version for Windows into $prefix (about 20 minutes on two cores)" >&2
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER=$triple-gcc-posix -DCMAKE_CXX_COMPILER=$triple-g++-posix \
    -DCMAKE_RC_COMPILER=$triple-windres \
    -DCMAKE_AR=/usr/bin/$triple-gcc-ar-posix -DCMAKE_RANLIB=/usr/bin/$triple-gcc-ranlib-posix \
    -DCMAKE_FIND_ROOT_PATH=/usr/$triple \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    "${features[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
touch "$stamp"
rm -rf "$work"
echo "$prefix"
