#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds and starts the game.
# Extra arguments go to tarmac-run (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF
exec "$root/build/release/tarmac-run" "$@"
