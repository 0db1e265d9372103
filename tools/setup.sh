#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, only what is missing, and
# unpacks the inputs of the catalogue once (see below).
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

# The Windows the catalogue describes is that of Debian's stable release: MinGW-w64's headers and
# i686 import libraries (mingw-w64-common, mingw-w64-i686-dev), Wine's headers (libwine-dev) and
# the C files and export lists of Wine's DLLs (the source package wine, without tests). They are
# fetched through an apt state of its own, which names the stable suite at the URIs of the system's
# own Debian entries (binary and source lists; the system's apt setup and lists stay as they are):
# apt-get download checks each package, apt-helper the source tarball, against the hash of the
# signed index. They are unpacked, not installed, into a folder a package (both MinGW-w64 packages
# into one, as one's headers are links into the other's):
#   /opt/catalogue-inputs/mingw-w64-VERSION      VIEWER_CATALOGUE_MINGW_ROOT (usr/i686-w64-mingw32)
#   /opt/catalogue-inputs/libwine-dev-VERSION    VIEWER_WINE_INCLUDE_DIR (usr/include/wine/wine)
#   /usr/src/wine-source-VERSION                 VIEWER_WINE_SOURCE_DIR
# each with a stamp `.unpacked` that names its packages and versions; the build takes the newest of
# each by default. The product itself is still built with the system's compiler and headers. Where
# the stable release cannot be had, the source of the installed wine is fetched from the system's
# own deb-src entries instead, and the catalogue is made from the system's headers.
stable_suite=trixie
inputs_root=/opt/catalogue-inputs
# The folders of the last fetch, one a line; while they are all there, nothing is fetched again
# (delete this file to fetch the stable release's newest versions).
fetched="$inputs_root/.fetched-$stable_suite"
if [ -f "$fetched" ]; then
  complete=1
  while read -r folder; do [ -f "$folder/.unpacked" ] || complete=0; done <"$fetched"
  [ "$complete" = 1 ] && exit 0
fi

apt_work=$(mktemp -d)
trap 'rm -rf "$apt_work"' EXIT
# apt downloads as its own user where it can.
chmod 755 "$apt_work"
mkdir -p "$apt_work/source"
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$apt_work/source"; fi
# make_apt_state DIR stable|system: the stable suite at the system's Debian URIs (deb and deb-src),
# or the deb-src form of the system's own entries; prints the apt options that use it.
make_apt_state() {
  local dir=$1 kind=$2 codename list sources
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/download"
  touch "$dir/sources.list" "$dir/status"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ "$kind" = stable ]; then
    # One-line entries and deb822 stanzas of the system's own release (its codename or `stable`).
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$list" ] || continue
      awk -v codename="$codename" -v suite="$stable_suite" '
        $1 ~ /^deb(-src)?$/ {
          i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
          if ($(i + 1) == codename || $(i + 1) == "stable") {
            line = ""; for (f = i + 2; f <= NF; f++) line = line " " $f
            print "deb " $i " " suite line; print "deb-src " $i " " suite line
          }
        }' "$list"
    done | sort -u >"$dir/sources.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
      [ -f "$sources" ] || continue
      awk -v codename="$codename" -v suite="$stable_suite" 'BEGIN { RS = ""; ORS = "\n\n" }
        $0 ~ ("\nSuites:[^\n]*[ \t](" codename "|stable)([ \t]|\n|$)") || $0 ~ ("^Suites:[^\n]*[ \t](" codename "|stable)([ \t]|\n|$)") {
          n = split($0, lines, "\n"); out = ""
          for (l = 1; l <= n; l++) {
            if (lines[l] ~ /^Types:/) lines[l] = "Types: deb deb-src"
            else if (lines[l] ~ /^Suites:/) lines[l] = "Suites: " suite
            out = out lines[l] "\n"
          }
          printf "%s\n", out
        }' "$sources" >"$dir/sources.list.d/$(basename "$sources")"
    done
  else
    if [ -f /etc/apt/sources.list ]; then
      sed -nE 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' /etc/apt/sources.list >"$dir/sources.list"
    fi
    for list in /etc/apt/sources.list.d/*.list; do
      [ -f "$list" ] && sed -nE 's/^[[:space:]]*deb(-src)?([[:space:]])/deb-src\2/p' "$list" >"$dir/sources.list.d/$(basename "$list")"
    done
    for sources in /etc/apt/sources.list.d/*.sources; do
      [ -f "$sources" ] && sed -E 's/^Types:.*/Types: deb-src/I' "$sources" >"$dir/sources.list.d/$(basename "$sources")"
    done
  fi
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$dir/lists/partial" "$dir/download" "$dir/cache/archives/partial"
  fi
  printf '%s\n' -q -o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/sources.list.d" \
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Dir::State::status=$dir/status" \
    -o "Dir::Etc::Preferences=$dir/preferences" -o "Dir::Etc::PreferencesParts=$dir/sources.list.d" \
    -o "APT::Architectures=$(dpkg --print-architecture)"
}

