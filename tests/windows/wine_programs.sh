# Where wine and wineserver are, for the test scripts that run them (sourced; plain sh).
# wine: DUNEKITE_WINE when it names a program, else Debian's 64-bit loader itself, else
# wine64 or wine on PATH. wineserver: the binary itself, since Debian's
# /usr/lib/wine/wineserver wrapper adds -p0. Each prints the path, or fails without one.

first_executable() {
    for candidate in "$@"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

wine_program() {
    first_executable "${DUNEKITE_WINE:-}" /usr/lib/wine/wine64 "$(command -v wine64 || true)" \
        "$(command -v wine || true)"
}

wineserver_program() {
    first_executable /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver \
        "$(command -v wineserver || true)"
}
