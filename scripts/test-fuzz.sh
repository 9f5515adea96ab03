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
# A campaign runs the targets for longer across the cores and keeps what it
# found:
#
#   scripts/test-fuzz.sh --campaign SECONDS
#
# runs every target (MORVEX_FUZZ_TARGETS, a space-separated list, chooses
# some) at once, sharing the cores the script may use (taskset chooses them),
# until it made MORVEX_FUZZ_RUNS executions (default 10^7) or SECONDS passed.
# A target runs in several processes where MORVEX_FUZZ_PROCESSES says so
# ("whole_import=3 checker_report=2", default one each), each with a corpus
# folder of its own and its share of the executions; their executions and
# failures are summed, and their corpora merged into the target's learnt
# corpus. A process that is done early leaves its core to the others, so the
# rates a campaign prints (those of a target's processes, added) are those
# of shared cores. The targets MORVEX_FUZZ_LOW names (a space-separated
# list) run at the lowest priority: they take what the others leave, so
# that the fast targets reach their executions first. Then the inputs that reach
# code the seeds do not are merged, minimised, into fuzz/corpus/<target>/campaign/
# (see keep_corpus below: at most 100 files and 64 KiB a target, each no
# longer than the target reads). The hardening tests do not run in a campaign.
#
# An input that breaks a target is kept in <build>/artifacts/<target>/; once
# the fault is fixed, copy it to fuzz/regressions/<target>/ so that the
# ordinary test suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
campaign=
if [ "${1:-}" = --campaign ]; then
  campaign=${2:?"--campaign takes the seconds the campaign runs"}
fi
cores=$(nproc 2>/dev/null || echo 1)
build=${MORVEX_FUZZ_BUILD:-$root/build/fuzz}

echo "== fuzz: build"
cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${MORVEX_JOBS:-$cores}"

# The targets and what each reads at most: the reader gets files long
# enough to hold lines past its buffers.
targets=(line_reader line_classifier version_check parameter_list attribute_chunks part_naming
  whole_import checker_report)
[ -n "${MORVEX_FUZZ_TARGETS:-}" ] && read -r -a targets <<<"$MORVEX_FUZZ_TARGETS"
declare -A max_len=([line_reader]=16384 [attribute_chunks]=8192 [whole_import]=512
  [checker_report]=1024)
