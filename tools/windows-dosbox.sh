#!/usr/bin/env bash
# Builds DOSBox 0.74-3 for 64-bit Windows with mingw-w64 from Debian's own dosbox and
# libsdl1.2 source packages, once per machine, into a cache outside the clone, and prints
# the path of dosbox.exe on its last line.
#   tools/windows-dosbox.sh
# The cache is $DUNEKITE_CACHE (default ~/.cache/dunekite), as for Qt for Windows; a tree
# counts as built only when its stamp exists, so a build cut short is thrown away and
# started again. The tests run this DOSBox under Wine as Windows users run theirs.
set -euo pipefail

dosbox_version=0.74-3
sdl_version=1.2.15
triple=x86_64-w64-mingw32
cache="${DUNEKITE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dunekite}"
jobs="${DUNEKITE_JOBS:-$(nproc)}"

# SDL is linked in statically and so are the compiler's run-time libraries, so that
# dosbox.exe needs nothing but Windows' own DLLs. OpenGL, SDL_net, SDL_sound, libpng and
# ALSA are left out: a DOS command-line tool needs none of them, and each would be one
# more Windows library to cross-build. Sound stays in SDL, because DOSBox refuses to start
# when SDL cannot initialise audio; without a sound device it runs silently.
sdl_options=(
    --disable-shared --enable-static --disable-video-opengl --disable-stdio-redirect
    --disable-nasm --disable-sdltest
)
dosbox_options=(--disable-opengl --disable-alsa-midi --disable-sdltest)
flags_id=$(printf '%s\n' "${sdl_options[@]}" "${dosbox_options[@]}" | sha256sum | cut -c1-12)
prefix="$cache/dosbox-$dosbox_version-$triple-sdl-$sdl_version-static-$flags_id"
stamp="$prefix/.dunekite-complete"
exe="$prefix/bin/dosbox.exe"

if [ -f "$stamp" ]; then
    echo "$exe"
    exit 0
fi

# shellcheck source=tools/debian_sources.sh
. "$(dirname "$0")/debian_sources.sh"
install_with_sources g++-mingw-w64-x86-64-posix dpkg-dev make

mkdir -p "$cache"
exec 9>"$cache/dosbox.lock"
flock 9
# Another run may have finished it while this one waited for the lock.
if [ -f "$stamp" ]; then
    echo "$exe"
    exit 0
fi
rm -rf "$prefix"

# Unlike Qt, the work tree is thrown away with a cut-short build: both builds together
# take a few minutes, and autoconf builds do not always go on cleanly where they stopped.
work="$cache/dosbox-work-$dosbox_version-$flags_id"
rm -rf "$work"
mkdir -p "$work"
# apt's download user must be able to write there.
chmod 755 "$cache" "$work"
log="$work/build.log"
fail() {
    echo "$0: $1 failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
}

# apt-get source unpacks each package with Debian's patches applied.
(cd "$work" && apt-get source -qq dosbox libsdl1.2) >>"$log" 2>&1 || fail "apt-get source"
dosbox_src="$work/dosbox-$dosbox_version"
sdl_src=$(find "$work" -maxdepth 1 -type d -name "libsdl1.2-$sdl_version*" | head -n 1)
[ -d "$dosbox_src" ] || fail "dosbox $dosbox_version source"
[ -n "$sdl_src" ] || fail "libsdl1.2 $sdl_version source"
# Debian's spelling patch touches acinclude.m4 (a message of the SDL check), which makes
# make want automake 1.15 to regenerate aclocal.m4. The shipped configure is kept instead:
# the changed message is all that regenerating would bring.
touch -r "$dosbox_src/configure.ac" "$dosbox_src/acinclude.m4"
# 0.74-3 passes the MIDI event handle through a DWORD, which a 64-bit build refuses: the
# parameter is a DWORD_PTR, as later DOSBox releases write it.
sed -i 's/(DWORD)m_event/(DWORD_PTR)m_event/' "$dosbox_src/src/gui/midi_win32.h"

echo "Building DOSBox $dosbox_version for Windows into $prefix (a few minutes)" >&2
tools=(
    "CC=$triple-gcc-posix" "CXX=$triple-g++-posix" "AR=$triple-gcc-ar-posix"
    "RANLIB=$triple-gcc-ranlib-posix" "WINDRES=$triple-windres"
)
sdl_prefix="$work/sdl"
(
    cd "$sdl_src" &&
        ./configure --host=$triple --prefix="$sdl_prefix" "${sdl_options[@]}" "${tools[@]}" &&
        make -j "$jobs" && make install
) >>"$log" 2>&1 || fail "SDL's build"

# DOSBox's configure links with `sdl-config --libs`, which for a static SDL leaves out
# the Windows libraries SDL itself needs; this stand-in answers with the static list.
cat >"$work/sdl-config" <<EOF
#!/bin/sh
case "\$1" in
--libs) exec "$sdl_prefix/bin/sdl-config" --static-libs ;;
*) exec "$sdl_prefix/bin/sdl-config" "\$@" ;;
esac
EOF
chmod +x "$work/sdl-config"

(
    cd "$dosbox_src" &&
        ./configure --host=$triple --prefix="$prefix" "${dosbox_options[@]}" "${tools[@]}" \
            SDL_CONFIG="$work/sdl-config" LDFLAGS="-static -static-libgcc -static-libstdc++" \
            CXXFLAGS="-O2" &&
        make -j "$jobs" && make install-strip
) >>"$log" 2>&1 || fail "DOSBox's build"

[ -f "$exe" ] || fail "finding dosbox.exe"
touch "$stamp"
rm -rf "$work"
echo "$exe"
