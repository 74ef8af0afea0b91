#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds and starts the game.
# Extra arguments go to tarmac-run (try --help).
#
# The package check runs once (again only when setup.sh changes), and the
# build only when a source is newer than the program, with its output shown
# only when it fails: a start is the game's own output and nothing else.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
program="$build/tarmac-run"
mkdir -p "$build"

stamp="$build/.packages-checked"
if [ ! -f "$stamp" ] || [ "$root/scripts/setup.sh" -nt "$stamp" ]; then
  "$root/scripts/setup.sh" --packages-only
  touch "$stamp"
fi

if [ ! -x "$program" ] ||
   [ -n "$(find "$root/src" "$root/CMakeLists.txt" -newer "$program" -print -quit)" ]; then
  log="$build/play-build.log"
  echo "building tarmac-run (log: $log)"
  if ! "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF \
       >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  touch "$program"  # checked: the next start compares against now
fi
exec "$program" "$@"
