#!/usr/bin/env bash
# Builds the benchmarks (Release, build/bench) and runs each program once,
# briefly and on its small sizes, so that none of them rots. Asserts nothing
# about speed; fails when a program fails or reports an error.
#
#   MORVEX_BENCH_BUILD  a build folder configured with the benchmarks already
#                       (the test command passes build/ci, whose build has
#                       them); without it, build/bench is configured here
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MORVEX_BENCH_BUILD:-build/bench}
jobs=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ -z "${MORVEX_BENCH_BUILD:-}" ]; then
  cmake -S . -B "$build" -DMORVEX_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$jobs" --target morvex_bench_read morvex_bench_parameter_list \
  morvex_bench_import morvex_bench_scaling morvex_bench_folder morvex_bench_load morvex_bench_memory \
  morvex_read_probe morvex_bench_check

bin="$build/bin"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

run() {
  local program=$1
  shift
  echo "-- $program $*"
  if ! "$bin/$program" --benchmark_min_time=0.01 "$@" >"$log" 2>&1; then
    cat "$log"
    echo "FAILED: $program" >&2
    exit 1
  fi
  # The figure at the end shows the programs' output made sense.
  sed -n '/^Figure/,$p' "$log"
  if grep -q "ERROR OCCURRED" "$log"; then
    cat "$log"
    echo "FAILED: $program reported an error" >&2
    exit 1
  fi
}

run morvex_bench_read --benchmark_filter='/1MB'
run morvex_bench_parameter_list --benchmark_filter='/(1000|10000|100000)(/|$)'
run morvex_bench_import
# The small sizes only: the large ones take minutes.
run morvex_bench_scaling --benchmark_filter='/(0|10|100)(/|$)'
# The folder of 10 files and the session of 200 imports only.
run morvex_bench_folder --benchmark_filter='/(10|200)/'
run morvex_bench_load
run morvex_bench_memory --benchmark_filter='/1MB'
run morvex_bench_check --benchmark_filter='/100/'
echo "== benchmarks ran"