# unpack_wine_source VERSION SUITE APT_OPTIONS...: the C files and export lists of dlls/ (no tests)
# of the source package wine=VERSION into /usr/src/wine-source-VERSION, with a stamp of the patterns
# and `wine VERSION SUITE` (the system's: `installed`); prints that folder.
wine_patterns=("*/dlls/*.c" "*/dlls/*.[s]pec")
unpack_wine_source() {
  local version=$1 suite=$2 orig orig_uri orig_file orig_hash target
  shift 2
  target="/usr/src/wine-source-$version"
  # The stamp names what was unpacked, so a folder of fewer files is unpacked again.
  if [ "$(head -n 1 "$target/.unpacked" 2>/dev/null)" != "${wine_patterns[*]}" ]; then
    # 'URI' FILE SIZE HASH, one line per file of the source package; the upstream tarball is *.orig.tar.*
    orig=$(apt-get "$@" source --print-uris "wine=$version" 2>/dev/null | grep -E "^'[^']*' [^ ]*\.orig\.tar\.[a-z0-9]+ " | head -n 1) ||
      return 1
    read -r orig_uri orig_file _ orig_hash <<<"$orig"
    orig_uri=${orig_uri//\'/}
    echo "Unpacking the C files and export lists of Wine $version's DLLs into $target" >&2
    /usr/lib/apt/apt-helper download-file "$orig_uri" "$apt_work/source/$orig_file" "$orig_hash" >/dev/null || return 1
    "${sudo[@]}" rm -rf "$target.partial"
    "${sudo[@]}" mkdir -p "$target.partial"
    "${sudo[@]}" tar -xf "$apt_work/source/$orig_file" -C "$target.partial" --strip-components=1 --no-same-owner \
      --wildcards "${wine_patterns[@]}" --exclude='*/tests/*'
    printf '%s\nwine %s %s\n' "${wine_patterns[*]}" "$version" "$suite" | "${sudo[@]}" tee "$target.partial/.unpacked" >/dev/null
    "${sudo[@]}" rm -rf "$target"
    "${sudo[@]}" mv "$target.partial" "$target"
  fi
  echo "$target"
}

# unpack_debs TARGET PATH... < DEBS: the given paths of each package file into TARGET, with a stamp
# of `PACKAGE VERSION SUITE` lines.
unpack_debs() {
  local target=$1 deb path members
  shift
  "${sudo[@]}" rm -rf "$target.partial"
  "${sudo[@]}" mkdir -p "$target.partial"
  while read -r deb; do
    # Of the paths, those this package holds (tar fails on one it lacks).
    members=()
    for path in "$@"; do
      dpkg-deb --fsys-tarfile "$deb" | tar -t | grep "^${path//./\\.}/" >/dev/null && members+=("$path")
    done
    if [ ${#members[@]} -ne 0 ]; then
      dpkg-deb --fsys-tarfile "$deb" | "${sudo[@]}" tar -x -C "$target.partial" --no-same-owner "${members[@]}"
    fi
    printf '%s %s %s\n' "$(dpkg-deb -f "$deb" Package)" "$(dpkg-deb -f "$deb" Version)" "$stable_suite"
  done | "${sudo[@]}" tee "$target.partial/.unpacked" >/dev/null
  "${sudo[@]}" rm -rf "$target"
  "${sudo[@]}" mv "$target.partial" "$target"
}

stable_missing() {
  echo "setup: Debian's $stable_suite could not be had ($1); the catalogue is made from the system's headers" >&2
  fetch_installed_wine_source
  exit 0
}
fetch_installed_wine_source() {
  local version options
  version=$(dpkg-query -W -f='${source:Version}' wine)
  [ "$(head -n 1 "/usr/src/wine-source-$version/.unpacked" 2>/dev/null)" = "${wine_patterns[*]}" ] && return 0
  mapfile -t options < <(make_apt_state "$apt_work/system" system)
  if ! apt-get "${options[@]}" update >"$apt_work/system-update.log" 2>&1; then
    cat "$apt_work/system-update.log" >&2
    echo "setup: Wine's source $version could not be fetched; the catalogue is made without Wine's definitions" >&2
    return 0
  fi
  unpack_wine_source "$version" installed "${options[@]}" >/dev/null ||
    echo "setup: Wine's source $version could not be fetched; the catalogue is made without Wine's definitions" >&2
}

mapfile -t stable_options < <(make_apt_state "$apt_work/stable" stable)
if [ ! -s "$apt_work/stable/sources.list" ] && ! grep -qs . "$apt_work/stable/sources.list.d/"*; then
  stable_missing "no Debian entry in the system's apt sources"
fi
if ! apt-get "${stable_options[@]}" update >"$apt_work/stable-update.log" 2>&1 ||
   grep -q '^[EW]: Failed to fetch' "$apt_work/stable-update.log"; then
  cat "$apt_work/stable-update.log" >&2
  stable_missing "apt-get update of its lists failed"
fi
download="$apt_work/stable/download"
(cd "$download" && apt-get "${stable_options[@]}" download mingw-w64-common mingw-w64-i686-dev libwine-dev >"$apt_work/download.log" 2>&1) || {
  cat "$apt_work/download.log" >&2
  stable_missing "download of its MinGW-w64 and Wine packages"
}
version_of() { dpkg-deb -f "$download/$1"_*.deb Version; }
mingw_folder="$inputs_root/mingw-w64-$(version_of mingw-w64-i686-dev)"
wine_include_folder="$inputs_root/libwine-dev-$(version_of libwine-dev)"
if [ ! -f "$mingw_folder/.unpacked" ]; then
  echo "Unpacking MinGW-w64 $(version_of mingw-w64-i686-dev) of Debian's $stable_suite into $mingw_folder"
  ls "$download"/mingw-w64-common_*.deb "$download"/mingw-w64-i686-dev_*.deb |
    unpack_debs "$mingw_folder" ./usr/share/mingw-w64/include ./usr/i686-w64-mingw32
fi
if [ ! -f "$wine_include_folder/.unpacked" ]; then
  echo "Unpacking Wine $(version_of libwine-dev)'s headers of Debian's $stable_suite into $wine_include_folder"
  ls "$download"/libwine-dev_*.deb | unpack_debs "$wine_include_folder" ./usr/include/wine
fi
wine_version=$(apt-cache "${stable_options[@]}" showsrc wine 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$wine_version" ] || stable_missing "no source package wine"
wine_source=$(unpack_wine_source "$wine_version" "$stable_suite" "${stable_options[@]}") || stable_missing "download of Wine's source $wine_version"
printf '%s\n' "$mingw_folder" "$wine_include_folder" "$wine_source" | "${sudo[@]}" tee "$fetched" >/dev/null
