#!/bin/bash
# Runs a Windows program under Wine for CMake and CTest: 64-bit Wine, its
# own prefix inside the build tree (unless WINEPREFIX is set), no debug
# chatter, and no offer to install Mono or Gecko. Standard output loses the
# carriage returns Wine's console adds, so that CTest reads plain lines.
#
# On a busy machine Wine now and then ends a program at once, before it has
# run a line of its own: a failed status and not a byte on either stream
# (seen about once in a full test run with the Linux builds beside it; the
# program itself then never started). Such a start is made once more, and
# said so on standard error; a program that fails in any other way fails
# as it did.
set -o pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/../../build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" = 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" = 2 ]; then
    break
  fi
  echo "wine-run: $1 ended with status $status before it wrote anything; started again" >&2
done
tr -d '\r' <"$out"
cat "$err" >&2
exit "$status"
