#!/usr/bin/env bash
# Makes the data files once per checkout, in a folder that every preset shares, and copies them
# into one preset's application folder.
#   shared-catalogue.sh SHARED_DIR MINGW_ROOT LLVM_ROOT CLANG_RESOURCE_DIR SYSTEM_DLLS_DIR WINE_INCLUDE_DIR
#                       WINE_SOURCE_DIR SDK_METADATA_DIR CXX_INCLUDE_DIRS APP_DIR SUMMARY_FILE DATA_FILE...
# CXX_INCLUDE_DIRS: the C++ standard library's folders (libstdc++), separated by ':', that the C++
# units search first (may be empty).
# The generator is built there too. It runs again only when a header, an import library, a DLL of
# SYSTEM_DLLS_DIR, a header of WINE_INCLUDE_DIR, a C file or export list of WINE_SOURCE_DIR/dlls, a file
# of SDK_METADATA_DIR, a file of CXX_INCLUDE_DIRS (these five may be absent or empty), the reviewed list or the list of the
# previous header sets' catalogue among the generator's rules or the generator itself differs from its last run (names, sizes and times of
# the files themselves, not of the links Debian's include folder is made of, so an older file put
# in place counts as well). Presets built at the same time take turns.
set -euo pipefail

shared=$1
mingw=$2
llvm_root=$3
resource_dir=$4
system_dlls=$5
wine_include=$6
wine_source=$7
sdk_metadata=$8
cxx_include_dirs=$9
app_dir=${10}
summary_copy=${11}
shift 11
data_files=("$@")
source_dir=$(cd "$(dirname "$0")/../data_pipeline/generator" && pwd)
reviewed_values="$source_dir/rules/reviewed_values.txt"
old_catalogue="$source_dir/rules/old_catalogue.txt"
build_jobs=4

mkdir -p "$shared"
shared=$(cd "$shared" && pwd)
exec 9>"$shared/.lock"
flock 9

generator_build="$shared/generator"
# Configured anew for another LLVM or another folder of the generator's sources.
if [ ! -f "$generator_build/CMakeCache.txt" ] ||
  ! grep -qxF "VIEWER_LLVM_ROOT:PATH=$llvm_root" "$generator_build/CMakeCache.txt" ||
  ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source_dir" "$generator_build/CMakeCache.txt"; then
  rm -f "$generator_build/CMakeCache.txt"
  cmake -S "$source_dir" -B "$generator_build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++ \
    "-DVIEWER_LLVM_ROOT:PATH=$llvm_root" >/dev/null
fi
# A build of its own, not a part of the make that called this script.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build "$generator_build" --parallel "$build_jobs" >/dev/null
generator="$generator_build/catalogue_generator"

