#!/usr/bin/env bash
# Builds the viewer and starts it from its application folder under Wine. Without a display it
# starts a virtual one, lets the program come up, saves a screenshot and ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target application

app="$root/build/windows/app"
prefix="$root/build/windows/wineprefix-run"
screenshot="$root/build/screenshot.png"
cd "$app"

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/tools/wine-run.sh" --prefix "$prefix" "$app/KivDAZIvudaz.exe"
fi

show_and_capture() {
  "$root/tools/wine-run.sh" --prefix "$prefix" "$app/KivDAZIvudaz.exe" &
  local viewer=$!
  for _ in $(seq 60); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Kiv DAZ Ivudaz'; then break; fi
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.5
  done
  sleep 2
  import -window root "$screenshot"
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
  echo "No display: the viewer ran on a virtual one; screenshot saved to $screenshot"
}
export -f show_and_capture
export root app prefix screenshot
"$root/tools/with-display.sh" bash -c show_and_capture
