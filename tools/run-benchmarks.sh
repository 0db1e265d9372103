#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures: the data-file loader and renderer
# natively (optimised, no sanitizers), the list box, start-up and copylist benchmarks under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/setup.sh
cmake -S . -B build/benchmark-host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/benchmark-host -j "$(nproc)" --target catalogue_benchmark >/dev/null
build/benchmark-host/catalogue/benchmarks/catalogue_benchmark

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target vlistbox_benchmark start_up_benchmark copylist_benchmark >/dev/null
run_windows() {
  "$root/tools/wine-run.sh" --prefix "$root/build/windows/wineprefix" "$@"
}
export -f run_windows
export root
tools/with-display.sh bash -c '
  run_windows "$root/build/windows/controls/vlistbox/benchmarks/vlistbox_benchmark.exe"
  run_windows "$root/build/windows/tests/app/start_up_benchmark.exe"
  run_windows "$root/build/windows/copylist/benchmarks/copylist_benchmark.exe"
'
