#!/usr/bin/env bash
# Every test: the Linux flavour in the ci build (warnings are errors) and
# clang-tidy on src/, then in a sanitized build, then the further suites that
# exist (fuzzing, benchmarks once briefly, the Windows flavour under Wine).
# Installs what a fresh machine lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh

run_preset() {
  local preset=$1
  echo "== build and test: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

run_preset ci
echo "== scripts/tidy.sh"
MORVEX_JOBS="$jobs" scripts/tidy.sh
if [ "${MORVEX_SKIP_SANITIZE:-}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=1 run_preset sanitize
fi
for extra in scripts/test-fuzz.sh scripts/test-bench.sh scripts/test-windows.sh; do
  if [ -x "$extra" ]; then
    echo "== $extra"
    "$root/$extra"
  fi
done
echo "== all tests passed"
