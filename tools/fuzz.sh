#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time, all at the same time, and fails
# when any of them finds a crash, a sanitizer report, a failed property or a hang.
#
#   tools/fuzz.sh BUILD_DIR SECONDS [TARGET...]     (targets by name, e.g. roster_line; default all)
#
# Each target starts from its checked-in seed corpus (tests/fuzz/corpus/TARGET, only read) and
# keeps what it finds in BUILD_DIR/fuzz-work/TARGET/corpus; a failing input lands in
# BUILD_DIR/fuzz-work/TARGET/artifacts/ and can be run again with BUILD_DIR/fuzz_TARGET FILE.
set -uo pipefail

build=${1:?usage: tools/fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: tools/fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=$root/tests/fuzz/corpus

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for exe in "$build"/fuzz_*; do
    [[ -x $exe ]] && targets+=("${exe##*/fuzz_}")
  done
fi
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "fuzz.sh: no fuzz targets in $build" >&2
  exit 1
fi

# An input that runs longer than this is a hang; a run that outlives its time by far is stuck.
per_input_timeout=10
hard_limit=$((seconds + 120))

declare -A pids
for t in "${targets[@]}"; do
  work=$build/fuzz-work/$t
  mkdir -p "$work/corpus" "$work/artifacts"
  [[ -d $seeds/$t ]] || { echo "fuzz.sh: no seed corpus $seeds/$t" >&2; exit 1; }
  timeout --kill-after=10 "$hard_limit" \
    "$build/fuzz_$t" "$work/corpus" "$seeds/$t" \
      -max_total_time="$seconds" -timeout="$per_input_timeout" -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
      >"$work/log" 2>&1 &
  pids[$t]=$!
done

passed=0
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-work/$t/log" | grep -o '[0-9]*$')
    echo "fuzz $t: ok, ${runs:-?} inputs in ${seconds}s"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FAILED (log: $build/fuzz-work/$t/log)"
    grep -E 'ERROR|property failed|runtime error|Test unit written|SUMMARY' "$build/fuzz-work/$t/log" | head -20
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