data="$shared/data"
summary="$shared/catalogue_summary.txt"
fingerprint_file="$data/.inputs"
cxx_folders=()
if [ -n "$cxx_include_dirs" ]; then IFS=: read -r -a cxx_folders <<<"$cxx_include_dirs"; fi
fingerprint=$(
  {
    find -L "$mingw/include" -name '*.h' -printf '%p %s %T@\n'
    find -L "$mingw/lib" -maxdepth 1 -name 'lib*.a' -printf '%p %s %T@\n'
    find "$generator" "$resource_dir" -maxdepth 0 -printf '%p %s %T@\n'
    if [ -d "$system_dlls" ]; then find "$system_dlls" -maxdepth 1 -type f -printf '%p %s %T@\n'; fi
    if [ -d "$wine_include" ]; then find -L "$wine_include" -name '*.h' -printf '%p %s %T@\n'; fi
    # The folder given counts too: a run without it differs from one with an empty one.
    echo "wine source: $wine_source"
    if [ -n "$wine_source" ] && [ -d "$wine_source/dlls" ]; then
      find -L "$wine_source/dlls" -name tests -prune -o \( -name '*.c' -o -name '*.[s]pec' \) -printf '%p %s %T@\n'
    fi
    if [ -d "$sdk_metadata" ]; then find -L "$sdk_metadata" -maxdepth 1 -type f -printf '%p %s %T@\n'; fi
    find "$reviewed_values" "$old_catalogue" -maxdepth 0 -printf '%p %s %T@\n'
    echo "C++ standard library: $cxx_include_dirs"
    for folder in "${cxx_folders[@]}"; do
      if [ -d "$folder" ]; then find -L "$folder" -type f -printf '%p %s %T@\n'; fi
    done
  } | LC_ALL=C sort | sha256sum
)
# describe_input FOLDER PROBE: the packages and versions of an input folder. One that tools/setup.sh
# unpacked has a stamp `.unpacked` in it or a folder above it, with `PACKAGE VERSION SUITE` lines;
# another is the system's, whose package dpkg names by the file PROBE in it.
describe_input() {
  local folder=$1 probe=$2 up=$1 level package
  if [ -z "$folder" ] || [ ! -d "$folder" ]; then
    echo "none${folder:+ ($folder is no folder)}"
    return
  fi
  for level in 1 2 3 4 5; do
    if [ -f "$up/.unpacked" ]; then
      awk 'NF == 3 && $3 != "installed" { printf "%s%s %s", (n++ ? ", " : ""), $1, $2; suite = $3 }
           NF == 3 && $3 == "installed" { printf "%s%s %s", (n++ ? ", " : ""), $1, $2; installed = 1 }
           END { if (suite != "") printf " (Debian %s, unpacked by tools/setup.sh)", suite
                 else if (installed) printf " (the installed version'"'"'s, unpacked by tools/setup.sh)"
                 else printf "unpacked by tools/setup.sh" }' "$up/.unpacked"
      echo ": $folder"
      return
    fi
    up=$(dirname "$up")
  done
  # `PACKAGE[:ARCH][, PACKAGE...]: PATH`; the first package, with its architecture where it has one.
  package=$(dpkg-query -S "$folder/$probe" 2>/dev/null | head -n 1 | sed 's/: .*//; s/,.*//') || true
  if [ -n "$package" ]; then
    echo "$package $(dpkg-query -W -f='${Version}' "$package") (the system's, installed): $folder"
  else
    echo "the system's: $folder"
  fi
}

if [ ! -f "$fingerprint_file" ] || [ "$(cat "$fingerprint_file")" != "$fingerprint" ]; then
  rm -f "$fingerprint_file"
  "$generator" --include "$mingw/include" --libraries "$mingw/lib" --resource-dir "$resource_dir" \
    --system-dlls "$system_dlls" --second-include "$wine_include" --wine-source "$wine_source" \
    --sdk-metadata "$sdk_metadata" --reviewed-values "$reviewed_values" --old-catalogue "$old_catalogue" \
    --cplusplus-include "$cxx_include_dirs" --out "$data" --summary "$summary.partial"
  # The summary names its inputs first.
  {
    echo "MinGW-w64 headers and import libraries: $(describe_input "$mingw" include/windows.h)"
    echo "Wine's headers: $(describe_input "$wine_include" windows/windows.h)"
    echo "Wine's source: $(describe_input "$wine_source" dlls)"
    echo "System DLLs: $(describe_input "$system_dlls" kernel32.dll)"
    # The extract's README names the release it was made from.
    sdk_release=$(sed -n 's/.*, release \([^,]*\), commit.*/\1/p' "$sdk_metadata/README.md" 2>/dev/null | head -n 1) || true
    if [ -z "$sdk_metadata" ]; then
      echo "Windows SDK metadata: none"
    elif [ -n "$sdk_release" ]; then
      echo "Windows SDK metadata: the extract of win32metadata $sdk_release: $sdk_metadata"
    else
      echo "Windows SDK metadata: $sdk_metadata"
    fi
    echo "libclang's built-in headers: $(describe_input "$resource_dir" include/stddef.h)"
    if [ -n "$cxx_include_dirs" ]; then
      echo "C++ standard library (the C++ units): $(describe_input "${cxx_folders[0]}" new | sed 's/: [^:]*$//'): $cxx_include_dirs"
    else
      echo "C++ standard library (the C++ units): none"
    fi
    cat "$summary.partial"
  } >"$summary"
  rm -f "$summary.partial"
  echo "$fingerprint" >"$fingerprint_file"
fi

mkdir -p "$app_dir"
for file in "${data_files[@]}"; do
  cmp -s "$data/$file" "$app_dir/$file" || cp "$data/$file" "$app_dir/$file"
done
cmp -s "$summary" "$summary_copy" || cp "$summary" "$summary_copy"
