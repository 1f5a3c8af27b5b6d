#!/usr/bin/env bash
# The libFuzzer targets: builds them (the fuzz preset) and runs each for a
# fixed time from a scratch copy of its seed corpus in fuzz/corpus/, so the
# repository's corpus stays as it is. Any finding fails the run: a broken
# property, a crash, a sanitizer report, a leak or a timeout. The figures of
# each target are printed at the end.
#
# VARLOCK_FUZZ_SECONDS sets the time per target (30 by default).
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${VARLOCK_FUZZ_SECONDS:-30}
scripts/setup.sh program clang

targets=(parse_number line_editor number_entry program evaluate_design command_line)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzzer}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The targets run side by side, each on one core.
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target/corpus" "$scratch/$target/findings"
  cp fuzz/corpus/"$target"/* "$scratch/$target/corpus/"
  build/fuzz/fuzz/"${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$scratch/$target/findings/" \
    "$scratch/$target/corpus" >"$scratch/$target/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "=== $target: FINDING" >&2
    tail -n 40 "$scratch/$target/log" >&2
    for finding in "$scratch/$target/findings"/*; do
      [ -e "$finding" ] || continue
      echo "--- reproducer $(basename "$finding") (hex):" >&2
      od -An -tx1 -v "$finding" | head -n 40 >&2
    done
  fi
done

printf '%-16s %12s %8s %10s\n' target executions seconds "exec/s"
for target in "${targets[@]}"; do
  log=$scratch/$target/log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  printf '%-16s %12s %8s %10s\n' "$target" "${runs:-?}" "${time:-?}" "${rate:-?}"
done
exit "$failed"
