#!/usr/bin/env bash
# Writes the published figures into the pages that show them, each between
# its pair of markers
#   <!-- figures.sh: NAME begin --> ... <!-- figures.sh: NAME end -->
# with the commit and the machine they were taken on:
#   bench        bench/README.md and README.md: every benchmark program run
#                as bench/README.md says (Release build in build/bench), its
#                closing figure quoted whole
#   reliability  README.md and docs/reliability.md: what the test command's
#                last run left (the sweep's and the corpus's figures of the
#                ci and sanitize builds, the fuzz run's), and in README.md
#                the time of each of its phases
#
#   check        fails when README.md or bench/README.md states a measured
#                value (a number with a unit of time, rate or decimal size, or a
#                share) outside those blocks and the pages' indented commands:
#                the prose refers to a figure rather than restating it
#
#   scripts/figures.sh [bench] [reliability] [check]   (default: bench and reliability)
#
# A new benchmark or figure is one line in the tables below.
#   MORVEX_JOBS  build jobs (default: one per processor)
#   MORVEX_BENCH_TASKSET  e.g. "taskset -c 11-14": where the programs run
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${MORVEX_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build/bench
read -r -a pin <<<"${MORVEX_BENCH_TASKSET:-}"

# program | arguments, one benchmark program a line, in the order of
# bench/README.md.
benchmarks=(
  "morvex_bench_read|--benchmark_repetitions=3 --benchmark_report_aggregates_only=true"
  "morvex_bench_parameter_list|--benchmark_repetitions=10 --benchmark_report_aggregates_only=true"
  "morvex_bench_import|--benchmark_repetitions=10 --benchmark_report_aggregates_only=true"
  "morvex_bench_load|--benchmark_repetitions=10 --benchmark_report_aggregates_only=true"
  "morvex_bench_memory|"
  "morvex_bench_check|--benchmark_repetitions=3 --benchmark_report_aggregates_only=true"
  "morvex_bench_scaling|--benchmark_repetitions=3 --benchmark_report_aggregates_only=true"
  "morvex_bench_folder|--benchmark_repetitions=3 --benchmark_report_aggregates_only=true"
)

# what | file the test command's run leaves, one reliability figure a line.
reliability=(
  "host-call sweep|build/ci/hardening/sweep-host-calls.txt"
  "host-call sweep, sanitized|build/sanitize/hardening/sweep-host-calls.txt"
  "file-call sweep|build/ci/hardening/sweep-file-calls.txt"
  "file-call sweep, sanitized|build/sanitize/hardening/sweep-file-calls.txt"
  "memory sweep|build/ci/hardening/sweep-memory.txt"
  "memory sweep, sanitized|build/sanitize/hardening/sweep-memory.txt"
  "other-writer sweep|build/ci/hardening/sweep-other-writer.txt"
  "other-writer sweep, sanitized|build/sanitize/hardening/sweep-other-writer.txt"
  "bad-input corpus|build/ci/hardening/corpus.txt"
  "bad-input corpus, sanitized|build/sanitize/hardening/corpus.txt"
)
fuzz_figures=build/fuzz/figures.txt

commit() {
  local head
  head=$(git rev-parse --short HEAD)
  git diff --quiet HEAD -- . ":(exclude)*.md" || head="$head + changes"
  echo "$head"
}

# The machine; $1, when given, the processors the run had.
machine() {
  local cpu processors=${1:-$(nproc)}
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
  echo "${cpu:-unknown CPU}, $processors processors, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr), $(c++ --version | head -1)"
}

# Replaces what stands between the markers NAME in FILE with the text of
# the file CONTENT.
write_section() {
  local file=$1 name=$2 content=$3
  local begin="<!-- figures.sh: $name begin -->" end="<!-- figures.sh: $name end -->"
  if ! grep -qF "$begin" "$file" || ! grep -qF "$end" "$file"; then
    echo "figures: $file has no markers for $name" >&2
    exit 1
  fi
  awk -v begin="$begin" -v end="$end" -v content="$content" '
    $0 == begin { print; while ((getline line < content) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }' "$file" >"$file.new"
  mv "$file.new" "$file"
}

bench_figures() {
  cmake -S . -B "$build" -DMORVEX_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  local programs=()
  for line in "${benchmarks[@]}"; do programs+=("${line%%|*}"); done
  cmake --build "$build" -j "$jobs" --target "${programs[@]}" morvex_read_probe
  local out log
  out=$(mktemp)
  log=$(mktemp)
  # Once, before the pages change.
  local taken_at
  taken_at=$(commit)
  {
    echo "Taken at $taken_at on $(date -u '+%Y-%m-%d %H:%M UTC'): $(machine)${pin[*]:+, run under ${pin[*]}}."
    echo
  } >"$out"
  for line in "${benchmarks[@]}"; do
    local program=${line%%|*} arguments=${line#*|}
    echo "-- $program $arguments"
    # shellcheck disable=SC2086 # the arguments are words
    if ! "${pin[@]}" "$build/bin/$program" $arguments >"$log" 2>&1 || grep -q "ERROR OCCURRED" "$log"; then
      cat "$log"
      echo "figures: $program failed" >&2
      exit 1
    fi
    {
      echo "    \$ $program $arguments"
      sed -n '/^Figure/,$p' "$log" | sed 's/^/    /'
      echo
    } >>"$out"
  done
  write_section bench/README.md bench "$out"
  # The README quotes the figures, without the commands.
  {
    echo "Taken at $taken_at on $(date -u '+%Y-%m-%d'): $(machine)${pin[*]:+, run under ${pin[*]}}."
    echo
    grep -v '^    \$ ' "$out" | sed '1,2d' | cat -s
  } >"$log"
  write_section README.md bench "$log"
  rm -f "$out" "$log"
}

reliability_figures() {
  local out run=build/logs/run.txt
  out=$(mktemp)
  {
    if [ -f "$run" ]; then
      echo "The test command's last run, at $(sed -n 1p "$run") on $(sed -n 2p "$run"): $(machine "$(sed -n 3p "$run")")."
    else
      echo "The test command's last run (its commit not recorded): $(machine)."
    fi
    echo
    echo "| what | figure |"
    echo "| --- | --- |"
    for line in "${reliability[@]}"; do
      local what=${line%%|*} file=${line#*|}
      [ -f "$file" ] && echo "| $what | $(cat "$file") |"
    done
    if [ -f "$fuzz_figures" ]; then
      sed -n 's/^fuzz \([^:]*\): \(.*\)$/| fuzzing, \1 | \2 |/p' "$fuzz_figures"
    fi
  } >"$out"
  write_section README.md reliability "$out"
  write_section docs/reliability.md reliability "$out"
  # The time of each phase of that run.
  {
    if [ -f "$run" ]; then
      echo "The test command's last run, at $(sed -n 1p "$run") on $(sed -n 2p "$run"): $(machine "$(sed -n 3p "$run")")."
    fi
    echo
    sed 's/^/    /' build/logs/phases.txt
  } >"$out"
  write_section README.md test-command "$out"
  rm -f "$out"
}

# The pages whose every figure comes from this script.
checked_pages=(README.md bench/README.md)

check_pages() {
  awk '
    /<!-- figures.sh: .* begin -->/ { inside = 1; next }
    /<!-- figures.sh: .* end -->/ { inside = 0; next }
    inside || /^    / { next }
    /[0-9][0-9.,]* ?(ns|us|µs|ms|s|microseconds|milliseconds|seconds|minutes|MB|GB|kB|files\/s|a second|%)([^A-Za-z0-9]|$)/ {
      print FILENAME ":" FNR ": a figure no script writes: " $0; found = 1
    }
    END { exit found }' "${checked_pages[@]}"
}

what=("$@")
[ ${#what[@]} -gt 0 ] || what=(bench reliability)
for part in "${what[@]}"; do
  case "$part" in
    bench) bench_figures ;;
    reliability) reliability_figures ;;
    check)
      check_pages
      echo "figures: no figure in ${checked_pages[*]} but those written here"
      ;;
    *) echo "figures: bench, reliability or check, not $part" >&2; exit 2 ;;
  esac
done
[ "${what[*]}" = check ] || echo "figures: written (git diff shows what changed)"
