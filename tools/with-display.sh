#!/usr/bin/env bash
# Runs a command with an X display: the one set in DISPLAY, or a virtual one started here
# and stopped afterwards.
set -euo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

# Xvfb picks a free display number itself and writes it once it accepts connections, so two
# runs started at the same moment never share one display.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT
until [ -s "$number_file" ] && grep -q $'\n' "$number_file"; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-display.sh: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
"$@"
