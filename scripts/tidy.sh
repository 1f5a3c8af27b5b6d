#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over the program's own
# sources (not the tests, benchmarks or fuzzers) and fails on any finding.
#
#   scripts/tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests tidy
build=build/tidy
cmake --preset dev -B "$build" >/dev/null
folders='app|cli|chart|sweep|session|shell|entry|results|layout|terminal|console|store|text|model|tools'
# The compile commands are GCC's; clang-tidy need not know its warning options.
# musl's files in model/maths/musl are kept as musl wrote them.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
  "^$PWD/(?!model/maths/musl/)($folders)/" >"$build/tidy.log" 2>&1 || true
if grep -E '(warning|error):' "$build/tidy.log"; then
  echo "tidy: the findings above break .clang-tidy" >&2
  exit 1
fi
echo "tidy: clean"
