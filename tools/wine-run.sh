#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own, made on first use.
#   wine-run.sh [--prefix DIR] program.exe [arguments...]
set -euo pipefail

prefix="${VIEWER_WINEPREFIX:-$(pwd)/wineprefix}"
if [ "${1:-}" = "--prefix" ]; then
  prefix="$2"
  shift 2
fi

export WINEPREFIX="$prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$(dirname "$prefix")"
# Parallel tests share one prefix: the first one makes it, the others wait.
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
# Without a window manager: Wine draws the window frames itself (captions show), and windows are
# not left to a manager, so hiding one does not wait for an answer that never comes.
settings_mark="$prefix/.viewer-x11-settings"
if [ ! -f "$settings_mark" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  touch "$settings_mark"
fi
# Wine's own raster and TrueType fonts (Courier, MS Sans Serif, the system fonts) are installed
# beside Wine but not seen by a prefix; in its Fonts folder they answer requests for those faces
# as on Windows, instead of a proportional fallback with other metrics.
wine_fonts=/usr/share/wine/fonts
fonts_mark="$prefix/.viewer-wine-fonts"
if [ ! -f "$fonts_mark" ] && [ -d "$wine_fonts" ]; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp -f "$wine_fonts"/*.fon "$wine_fonts"/*.ttf "$prefix/drive_c/windows/Fonts/"
  touch "$fonts_mark"
fi
flock -u 9
exec 9>&-

exec wine "$@"
