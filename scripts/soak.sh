#!/usr/bin/env bash
# The soak: 100000 random commands (a fixed seed) through the headless
# program, every evaluation checked, under valgrind. Massif samples the heap
# through the whole run; the script prints the heap at the start and at the
# end and fails if it grew. Memcheck then runs a tenth of the commands and
# fails on any leak or memory error.
#
# Usage: scripts/soak.sh [commands]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests soak

commands=${1:-100000}
build=build/soak

# Optimised with debug information for valgrind's stacks: clang, and DWARF 4,
# which valgrind 3.19 reads (clang's default DWARF 5 it does not).
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-gdwarf-4 -DVARLOCK_TESTS=ON >/dev/null
cmake --build "$build" --target varlock_soak --parallel "$(nproc)"
soak=$build/tests/soak/varlock_soak

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "=== massif: $commands commands"
valgrind --tool=massif --time-unit=i --max-snapshots=200 --massif-out-file="$work/massif" \
  "$soak" "$commands" 2>"$work/massif.log" || {
  cat "$work/massif.log" >&2
  exit 1
}

# The heap in use (requested plus allocator overhead) at each snapshot; its
# peak over the first and over the last tenth of the run.
awk -v commands="$commands" '
  /^time=/ { time = substr($0, 6) + 0 }
  /^mem_heap_B=/ { heap = substr($0, 12) + 0 }
  /^mem_heap_extra_B=/ {
    n++; t[n] = time; h[n] = heap + substr($0, 18)
    if (time > end) end = time
  }
  END {
    for (i = 1; i <= n; i++) {
      if (h[i] > peak) peak = h[i]
      if (t[i] <= end / 10 && h[i] > first) first = h[i]
      if (t[i] >= end * 9 / 10 && h[i] > last) last = h[i]
    }
    printf "snapshots: %d over %.3g instructions\n", n, end
    printf "peak heap, first tenth of the run: %d bytes\n", first
    printf "peak heap, last tenth of the run:  %d bytes\n", last
    printf "peak heap, whole run:              %d bytes\n", peak
    printf "heap at the end:                   %d bytes\n", h[n]
    # A transient line buffer may fall in either tenth; a leak grows by far more.
    if (last > first + 16384) { print "the heap grew during the soak"; exit 1 }
    print "the heap stays flat"
  }' "$work/massif"

memcheck_commands=$((commands / 10))
echo "=== memcheck: $memcheck_commands commands"
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
  "$soak" "$memcheck_commands" 2>"$work/memcheck.log" || {
  cat "$work/memcheck.log" >&2
  exit 1
}
grep -E 'ERROR SUMMARY|in use at exit|total heap usage|definitely lost|All heap blocks' \
  "$work/memcheck.log" | sed 's/^==[0-9]*== *//'
