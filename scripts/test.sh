#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds with the sanitizers
# and runs the whole test suite through ctest (one process per test), then,
# when no ctest arguments are given, runs the whole test binary shuffled in
# ONE process for each seed in TR_SHUFFLE_SEEDS (default "1"; CI time is counted), so state
# that leaks from one test into another fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# -O1 with line tables only: sanitizer reports keep their file:line, and the
# build takes well under half the time of -O2 -g.
# Warning-free, and kept so: a warning fails CI's build.
"$root/scripts/setup.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTR_SANITIZE=ON -DTR_BUILD_BENCH=OFF -DTR_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
# The fuzz targets (clang, build/fuzz); ctest runs each over its corpus.
"$root/scripts/fuzz.sh" build
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TR_FUZZ_REQUIRED=1  # built just above: a missing target fails, not skips
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$root/build/test"
ctest --output-on-failure -j"$(nproc)" "$@"
if [ $# -eq 0 ]; then
  for seed in ${TR_SHUFFLE_SEEDS:-1}; do
    echo "whole test binary, shuffled in one process, seed $seed"
    log="$root/build/test/shuffled-$seed.log"
    if ! ./tarmac-tests --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
      grep -E "^\[  FAILED  \]|Failure|ERROR: AddressSanitizer|runtime error" "$log" | head -40 || true
      echo "shuffled run with seed $seed failed; full output in $log" >&2
      exit 1
    fi
    tail -n 1 "$log"
  done
fi
