#!/usr/bin/env bash
# The libFuzzer targets of fuzz/ (scene, prefab, prefs, png, jpeg, ...),
# built with clang into build/fuzz (coverage + address + undefined checks).
#
#   scripts/fuzz.sh TARGET SECONDS   fuzz one target for that long
#   scripts/fuzz.sh build            build (or bring up to date) every target
#   scripts/fuzz.sh list             the target names
#   scripts/fuzz.sh check TARGET S   every input of the target's corpus once,
#                                    then S seconds of fuzzing (the test suite)
#   scripts/fuzz.sh long [SECONDS [TARGET...]]  every target (or those named)
#                                    in parallel until 10^7 executions or
#                                    SECONDS (default 3600) each; logs and a
#                                    summary of every target in build/fuzz/long/
#   scripts/fuzz.sh summary          that summary again
#
# Seeds live in fuzz/corpus/TARGET (our own files, plus every input that
# once crashed a target, named regress-*). What a run adds goes to
# build/fuzz/corpus/TARGET, crashes to build/fuzz/artifacts/TARGET/; a crash
# becomes a regression input once fixed: copy it into fuzz/corpus/TARGET/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

targets() { for f in "$root"/fuzz/fuzz_*.cpp; do n="$(basename "$f" .cpp)"; echo "${n#fuzz_}"; done; }

build_all() {
  "$root/scripts/setup.sh" --packages-only
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
  fi
  local t=()
  for n in $(targets); do t+=("fuzz-$n"); done
  cmake --build "$build" -j"$jobs" --target "${t[@]}"
}

binary() {
  local b="$build/fuzz-$1"
  if [ ! -x "$b" ]; then
    echo "fuzz.sh: no $b (unknown target '$1', or run scripts/fuzz.sh build first); targets: $(targets | xargs)" >&2
    exit 2
  fi
  echo "$b"
}

# A small quarantine, and freed memory handed back soon: the decoders may
# allocate 256 MB for one picture, and a shared machine's OOM killer looks
# at the whole process.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}:quarantine_size_mb=32:allocator_release_to_os_interval_ms=1000"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One fuzzing run: fresh inputs into build/fuzz/corpus/T, seeds read from fuzz/corpus/T.
run() {
  local name="$1"; shift
  local b; b="$(binary "$name")"
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  "$b" -artifact_prefix="$build/artifacts/$name/" -close_fd_mask=3 -timeout=30 -rss_limit_mb=3072 "$@" \
    "$build/corpus/$name" "$root/fuzz/corpus/$name"
}

# The figures of the last long run of every target.
summary() {
  {
    printf '%-8s %12s %9s %8s %8s %7s %s\n' target executions exec/s seconds cov corpus result
    for n in $(targets); do
      l="$build/long/$n.log"
      runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$l" | grep -oE '[0-9]+$' || echo '?')
      eps=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$l" | grep -oE '[0-9]+$' || echo '?')
      cov=$(grep -oE 'cov: [0-9]+' "$l" | tail -1 | grep -oE '[0-9]+' || echo '?')
      secs_used=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$l" | grep -oE '[0-9]+ second' | grep -oE '[0-9]+' || echo '?')
      files=$(ls "$build/corpus/$n" 2>/dev/null | wc -l)
      seeds=$(ls "$root/fuzz/corpus/$n" | wc -l)
      result=$(grep -q '^exit 0$' "$l" && echo clean || echo "FAILED (see $l)")
      printf '%-8s %12s %9s %8s %8s %7s %s\n' "$n" "$runs" "$eps" "$secs_used" "$cov" "$((files + seeds))" "$result"
    done
  } | tee "$build/long/summary.txt"
  ! grep -q FAILED "$build/long/summary.txt"
}

case "${1:-}" in
  build) build_all ;;
  list) targets ;;
  check)
    [ $# -eq 3 ] || { echo "usage: scripts/fuzz.sh check TARGET SECONDS" >&2; exit 2; }
    # A plain test build without the fuzz build: skipped (ctest's exit
    # code 77) with the reason, unless TR_FUZZ_REQUIRED=1 (scripts/test.sh,
    # which builds the targets first) makes a missing target a failure.
    if [ ! -x "$build/fuzz-$2" ] && [ "${TR_FUZZ_REQUIRED:-0}" != 1 ] && [ -f "$root/fuzz/fuzz_$2.cpp" ]; then
      echo "fuzz.sh: skipped: $build/fuzz-$2 is not built (scripts/fuzz.sh build, clang)"
      exit 77
    fi
    b="$(binary "$2")"
    seeds=("$root/fuzz/corpus/$2"/*)
    [ -e "${seeds[0]}" ] || { echo "fuzz.sh: fuzz/corpus/$2 is empty" >&2; exit 1; }
    # Every seed and regression input once, then a short run from them.
    tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
    "$b" -close_fd_mask=3 -timeout=30 -runs=0 -artifact_prefix="$tmp/" "$root/fuzz/corpus/$2"
    "$b" -close_fd_mask=3 -timeout=30 -rss_limit_mb=3072 -max_total_time="$3" -artifact_prefix="$tmp/" \
      "$tmp" "$root/fuzz/corpus/$2"
    ;;
  long)
    secs="${2:-3600}"
    shift $(( $# > 1 ? 2 : 1 ))
    chosen=("$@")
    [ ${#chosen[@]} -gt 0 ] || chosen=($(targets))
    mkdir -p "$build/long"
    pids=()
    for n in "${chosen[@]}"; do
      # A long timeout: on a loaded machine a unit can stall for tens of
      # seconds without being slow itself (every such unit ran in ms alone).
      ( run "$n" -runs=10000000 -max_total_time="$secs" -timeout=180 -print_final_stats=1 >"$build/long/$n.log" 2>&1;
        echo "exit $?" >>"$build/long/$n.log" ) &
      pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || true; done
    summary
    ;;
  summary) summary ;;
  ""|-h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' ;;
  *)
    [ $# -eq 2 ] || { echo "usage: scripts/fuzz.sh TARGET SECONDS (or build, list, check, long)" >&2; exit 2; }
    run "$1" -max_total_time="$2" -print_final_stats=1
    ;;
esac
