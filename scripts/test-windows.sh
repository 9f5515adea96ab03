#!/bin/bash
# The Windows flavour: builds morvex.dll, the stand-in host and every test
# with mingw-w64, then runs the tests under Wine on a headless X server
# (real dialogs included). Installs what a fresh Debian 12 machine lacks.
#
#   scripts/test-windows.sh               build and test
#   scripts/test-windows.sh --build-only  build only: build/windows/bin/morvex.dll and the
#                                         add-on's archive build/windows/morvex-2.00.0000-nx-win64.zip
#                                         with its debug information beside it,
#                                         build/windows/morvex-2.00.0000-nx-win64-symbols.zip,
#                                         and the checker's for vendors,
#                                         build/windows/morvex-check-2.00.0000-win64.zip
#
# MORVEX_JOBS limits the parallel jobs (default: one per processor).
# Exits non-zero when the build or a test fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/windows"
export WINEPREFIX="${WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"  # no Mono or Gecko prompts
jobs="${MORVEX_JOBS:-$(nproc)}"  # parallel build and test jobs
wineserver=/usr/lib/wine/wineserver
wine=/usr/lib/wine/wine64

say() { printf '== %s\n' "$*"; }

install_missing_packages() {
  local packages=(cmake ninja-build make pkg-config tar gzip g++-mingw-w64-x86-64-posix mingw-w64-tools
    binutils-mingw-w64-x86-64 googletest nlohmann-json3-dev libcli11-dev libutfcpp-dev wine64 wine xvfb xauth)
  local missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  timeout 600 "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive timeout 1200 "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

build_windows_flavour() {
  say "cross-building the Windows dependencies"
  timeout 900 bash "$root/cmake/windows/prepare-dependencies.sh"
  say "configuring and building the Windows flavour in $build"
  (cd "$root" && timeout 300 cmake --preset windows >/dev/null)
  timeout 1800 cmake --build "$build" -j"$jobs"
  say "packing the add-on's archives and the checker's"
  (cd "$build" && timeout 300 cpack --config CPackConfig.cmake >/dev/null)
}

# Runs inside the headless display: one Wine server for every test, so that
# the desktop is started once, and ended whatever happens.
run_tests_on_display() {
  trap 'timeout 30 "$wineserver" -k >/dev/null 2>&1 || true' EXIT
  timeout 30 "$wineserver" -k >/dev/null 2>&1 || true  # one left from an earlier display
  mkdir -p "$WINEPREFIX"  # the server needs the folder; wineboot fills it
  timeout 30 "$wineserver" -p
  say "preparing the Wine prefix $WINEPREFIX"
  timeout 300 "$wine" wineboot -i >/dev/null 2>&1
  say "running the tests under Wine"
  cd "$root"
  timeout 1500 ctest --preset windows -j"$jobs"
}

if [ "${1:-}" = "--on-display" ]; then
  run_tests_on_display
  exit
fi

install_missing_packages
build_windows_flavour
if [ "${1:-}" = "--build-only" ]; then
  say "built: $build/bin/morvex.dll, the add-on's archives" \
    "$build/morvex-2.00.0000-nx-win64.zip and $build/morvex-2.00.0000-nx-win64-symbols.zip" \
    "and the checker's, $build/morvex-check-2.00.0000-win64.zip"
  exit 0
fi
timeout 1800 xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" --on-display
