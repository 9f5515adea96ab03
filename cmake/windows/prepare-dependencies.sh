#!/bin/bash
# Cross-builds the stand-in host's third-party libraries for the Windows
# flavour into one prefix (default build/windows-deps), once:
#   - nlohmann-json, CLI11 and utfcpp: header-only; Debian's headers and CMake
#     package files are copied, so that the cross build never sees
#     /usr/include;
#   - muParser: Debian ships it for Linux only, so its Debian source package
#     is fetched with apt (through a private source list, leaving the
#     machine's apt setup alone) and built as a static library.
# GoogleTest needs nothing here: the tests build it from /usr/src/googletest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
prefix="${1:-${MORVEX_WINDOWS_DEPS:-$source_dir/build/windows-deps}}"
toolchain="$source_dir/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"

if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  [ -f /usr/include/nlohmann/json.hpp ] || { echo "nlohmann-json3-dev is missing" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

if [ ! -f "$prefix/share/cmake/CLI11/CLI11Config.cmake" ]; then
  [ -f /usr/include/CLI/CLI.hpp ] || { echo "libcli11-dev is missing" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
fi

if [ ! -f "$prefix/include/utf8cpp/utf8.h" ]; then
  [ -f /usr/include/utf8cpp/utf8.h ] || { echo "libutfcpp-dev is missing" >&2; exit 1; }
  mkdir -p "$prefix/include"
  cp -r /usr/include/utf8cpp "$prefix/include/"
fi

if [ ! -f "$prefix/lib/pkgconfig/muparser.pc" ]; then
  work="$prefix/work"
  rm -rf "$work"
  mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/source"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/apt/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
    -o "APT::Sandbox::User=root" -o "Acquire::Retries=3")
  timeout 600 apt-get -q "${apt_options[@]}" update
  (cd "$work/source" && timeout 600 apt-get -q "${apt_options[@]}" source --download-only muparser)
  tar -xzf "$work"/source/muparser_*.orig.tar.gz -C "$work/source"
  muparser_source="$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'muparser*' | head -n 1)"
  [ -n "$muparser_source" ] || { echo "muParser's source did not unpack" >&2; exit 1; }
  cmake -S "$muparser_source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_OPENMP=OFF -DENABLE_SAMPLES=OFF -DENABLE_WIDE_CHAR=OFF -DBUILD_TESTING=OFF
  cmake --build "$work/build" -j"$(nproc)"
  cmake --install "$work/build"
  # The static library's users must not ask for it as a DLL import.
  sed -i 's|^Cflags: \(.*\)$|Cflags: \1 -DMUPARSER_STATIC|' "$prefix/lib/pkgconfig/muparser.pc"
  rm -rf "$work"
fi
echo "Windows dependencies ready in $prefix"
