#!/usr/bin/env bash
# Regenerates docs/radials.svg, the chart in the README: the power radiated
# and the radials' RF input resistance against the number of radials, for the worked
# design (examples/worked.toml), drawn by the built program's own sweep.
#
#   scripts/readme_chart.sh [binary] [output.svg]
#
# Without a binary argument, build/dev/varlock is used, and built first.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${1:-build/dev/varlock}
output=${2:-docs/radials.svg}
if [ $# -eq 0 ]; then cmake --workflow --preset build >/dev/null; fi

"$binary" sweep examples/worked.toml N=1:60:1 --plot "$output" \
  --y power_radiated_W,radial_rf_resistance_ohm
echo "wrote $output"
