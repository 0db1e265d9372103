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
flock -u 9
exec 9>&-

exec wine "$@"
