#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (extra arguments go to tarmac-bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=ON
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec "$root/build/bench/tarmac-bench" "$@"
