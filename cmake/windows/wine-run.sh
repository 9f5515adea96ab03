#!/bin/bash
# Runs a Windows program under Wine for CMake and CTest: 64-bit Wine, its
# own prefix inside the build tree (unless WINEPREFIX is set), no debug
# chatter, and no offer to install Mono or Gecko. Standard output loses the
# carriage returns Wine's console adds, so that CTest reads plain lines.
set -o pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/../../build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
"$wine" "$@" | tr -d '\r'
