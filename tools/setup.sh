#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, only what is missing, and
# unpacks the C files of Wine's DLLs once (see below).
set -euo pipefail

packages=(
  cmake make g++ clang libclang-rt-14-dev lld llvm
  g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 wine64 fonts-wine libwine-dev xvfb x11-utils imagemagick
  googletest libgtest-dev libbenchmark-dev
  libclang-14-dev clang-14 llvm-14-dev zlib1g-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

# Wine's source of the installed version, for the parameter names of its DLLs' own definitions:
# only the C files and the export lists of dlls/ (no tests), unpacked once into /usr/src/wine-source-VERSION, which the
# build takes by default (VIEWER_WINE_SOURCE_DIR). The source package comes from the deb-src form
# of the system's own apt sources, through an apt state of its own, so the system's apt setup and
# package lists stay as they are; only the upstream tarball is fetched, checked against the hash
# of the signed source index. Without it the catalogue is made without Wine's definitions.
wine_version=$(dpkg-query -W -f='${source:Version}' wine)
wine_source="/usr/src/wine-source-$wine_version"
# The stamp names what was unpacked, so a folder of fewer files is unpacked again.
wine_patterns=("*/dlls/*.c" "*/dlls/*.spec")
[ "$(cat "$wine_source/.unpacked" 2>/dev/null)" = "${wine_patterns[*]}" ] && exit 0

echo "Unpacking the C files and export lists of Wine $wine_version's DLLs into $wine_source"
apt_work=$(mktemp -d)
trap 'rm -rf "$apt_work"' EXIT
mkdir -p "$apt_work/sources.list.d" "$apt_work/lists/partial" "$apt_work/cache" "$apt_work/download"
touch "$apt_work/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' /etc/apt/sources.list >"$apt_work/sources.list"
fi
for list in /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -nE 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' "$list" >"$apt_work/sources.list.d/$(basename "$list")"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] && sed -E 's/^Types:.*/Types: deb-src/I' "$sources" >"$apt_work/sources.list.d/$(basename "$sources")"
done
# apt downloads as its own user where it can.
chmod 755 "$apt_work"
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$apt_work/lists/partial" "$apt_work/download"; fi
apt_options=(-q -o "Dir::Etc::SourceList=$apt_work/sources.list" -o "Dir::Etc::SourceParts=$apt_work/sources.list.d"
  -o "Dir::State::Lists=$apt_work/lists" -o "Dir::Cache=$apt_work/cache")
wine_missing() {
  echo "setup: Wine's source $wine_version could not be fetched ($1); the catalogue is made without Wine's definitions" >&2
  exit 0
}
if ! apt-get "${apt_options[@]}" update >"$apt_work/update.log" 2>&1; then
  cat "$apt_work/update.log" >&2
  wine_missing "apt-get update of the deb-src lists failed"
fi
# 'URI' FILE SIZE HASH, one line per file of the source package; the upstream tarball is *.orig.tar.*
orig=$(apt-get "${apt_options[@]}" source --print-uris "wine=$wine_version" 2>/dev/null | grep -E "^'[^']*' [^ ]*\.orig\.tar\.[a-z0-9]+ " | head -n 1) ||
  wine_missing "no source package wine=$wine_version in the system's apt sources"
read -r orig_uri orig_file _ orig_hash <<<"$orig"
orig_uri=${orig_uri//\'/}
/usr/lib/apt/apt-helper download-file "$orig_uri" "$apt_work/download/$orig_file" "$orig_hash" >/dev/null ||
  wine_missing "download of $orig_file"
"${sudo[@]}" rm -rf "$wine_source.partial"
"${sudo[@]}" mkdir -p "$wine_source.partial"
"${sudo[@]}" tar -xf "$apt_work/download/$orig_file" -C "$wine_source.partial" --strip-components=1 --no-same-owner \
  --wildcards "${wine_patterns[@]}" --exclude='*/tests/*'
"${sudo[@]}" rm -rf "$wine_source"
"${sudo[@]}" mv "$wine_source.partial" "$wine_source"
echo "${wine_patterns[*]}" | "${sudo[@]}" tee "$wine_source/.unpacked" >/dev/null
