#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60), starting from its committed seed corpus. Findings are written to the
# build tree as crash-*/leak-*/timeout-* files, and the script exits non-zero.
# DUNEKITE_WERROR=ON in the environment makes compiler warnings errors (tools/test.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${DUNEKITE_BUILD_ROOT:-$top/build}/fuzz"

bash "$top/tools/setup.sh" test
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDUNEKITE_CORE_ONLY=ON -DDUNEKITE_TESTS=ON -DDUNEKITE_FUZZ=ON -DDUNEKITE_FUZZ_SECONDS="$seconds" \
    -DDUNEKITE_WERROR="${DUNEKITE_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -L fuzz --output-on-failure --timeout $((seconds + 120))