declare -A processes=()
if [ -n "$campaign" ]; then
  seconds=$campaign
  campaign_runs=${MORVEX_FUZZ_RUNS:-10000000}
  for pair in ${MORVEX_FUZZ_PROCESSES:-}; do processes[${pair%%=*}]=${pair#*=}; done
else
  jobs=${MORVEX_FUZZ_JOBS:-$((cores >= 2 ? 2 : 1))}
  seconds=${MORVEX_FUZZ_SECONDS:-60}
fi
# The whole import's scratch folders in memory where the machine has a
# folder there: the disk's journal would otherwise take much of its time.
scratch="$build/tmp"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=$(mktemp -d /dev/shm/morvex-fuzz.XXXXXX)
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

# run_target TARGET [PROCESS RUNS]: one fuzzer process; a campaign's
# process k of a target writes what it learns into a folder of its own and
# its log into <target>.<k>.log.
run_target() {
  local target=$1 process=${2:-} runs=${3:-}
  local corpus="$build/corpus/$target" seeds="$build/seeds/$target"
  local artifacts="$build/artifacts/$target/" log="$build/logs/$target.log"
  local learnt=()
  if [ -n "$process" ]; then
    learnt=("$build/campaign/$target/$process")
    log="$build/logs/$target.$process.log"
    mkdir -p "${learnt[0]}"
  fi
  mkdir -p "$corpus" "$seeds" "$artifacts" "$(dirname "$log")"
  touch "$log.start"
  # The sample catalogue's download files seed the line-oriented targets.
  if [ "$target" = line_reader ] || [ "$target" = line_classifier ]; then
    find samples tests/corpus/fixtures -name '*.dat' -size -64k -exec cp {} "$seeds/" \; 2>/dev/null || true
  fi
  local options=(-max_total_time="$seconds" ${runs:+-runs="$runs"} -print_final_stats=1 -timeout=20
    -rss_limit_mb=2048 -artifact_prefix="$artifacts")
  [ -f "fuzz/dictionaries/$target.dict" ] && options+=(-dict="fuzz/dictionaries/$target.dict")
  [ -n "${max_len[$target]:-}" ] && options+=(-max_len="${max_len[$target]}")
  local dirs=("${learnt[@]}" "$corpus" "fuzz/corpus/$target" "$seeds")
  [ -d "fuzz/regressions/$target" ] && dirs+=("fuzz/regressions/$target")
  local priority=()
  [[ " ${MORVEX_FUZZ_LOW:-} " == *" $target "* ]] && [ -n "$process" ] && priority=(nice -n 19)
  if "${priority[@]}" "$build/${target}_fuzzer" "${options[@]}" "${dirs[@]}" >"$log" 2>&1; then
    echo ok >"$log.status"
  else
    echo failed >"$log.status"
  fi
}

# The logs of a target's processes.
logs_of() {
  if [ -n "$campaign" ]; then
    find "$build/logs" -name "$1.[0-9]*.log" | sort
  else
    echo "$build/logs/$1.log"
  fi
}

if [ -n "$campaign" ]; then
  rm -rf "$build/campaign"
  mkdir -p "$build/logs"
  rm -f "$build/logs/"*.[0-9]*.log*
  echo "== fuzz: campaign of ${#targets[@]} targets, $campaign_runs executions or ${seconds} s each," \
    "on $cores cores"
  for target in "${targets[@]}"; do
    count=${processes[$target]:-1}
    touch "$build/logs/$target.start"
    for ((k = 1; k <= count; k++)); do
      run_target "$target" "$k" $(((campaign_runs + count - 1) / count)) &
    done
  done
  wait || true
else
  echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time"
  mkdir -p "$build/logs"
  running=0
  for target in "${targets[@]}"; do
    touch "$build/logs/$target.start"
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait || true
fi

# A campaign's processes of a target learnt apart: their corpora merged
# into the target's learnt corpus, each target's merge beside the others'.
if [ -n "$campaign" ]; then
  echo "== fuzz: learnt corpora merged"
  for target in "${targets[@]}"; do
    "$build/${target}_fuzzer" -merge=1 ${max_len[$target]:+-max_len=${max_len[$target]}} \
      "$build/corpus/$target" "$build/campaign/$target/"* >"$build/logs/$target.learnt.log" 2>&1 &
  done
  wait || true
fi

failed=0
figures="$build/figures.txt"
: >"$figures"
printf '%-18s %14s %10s %8s %8s\n' target executions 'per s' failures corpus
for target in "${targets[@]}"; do
  # The executions and rates of the target's processes added up; failed
  # when any failed.
  runs='' rate='' status=ok logs=() failed_logs=()
  for log in $(logs_of "$target"); do
    logs+=("$log")
    made=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    [ -n "$made" ] && runs=$((${runs:-0} + made))
    [ -n "$speed" ] && rate=$((${rate:-0} + speed))
    [ "$(cat "$log.status" 2>/dev/null)" = ok ] || { status=failed && failed_logs+=("$log"); }
  done
  [ "${#logs[@]}" -gt 0 ] || status=failed
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  failures=$(find "$build/artifacts/$target" -type f -newer "$build/logs/$target.start" | wc -l)
  [ "$status" = ok ] || [ "$failures" -gt 0 ] || failures=1
  printf '%-18s %14s %10s %8s %8s %s\n' "$target" "${runs:-?}" "${rate:-?}" "$failures" "$corpus" \
    "$([ "$status" = ok ] || echo FAILED)"
  echo "fuzz $target: ${runs:-0} executions in $seconds s (${rate:-?} a second), $failures failures," \
    "corpus $corpus, $status" >>"$figures"
  if [ "$status" != ok ]; then
    failed=1
    for log in "${failed_logs[@]}"; do
      grep -E 'invariant broken|ERROR|SUMMARY' "$log" | head -5 || true
      echo "  input kept in $build/artifacts/$target/; log: $log"
    done
  fi
done

# A campaign keeps, in the repository, the inputs that reach code the
# seeds do not: merged from what earlier campaigns kept and what the fuzzers
# learnt, the fewest that cover as much, the shortest first, at most
# MORVEX_FUZZ_KEEP files (default 100) and MORVEX_FUZZ_KEEP_BYTES bytes
# (default 65536) a target, in fuzz/corpus/<target>/campaign/ (made anew).
# The targets' merges run beside each other.
keep_corpus() {
  local target=$1 keep=${MORVEX_FUZZ_KEEP:-100} limit=${MORVEX_FUZZ_KEEP_BYTES:-65536}
  local kept="fuzz/corpus/$target/campaign" merged="$build/merged/$target"
  rm -rf "$merged" && mkdir -p "$merged" "$kept"
  # The seeds first: merging adds only what covers more.
  find "fuzz/corpus/$target" -path "$kept" -prune -o -type f -exec cp {} "$merged/" \;
  local before
  before=$(find "$merged" -type f | wc -l)
  touch "$build/merged/$target.start"
  "$build/${target}_fuzzer" -merge=1 ${max_len[$target]:+-max_len=${max_len[$target]}} \
    "$merged" "$kept" "$build/corpus/$target" >"$build/logs/$target.merge.log" 2>&1 || true
  rm -rf "$kept" && mkdir -p "$kept"
  local added=0 bytes=0 size file
  while read -r size file; do
    if [ "$added" -ge "$keep" ] || [ $((bytes + size)) -gt "$limit" ]; then break; fi
    cp "$file" "$kept/"
    added=$((added + 1)) bytes=$((bytes + size))
  done < <(find "$merged" -type f -newer "$build/merged/$target.start" -printf '%s %p\n' | sort -n)
  [ -n "$(ls -A "$kept")" ] || rmdir "$kept"
  echo "$target: $before seeds, $added inputs kept ($bytes bytes); fuzz/corpus/$target holds" \
    "$(find "fuzz/corpus/$target" -type f | wc -l) files," \
    "$(find "fuzz/corpus/$target" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}') bytes"
}

if [ -n "$campaign" ]; then
  echo "== fuzz: corpus kept"
  for target in "${targets[@]}"; do
    keep_corpus "$target" >"$build/logs/$target.kept.txt" &
  done
  wait || true
  for target in "${targets[@]}"; do cat "$build/logs/$target.kept.txt"; done
  cat "$figures"
  exit "$failed"
fi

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
