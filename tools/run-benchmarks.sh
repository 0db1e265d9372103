#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures: the data-file loader and renderer
# natively (optimised, no sanitizers), the list box, start-up, category switch and copylist
# benchmarks under Wine; then the list box benchmark once more in a prefix with Wine's visual theme
# switched off, which shows what the themed scroll bars cost.
#   run-benchmarks.sh [--data DIR]... [--data-only]
# The load, start-up and category switch benchmarks measure the data files of DIR (default: the
# windows preset's application folder, the files as they ship); with several folders each of the
# three runs once for every folder in turn, so older and newer data files are measured side by
# side. --data-only runs only those three.
set -euo pipefail
usage="usage: $0 [--data DIR]... [--data-only]"
data_folders=()
data_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --data)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      # Relative to where the script was called from; the folder may be one that the build makes.
      case "$2" in
        /*) data_folders+=("$2") ;;
        *) data_folders+=("$(pwd)/$2") ;;
      esac
      shift 2
      ;;
    --data-only)
      data_only=true
      shift
      ;;
    *)
      echo "$usage" >&2
      exit 2
      ;;
  esac
done
cd "$(dirname "$0")/.."
root=$(pwd)
if [ ${#data_folders[@]} -eq 0 ]; then
  data_folders=("$root/build/windows/app")
fi

tools/setup.sh
cmake -S . -B build/benchmark-host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/benchmark-host -j "$(nproc)" --target catalogue_benchmark >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target vlistbox_benchmark start_up_benchmark category_switch_benchmark \
  copylist_benchmark >/dev/null

for data in "${data_folders[@]}"; do
  build/benchmark-host/catalogue/benchmarks/catalogue_benchmark --data "$data"
done

run_windows() {
  "$root/tools/wine-run.sh" --prefix "$root/build/windows/wineprefix" "$@"
}
export -f run_windows
export root data_only
tools/with-display.sh bash -c '
  $data_only || run_windows "$root/build/windows/controls/vlistbox/benchmarks/vlistbox_benchmark.exe"
  for data in "$@"; do
    run_windows "$root/build/windows/tests/app/start_up_benchmark.exe" --data "$data"
  done
  for data in "$@"; do
    run_windows "$root/build/windows/tests/app/category_switch_benchmark.exe" --data "$data"
  done
  $data_only && exit 0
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
' benchmarks "${data_folders[@]}"
