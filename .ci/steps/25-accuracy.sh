#!/usr/bin/env bash
# docs/accuracy.md holds the tables that the model and nec2c give today: the
# comparison with NEC2 and the model beside real stations.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh tests
scripts/accuracy/run.sh --check
