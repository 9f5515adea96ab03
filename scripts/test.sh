#!/usr/bin/env bash
# Every test: the Linux flavour in the ci build (warnings are errors, the
# benchmarks built with it) and clang-tidy on src/, then in a sanitized
# build, then fuzzing and the benchmarks once briefly; the Windows flavour is
# built beside them from the start, in a lane of its own, and its tests run
# under Wine in that lane as soon as it is built. Its dialog tests wait for
# windows within a time, so whatever runs beside them gives way: the Linux
# lane and the Windows build run at a lower priority (nice 10) than the Wine
# tests, which mostly wait and take the processors only while a window is
# drawn or a program starts. Installs what a fresh machine lacks. Prints the
# time of each phase at the end.
#
#   MORVEX_SKIP_SANITIZE=1  leaves the sanitized build out
#   MORVEX_JOBS             parallel jobs of each lane (default: one per processor)
#   MORVEX_FUZZ_SECONDS     time per fuzz target (default 60, 10 on two processors or fewer)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
export MORVEX_JOBS="$jobs"
fuzz_seconds=${MORVEX_FUZZ_SECONDS:-$((jobs <= 2 ? 10 : 60))}
logs="$root/build/logs"
mkdir -p "$logs"
: >"$logs/phases.txt"
rm -f "$logs/windows-tests.log"
# What scripts/figures.sh says the figures of this run were taken at.
{ git rev-parse --short HEAD 2>/dev/null || echo unknown; date -u '+%Y-%m-%d %H:%M UTC'; echo "$jobs"; } >"$logs/run.txt"
started=$SECONDS

# Runs one phase, its time kept for the summary.
phase() {
  local name=$1
  shift
  echo "== $name"
  local from=$SECONDS status=0
  "$@" || status=$?
  echo "$name: $((SECONDS - from)) s$([ "$status" = 0 ] || echo ", failed")" >>"$logs/phases.txt"
  return "$status"
}

run_preset() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  phase "$preset build" cmake --build --preset "$preset" -j "$jobs"
  phase "$preset tests" ctest --preset "$preset" -j "$jobs"
}

phase "install-deps" scripts/install-deps.sh

# The Windows flavour's build: its own compilers and dependencies, so it
# shares nothing with the Linux builds but the processors; what one lane
# leaves idle (a link, a test that runs alone) the other uses.
windows_status=skipped
windows_pid=""
if [ -x scripts/test-windows.sh ]; then
  (
    from=$SECONDS
    status=0
    nice -n 10 scripts/test-windows.sh --build-only >"$logs/windows-build.log" 2>&1 || status=$?
    echo "windows build (beside the Linux lane): $((SECONDS - from)) s$([ "$status" = 0 ] || echo ", failed")" \
      >"$logs/windows-phase.txt"
    [ "$status" = 0 ] || exit "$status"
    from=$SECONDS
    scripts/test-windows.sh >"$logs/windows-tests.log" 2>&1 || status=$?
    echo "scripts/test-windows.sh (beside the Linux lane): $((SECONDS - from)) s$([ "$status" = 0 ] || echo ", failed")" \
      >>"$logs/windows-phase.txt"
    exit "$status"
  ) &
  windows_pid=$!
fi

linux_flavour() {
  run_preset ci
  phase "tidy" env MORVEX_JOBS="$jobs" scripts/tidy.sh
  if [ "${MORVEX_SKIP_SANITIZE:-}" != 1 ]; then
    ASAN_OPTIONS=detect_leaks=1 run_preset sanitize
  fi
  if [ -x scripts/test-fuzz.sh ]; then
    # A real run of every target still, but shorter where few processors
    # take the targets two at a time; a campaign runs them for long.
    # Its own project, configured by the script: Ninja and lld as the
    # presets have them.
    phase "scripts/test-fuzz.sh" env MORVEX_FUZZ_SECONDS="$fuzz_seconds" CMAKE_GENERATOR=Ninja \
      LDFLAGS="${LDFLAGS:+$LDFLAGS }-fuse-ld=lld" scripts/test-fuzz.sh
  fi
  if [ -x scripts/test-bench.sh ]; then
    phase "scripts/test-bench.sh" env MORVEX_BENCH_BUILD=build/ci scripts/test-bench.sh
  fi
}

# In a subshell of its own, so that its first failure ends it (errexit is
# ignored in a function called as the left of ||).
set +e
(
  set -e
  # Below the Wine tests' priority (see the top); what this shell starts
  # inherits it.
  [ -z "$windows_pid" ] || renice -n 10 -p "$BASHPID" >/dev/null
  linux_flavour
)
linux_status=$?
set -e

if [ -n "$windows_pid" ]; then
  windows_status=0
  wait "$windows_pid" || windows_status=$?
  echo "== scripts/test-windows.sh --build-only (ran beside the above; its output)"
  cat "$logs/windows-build.log"
  if [ -f "$logs/windows-tests.log" ]; then
    echo "== scripts/test-windows.sh (ran beside the above; its output)"
    cat "$logs/windows-tests.log"
  fi
  cat "$logs/windows-phase.txt" >>"$logs/phases.txt" 2>/dev/null || true
fi

failed=
if [ "$linux_status" -ne 0 ] || { [ "$windows_status" != 0 ] && [ "$windows_status" != skipped ]; }; then
  failed=", failed"
fi
echo "whole test command: $((SECONDS - started)) s$failed" >>"$logs/phases.txt"
echo "== times"
cat "$logs/phases.txt"
if [ -n "$failed" ]; then
  echo "== FAILED (Linux flavour: $linux_status, Windows flavour: $windows_status)" >&2
  exit 1
fi
echo "== all tests passed"
