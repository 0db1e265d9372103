#!/usr/bin/env bash
# The check runs again when its inputs change, never passes on a stale result, and keeps a
# failure until the cause is gone.
#   check-catalogue-test.sh CHECKER COMPILER
set -euo pipefail
checker=$1
compiler=$2
script="$(cd "$(dirname "$0")/.." && pwd)/check-catalogue.sh"
shared=$(mktemp -d)
trap 'rm -rf "$shared"' EXIT
mkdir -p "$shared/data"
printf 'const|MAX_PATH|minwindef.h\ntype|POINT|windef.h|x,y\n' >"$shared/data/catalogue_origins.txt"
printf 'POINT|x.l,y.l\r\n' >"$shared/data/Types.txt"

fail() {
  echo "check-catalogue-test: $*" >&2
  exit 1
}

# Runs the check; $1 the exit status it must end with, $2 a line its output must hold.
expect() {
  local status=0
  "$script" "$shared" "$checker" "$compiler" >"$shared/output" 2>&1 || status=$?
  [ "$status" -eq "$1" ] || { cat "$shared/output" >&2; fail "ended with $status instead of $1"; }
  grep -qxF -- "$2" "$shared/output" || { cat "$shared/output" >&2; fail "no line \"$2\""; }
}

unchanged="catalogue check: nothing changed since the last run; its report ($shared/check/report.txt):"
printf 'MAX_PATH|260\r\n' >"$shared/data/Constants.txt"
expect 0 "differences: 0"
expect 0 "$unchanged"
# The same size and an older time: only the content tells the change.
printf 'MAX_PATH|261\r\n' >"$shared/data/Constants.txt"
touch -d '2001-01-01' "$shared/data/Constants.txt"
expect 1 "MAX_PATH|minwindef.h|catalogue: 261|compiler: &H104 (260)"
expect 1 "$unchanged"
printf 'MAX_PATH|260\r\n' >"$shared/data/Constants.txt"
expect 0 "differences: 0"
echo "check-catalogue-test: runs again on a changed data file, keeps its result otherwise"
