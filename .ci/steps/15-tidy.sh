#!/usr/bin/env bash
# clang-tidy clean on the program's own sources, by the checked-in .clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/tidy.sh
