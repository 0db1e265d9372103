#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures: the data-file loader and renderer
# natively (optimised, no sanitizers), the list box, start-up, category switch and copylist
# benchmarks under Wine; then the list box benchmark once more in a prefix with Wine's visual theme
# switched off, which shows what the themed scroll bars cost.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/setup.sh
cmake -S . -B build/benchmark-host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/benchmark-host -j "$(nproc)" --target catalogue_benchmark >/dev/null
build/benchmark-host/catalogue/benchmarks/catalogue_benchmark

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target vlistbox_benchmark start_up_benchmark category_switch_benchmark \
  copylist_benchmark >/dev/null
run_windows() {
  "$root/tools/wine-run.sh" --prefix "$root/build/windows/wineprefix" "$@"
}
export -f run_windows
export root
tools/with-display.sh bash -c '
  run_windows "$root/build/windows/controls/vlistbox/benchmarks/vlistbox_benchmark.exe"
  run_windows "$root/build/windows/tests/app/start_up_benchmark.exe"
  run_windows "$root/build/windows/tests/app/category_switch_benchmark.exe"
  run_windows "$root/build/windows/copylist/benchmarks/copylist_benchmark.exe"
  unthemed="$root/build/windows/wineprefix-unthemed"
  if [ ! -f "$unthemed/.viewer-unthemed" ]; then
    "$root/tools/wine-run.sh" --prefix "$unthemed" reg add \
      "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager" /v ThemeActive /d 0 /f >/dev/null
    WINEPREFIX="$unthemed" wineserver -w
    touch "$unthemed/.viewer-unthemed"
  fi
  echo
  echo "The list box benchmark again, in a prefix without the visual theme:"
  "$root/tools/wine-run.sh" --prefix "$unthemed" "$root/build/windows/controls/vlistbox/benchmarks/vlistbox_benchmark.exe"
'
