#!/usr/bin/env bash
# Configures and builds the project as a machine without Debian's packages would, and checks that
# each fallback does its work:
#   1. GoogleTest found as an installed package: GoogleTest is installed into a prefix of its own,
#      the host build gets that prefix in CMAKE_PREFIX_PATH and no GoogleTest sources, and one
#      test is built against the package and run.
#   2. No libclang: the Windows build gets an LLVM folder without libclang and a folder of data
#      files; configure says where the data files come from, and the application folder and the
#      release package carry exactly those files beside the program.
# Build trees stay in build/fallbacks/, so a second run is quick.
#   tools/check-fallbacks.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work="$root/build/fallbacks"
jobs=$(nproc)
googletest_sources="${VIEWER_GOOGLETEST_SOURCE_DIR:-/usr/src/googletest}"

fail() {
  echo "check-fallbacks: $*" >&2
  exit 1
}

expect_in_log() {
  grep -qF -- "$1" "$2" || fail "configure did not say \"$1\" (see $2)"
}

mkdir -p "$work"
no_llvm="$work/llvm-without-libclang"
mkdir -p "$no_llvm/lib"
missing_sources="$work/no-googletest-sources"

# A made-up catalogue of one entry per file, in the data files' format (CRLF lines).
data="$work/data"
mkdir -p "$data"
printf 'FallbackCheck|kernel32,,dwValue.l\r\n' >"$data/Apis.txt"
printf 'FALLBACK_CHECK|&H1\r\n' >"$data/Constants.txt"
printf 'FALLBACK_CHECK_RECORD|cbSize.l\r\n' >"$data/Types.txt"

# 1. GoogleTest from an install prefix.
prefix="$work/googletest-prefix"
if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S "$googletest_sources" -B "$work/googletest-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib >/dev/null
  cmake --build "$work/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$work/googletest-build" >/dev/null
fi
host="$work/host"
cmake -S . -B "$host" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DVIEWER_GOOGLETEST_SOURCE_DIR="$missing_sources" -DVIEWER_LLVM_ROOT="$no_llvm" -DVIEWER_DATA_DIR="$data" \
  >"$work/host-configure.log"
expect_in_log "GoogleTest: the package in $prefix/lib/cmake/GTest" "$work/host-configure.log"
cmake --build "$host" -j "$jobs" --target caption_lookup_tests >"$work/host-build.log" 2>&1 ||
  fail "the test against the installed GoogleTest did not build (see $work/host-build.log)"
ctest --test-dir "$host" -R '^caption_lookup_tests$' --no-tests=error --output-on-failure >"$work/host-test.log" 2>&1 ||
  fail "the test against the installed GoogleTest failed (see $work/host-test.log)"
echo "fallback GoogleTest: package from $prefix, caption_lookup_tests built and passed"

# 2. The Windows build without libclang, its data files from a folder.
# The package is made of the application folder alone, which is built first: without
# CMAKE_SKIP_INSTALL_ALL_DEPENDENCY cpack would build every test of the tree too, one file at a
# time (three minutes on 15 cores).
windows="$work/windows"
cmake -S . -B "$windows" --toolchain "$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DVIEWER_LLVM_ROOT="$no_llvm" -DVIEWER_DATA_DIR="$data" \
  >"$work/windows-configure.log"
expect_in_log "no libclang in $no_llvm, so the catalogue generator is not built; the data files are taken from $data" \
  "$work/windows-configure.log"
cmake --build "$windows" -j "$jobs" --target application >"$work/windows-build.log" 2>&1 ||
  fail "the application folder was not built (see $work/windows-build.log)"
rm -rf "$windows/package"
(cd "$windows" && cpack -G ZIP >"$work/windows-package.log" 2>&1) || fail "no package (see $work/windows-package.log)"
packages=("$windows"/package/KivDAZIvudaz-*.zip)
[ -f "${packages[0]}" ] || fail "no package in $windows/package"
unpacked="$work/unpacked"
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "${packages[0]}")
package_dir="$unpacked/$(basename "${packages[0]}" .zip)"
for file in Apis.txt Constants.txt Types.txt; do
  cmp -s "$data/$file" "$windows/app/$file" || fail "the application folder's $file is not the one of $data"
  cmp -s "$data/$file" "$package_dir/$file" || fail "the package's $file is not the one of $data"
done
for file in KivDAZIvudaz.exe ReadMe.txt Deutsch.lng; do
  [ -f "$package_dir/$file" ] || fail "the package has no $file"
done
echo "fallback data files: taken from $data into the application folder and $(basename "${packages[0]}")"
