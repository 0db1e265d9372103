#!/usr/bin/env bash
# Runs the catalogue generator of a git revision and that of the work tree on the same inputs and
# compares what they write: the three data files and the origins byte for byte, the summary but
# the times it gives. Exits 1 when anything differs. For a change that must leave the output
# as it was (a move, a split of a module).
#   compare-catalogue.sh [REVISION] [CMAKE_CACHE]
# REVISION defaults to HEAD; the inputs (headers, import libraries, DLLs, Wine's headers and
# source, the metadata extract) are those a configured preset names in CMAKE_CACHE (default:
# build/host/CMakeCache.txt). Both generators are built in build/compare-catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
revision=${1:-HEAD}
cache=${2:-build/host/CMakeCache.txt}
[ -f "$cache" ] || { echo "compare-catalogue: no $cache; configure a preset first (cmake --preset host)" >&2; exit 2; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
# The MinGW-w64 the catalogue is made from (the stable release's, where tools/setup.sh unpacked it),
# else that of the compiler.
mingw=$(cached VIEWER_CATALOGUE_MINGW_ROOT)
[ -n "$mingw" ] || mingw=$(cached VIEWER_MINGW_ROOT)
llvm_root=$(cached VIEWER_LLVM_ROOT)
resource_dir=$(cached VIEWER_CLANG_RESOURCE_DIR)
system_dlls=$(cached VIEWER_SYSTEM_DLLS_DIR)
wine_include=$(cached VIEWER_WINE_INCLUDE_DIR)
wine_source=$(cached VIEWER_WINE_SOURCE_DIR)
sdk_metadata=$(cached VIEWER_SDK_METADATA_DIR)
cxx_include_dirs=$(cached VIEWER_CATALOGUE_CXX_INCLUDE_DIRS | tr ';' ':')

work="$root/build/compare-catalogue"
rm -rf "$work/old-source" "$work/old-out" "$work/new-out"
mkdir -p "$work/old-source"
git archive "$revision" | tar -x -C "$work/old-source"

# The generator's folder and reviewed list, wherever the revision keeps them.
generator_folder() {
    local tree=$1
    for folder in data_pipeline/generator tools/catalogue_generator; do
        [ -f "$tree/$folder/CMakeLists.txt" ] && { echo "$tree/$folder"; return; }
    done
    echo "compare-catalogue: no generator in $tree" >&2
    exit 2
}
reviewed_list() {
    local folder=$1
    for file in "$folder/rules/reviewed_values.txt" "$folder/reviewed_values.txt"; do
        [ -f "$file" ] && { echo "$file"; return; }
    done
}

run_generator() {
    local name=$1 tree=$2 out=$3
    local source build reviewed
    source=$(generator_folder "$tree")
    build="$work/$name-build"
    reviewed=$(reviewed_list "$source")
    local extra_options=()
    [ -f "$source/rules/old_catalogue.txt" ] && extra_options=(--old-catalogue "$source/rules/old_catalogue.txt")
    # The C++ standard library's folders, where the revision's generator takes them.
    grep -q -- '--cplusplus-include' "$source/main.cpp" && extra_options+=(--cplusplus-include "$cxx_include_dirs")
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++ "-DVIEWER_LLVM_ROOT:PATH=$llvm_root" >/dev/null
    cmake --build "$build" --parallel "$(nproc)" >/dev/null
    echo "compare-catalogue: running the generator of $name ($source)"
    "$build/catalogue_generator" --include "$mingw/include" --libraries "$mingw/lib" --resource-dir "$resource_dir" \
        --system-dlls "$system_dlls" --second-include "$wine_include" --wine-source "$wine_source" \
        --sdk-metadata "$sdk_metadata" --reviewed-values "$reviewed" "${extra_options[@]}" --out "$out" --summary "$out/summary.txt" >/dev/null
    # The times it took are the only figures that may differ between two runs.
    grep -v '^Time: ' "$out/summary.txt" | sed -E 's/(export lists in )[0-9.]+ s:/\1(time) s:/' >"$out/summary-without-times.txt"
}

run_generator old "$work/old-source" "$work/old-out"
run_generator new "$root" "$work/new-out"

status=0
for file in Apis.txt Constants.txt Types.txt catalogue_origins.txt summary-without-times.txt; do
    if cmp -s "$work/old-out/$file" "$work/new-out/$file"; then
        echo "  same: $file ($(wc -c <"$work/new-out/$file") bytes)"
    else
        echo "  DIFFERENT: $file"
        diff "$work/old-out/$file" "$work/new-out/$file" | head -n 20 || true  # diff ends early once head has its lines
        status=1
    fi
done
exit $status
