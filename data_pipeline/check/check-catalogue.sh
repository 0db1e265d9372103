#!/usr/bin/env bash
# Holds the data files that every preset of this checkout shares against the cross compiler.
#   check-catalogue.sh SHARED_DIR CHECKER COMPILER [CXX_COMPILER [WINE_INCLUDE_DIR [MINGW_INCLUDE_DIR [CXX_INCLUDE_DIRS]]]]
# CXX_COMPILER holds the structures taken from C++ layouts, WINE_INCLUDE_DIR's headers the entries
# taken from Wine's (either may be empty). MINGW_INCLUDE_DIR names the MinGW-w64 headers the
# catalogue was made from, which the compilers search in place of their own (empty: their own);
# CXX_INCLUDE_DIRS the C++ standard library's folders (':' between them) the generator's C++ units
# searched, which the C++ compiler searches first in place of its own (empty: its own). Runs the check again only when a data file, the origins,
# a header the compilers read, a compiler or the checker differs from the last run (the data by content, the rest by names,
# sizes and times); otherwise prints the last report and ends as it did. Takes its turn with
# the generator, which writes the same folder.
set -euo pipefail

shared=$1
checker=$2
compiler=$3
cxx_compiler=${4:-}
wine_include=${5:-}
mingw_include=${6:-}
cxx_include_dirs=${7:-}
cxx_folders=()
if [ -n "$cxx_include_dirs" ]; then IFS=: read -r -a cxx_folders <<<"$cxx_include_dirs"; fi

data="$shared/data"
state="$shared/check"
mkdir -p "$state"
exec 9>"$shared/.lock"
flock 9

compiler_path=$(command -v "$compiler") || { echo "catalogue check: $compiler not found" >&2; exit 2; }
compiler_proper=$("$compiler" -print-prog-name=cc1)
include_dirs=$(echo | LC_ALL=C "$compiler" -x c -E -v - 2>&1 >/dev/null |
  sed -n '/^#include <...> search starts here:/,/^End of search list./p' | sed '1d;$d')

fingerprint=$(
  {
    sha256sum "$data/Constants.txt" "$data/Types.txt" "$data/catalogue_origins.txt"
    for dir in $include_dirs; do
      find -L "$dir" -name '*.h' -printf '%p %s %T@\n'
    done
    find "$compiler_path" "$compiler_proper" "$checker" -maxdepth 0 -printf '%p %s %T@\n'
    if [ -n "$cxx_compiler" ]; then find "$(command -v "$cxx_compiler")" -maxdepth 0 -printf '%p %s %T@\n'; fi
    if [ -d "$wine_include" ]; then find -L "$wine_include" -name '*.h' -printf '%p %s %T@\n'; fi
    if [ -d "$mingw_include" ]; then find -L "$mingw_include" -name '*.h' -printf '%p %s %T@\n'; fi
    echo "C++ standard library: $cxx_include_dirs"
    for folder in "${cxx_folders[@]}"; do
      if [ -d "$folder" ]; then find -L "$folder" -type f -printf '%p %s %T@\n'; fi
    done
  } | LC_ALL=C sort | sha256sum
)

fingerprint_file="$state/.inputs"
report="$state/report.txt"
status_file="$state/status"
if [ -f "$fingerprint_file" ] && [ "$(cat "$fingerprint_file")" = "$fingerprint" ] && [ -f "$status_file" ]; then
  echo "catalogue check: nothing changed since the last run; its report ($report):"
  cat "$report"
  exit "$(cat "$status_file")"
fi

rm -f "$fingerprint_file"
status=0
extra=()
if [ -n "$cxx_compiler" ]; then extra+=(--cplusplus-compiler "$cxx_compiler"); fi
if [ -d "$wine_include" ]; then extra+=(--wine-include "$wine_include"); fi
if [ -d "$mingw_include" ]; then extra+=(--mingw-include "$mingw_include"); fi
if [ -n "$cxx_include_dirs" ]; then extra+=(--cplusplus-include "$cxx_include_dirs"); fi
"$checker" --data "$data" --work "$state/work" --compiler "$compiler" "${extra[@]}" --jobs "$(nproc)" \
  --report "$report" --unreached "$state/unreached.txt" || status=$?
# A checker that could not run at all decides nothing: it runs again next time.
[ "$status" -le 1 ] || exit "$status"
echo "$status" >"$status_file"
echo "$fingerprint" >"$fingerprint_file"
exit "$status"
