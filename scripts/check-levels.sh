#!/usr/bin/env bash
# Drives every level of every mode headless with the autopilot and reports
# (the long check; the test suite runs a sample). `--driver human` drives
# them at a person's pace instead. Other arguments replace the modes, e.g.
# scripts/check-levels.sh --driver human 0:1-50 3. The modes run side by
# side, each in its own process and store; their reports print in order.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF
driver=()
modes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --driver) driver=(--driver "${2:?--driver needs human or autopilot}"); shift 2 ;;
    *) modes+=("$1"); shift ;;
  esac
done
if [ ${#modes[@]} -eq 0 ]; then
  # Every mode of the game's table (one row a line in src/state/modes.h).
  count="$(grep -c '^ *{ModeKind::' "$root/src/state/modes.h")"
  [ "$count" -gt 0 ] || { echo "check-levels.sh: no mode rows in src/state/modes.h" >&2; exit 2; }
  modes=($(seq 0 $((count - 1))))
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for i in "${!modes[@]}"; do
  mkdir -p "$work/$i"
  "$root/build/release/tarmac-run" --headless --data-dir "$work/$i" --check-levels "${modes[$i]}" "${driver[@]}" \
    >"$work/$i.out" 2>/dev/null &
  pids+=($!)
done
status=0
for i in "${!modes[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$work/$i.out"
done
exit $status
