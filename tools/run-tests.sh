#!/usr/bin/env bash
# Builds the presets and runs every test: the host tests natively, the Windows tests under Wine
# (the ordinary ones of the clang build too).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
jobs=$(nproc)

cmake --preset host >/dev/null
cmake --build --preset host -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset windows-clang >/dev/null
cmake --build --preset windows-clang -j "$jobs"

ctest --preset host -j "$jobs"
# A short smoke run of every fuzzer; tools/run-fuzzers.sh alone runs them for longer.
tools/run-fuzzers.sh 5
# GoogleTest from an install prefix, and data files from a folder where there is no libclang.
tools/check-fallbacks.sh
# Tests that use the real mouse, keyboard or foreground run one at a time, with no other window
# of a test on the screen.
status=0
tools/with-display.sh ctest --preset windows -j "$jobs" --label-exclude desktop || status=1
tools/with-display.sh ctest --preset windows-clang -j "$jobs" --label-exclude desktop || status=1
tools/with-display.sh ctest --preset windows --label-regex desktop || status=1
exit $status
