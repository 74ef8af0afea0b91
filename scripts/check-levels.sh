#!/usr/bin/env bash
# Drives every level of every mode headless with the autopilot and reports
# (the long check; the test suite runs a sample). Extra arguments replace
# the modes, e.g. scripts/check-levels.sh 0:1-50 3
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(0 1 2 3)
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
status=0
for m in "${modes[@]}"; do
  "$root/build/release/tarmac-run" --headless --data-dir "$data" --check-levels "$m" 2>/dev/null || status=1
done
exit $status
