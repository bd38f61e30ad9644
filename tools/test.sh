#!/usr/bin/env bash
# Sets up and runs every test: the Windows host layer cross-built and run under Wine, the
# native build (with its Wine tests, on the Windows programs its own mingw-w64 part makes),
# the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets for a few seconds each. Exits non-zero on any failure.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
builds="${DUNEKITE_BUILD_ROOT:-$top/build}"
jobs="$(nproc)"
# Every build made here treats the compiler's warnings as errors, the Windows builds and the
# fuzz build too (tools/windows-configure.sh and tools/fuzz.sh read this).
export DUNEKITE_WERROR=ON

bash "$top/tools/setup.sh" test

status=0
suite() {
    local name="$1"; shift
    echo "== $name"
    if ! "$@"; then
        echo "== $name: FAILED"
        status=1
    fi
}

native() {
    cmake -S "$top" -B "$builds/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDUNEKITE_TESTS=ON -DDUNEKITE_WERROR=ON >/dev/null
    cmake --build "$builds/test" -j "$jobs"
    ctest --test-dir "$builds/test" -j "$jobs" --output-on-failure --timeout 300
}

sanitized() {
    cmake -S "$top" -B "$builds/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DDUNEKITE_SANITIZE=ON -DDUNEKITE_TESTS=ON -DDUNEKITE_WERROR=ON >/dev/null
    cmake --build "$builds/sanitize" -j "$jobs"
    ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$builds/sanitize" -j "$jobs" --output-on-failure --timeout 600 \
        -LE no-sanitize
}

fuzz() {
    DUNEKITE_BUILD_ROOT="$builds" bash "$top/tools/fuzz.sh" 5
}

windows() {
    bash "$top/tools/windows-tests.sh" "$builds/windows"
}

suite "Windows host under Wine" windows
suite "native tests" native
suite "sanitizer tests" sanitized
suite "fuzz targets, briefly" fuzz
exit $status
