#!/usr/bin/env bash
# The whole unit and program test suite, and the short soak, built with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, no recovery, the
# library's own bounds checks on): any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/setup.sh tests clang
cmake --workflow --preset asan
