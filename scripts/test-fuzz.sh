#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a bounded time, a few at
# a time; then the fault sweep and the bad-input corpus when the ordinary
# test suite does not run them already. Prints the figures.
#
#   MORVEX_FUZZ_SECONDS  time per target (default 60)
#   MORVEX_FUZZ_JOBS     targets run at once (default: 2, or 1 on one core)
#   MORVEX_FUZZ_BUILD    build folder (default build/fuzz); its corpus/ keeps
#                        what the fuzzers learnt for the next run
#
# An input that breaks a target is kept in <build>/artifacts/<target>/; once
# the fault is fixed, copy it to fuzz/regressions/<target>/ so that the
# ordinary test suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${MORVEX_FUZZ_SECONDS:-60}
cores=$(nproc 2>/dev/null || echo 1)
jobs=${MORVEX_FUZZ_JOBS:-$((cores >= 2 ? 2 : 1))}
build=${MORVEX_FUZZ_BUILD:-$root/build/fuzz}

echo "== fuzz: build"
cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$cores"

# The targets and what each reads at most: the reader gets files long
# enough to hold lines past its buffers.
targets=(line_reader line_classifier version_check parameter_list attribute_chunks part_naming
  whole_import)
declare -A max_len=([line_reader]=16384 [attribute_chunks]=8192 [whole_import]=512)

run_target() {
  local target=$1
  local corpus="$build/corpus/$target" seeds="$build/seeds/$target"
  local artifacts="$build/artifacts/$target/" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$seeds" "$artifacts" "$(dirname "$log")"
  # The sample catalogue's download files seed the line-oriented targets.
  if [ "$target" = line_reader ] || [ "$target" = line_classifier ]; then
    find samples tests/corpus/fixtures -name '*.dat' -size -64k -exec cp {} "$seeds/" \; 2>/dev/null || true
  fi
  local options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048
    -artifact_prefix="$artifacts")
  [ -f "fuzz/dictionaries/$target.dict" ] && options+=(-dict="fuzz/dictionaries/$target.dict")
  [ -n "${max_len[$target]:-}" ] && options+=(-max_len="${max_len[$target]}")
  local dirs=("$corpus" "fuzz/corpus/$target" "$seeds")
  [ -d "fuzz/regressions/$target" ] && dirs+=("fuzz/regressions/$target")
  if "$build/${target}_fuzzer" "${options[@]}" "${dirs[@]}" >"$log" 2>&1; then
    echo ok >"$log.status"
  else
    echo failed >"$log.status"
  fi
}

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
figures="$build/figures.txt"
: >"$figures"
printf '%-18s %14s %10s %8s\n' target executions 'per s' corpus
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  status=$(cat "$log.status")
  printf '%-18s %14s %10s %8s %s\n' "$target" "${runs:-?}" "${rate:-?}" "$corpus" \
    "$([ "$status" = ok ] || echo FAILED)"
  echo "fuzz $target: ${runs:-0} executions in $seconds s, corpus $corpus, $status" >>"$figures"
  if [ "$status" != ok ]; then
    failed=1
    grep -E 'invariant broken|ERROR|SUMMARY' "$log" | head -5 || true
    echo "  input kept in $build/artifacts/$target/; log: $log"
  fi
done

# The sweep and the corpus belong to the ordinary suite (tests/hardening.cmake);
# run them here only while tests/CMakeLists.txt does not include it.
if ! grep -q 'hardening.cmake' tests/CMakeLists.txt; then
  echo "== hardening tests (not yet in the ordinary suite)"
  standalone="$build/hardening-suite"
  mkdir -p "$standalone/source"
  cat >"$standalone/source/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(morvex_hardening LANGUAGES C CXX)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
enable_testing()
add_subdirectory("$root" morvex)
include("$root/tests/hardening.cmake")
CMAKE
  cmake -S "$standalone/source" -B "$standalone/build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$standalone/build" -j "$cores" --target morvex_fault_sweep morvex_bad_input_corpus \
    $(printf 'morvex_fuzz_replay_%s ' "${targets[@]}")
  if ! ctest --test-dir "$standalone/build" -L hardening -j "$cores" --output-on-failure; then
    failed=1
  fi
  for file in "$standalone/build/hardening/"*.txt; do
    [ -f "$file" ] && echo "$(basename "$file" .txt): $(cat "$file")" >>"$figures"
  done
fi

echo "== figures"
for preset in ci default sanitize; do
  for file in "build/$preset/hardening/"*.txt; do
    [ -f "$file" ] && echo "$preset $(basename "$file" .txt): $(cat "$file")" >>"$figures"
  done
done
cat "$figures"
exit "$failed"
