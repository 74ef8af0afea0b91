#!/usr/bin/env bash
# Kill soak: N times, start the game on a store that carries over from the
# last round, kill it (SIGKILL) at a random moment of the demo (the whole
# road from the start-up screen into a level and back), of a level check,
# or of a level check whose best times were cleared first (so each finish
# writes the ghost of its run), then check the store: PRAGMA
# integrity_check says ok, nothing was moved aside as corrupt, the game
# opens it again, no progress went back ("LevelPassed0".."LevelPassed3",
# "ModeUnlocked", owned cars), and every kept ghost file is whole.
#
#   scripts/kill-soak.sh N [JOBS]     (JOBS parallel stores, default 4;
#                                      KILL_SOAK_MAX_SECONDS, default 4: latest kill)
#
# Uses build/test/tarmac-run (./scripts/test.sh builds it) unless TARMAC_RUN
# names another build. Prints "N passed, N failed"; exit 1 when any failed.
# Failed rounds keep their store and log under build/kill-soak/.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:?usage: scripts/kill-soak.sh N [JOBS]}"
jobs="${2:-4}"
max="${KILL_SOAK_MAX_SECONDS:-4}"  # latest kill, seconds after the start
bin="${TARMAC_RUN:-$root/build/test/tarmac-run}"
[ -x "$bin" ] || { echo "kill-soak: no $bin (run ./scripts/test.sh, or set TARMAC_RUN)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-soak: needs the sqlite3 shell (Debian sqlite3)" >&2; exit 2; }
work="$root/build/kill-soak"
rm -rf "$work"; mkdir -p "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# KEY<TAB>VALUE of the progress keys, read through the game itself.
progress() {
  "$bin" --print-prefs --data-dir "$1" 2>/dev/null |
    awk -F'\t' '$1 ~ /^(LevelPassed[0-3]|ModeUnlocked|Car[0-9]+)$/ && $2 == "int" { print $1 "\t" $3 }'
}

# One worker: its rounds on its own store. Writes "pass" or "fail ..." per round.
worker() {
  local w="$1" rounds="$2" store="$work/store-$w" prev="$work/prev-$w" log="$work/log-$w"
  : >"$prev"
  for ((r = 1; r <= rounds; r++)); do
    local what delay
    case $(( RANDOM % 3 )) in
      0) what=(--headless --demo) ;;
      1) what=(--headless --check-levels "0:1-2") ;;
      *) what=(--headless --check-levels "2:1-2" --set-int BestTime2_1=0 --set-int BestTime2_2=0) ;;
    esac
    # A random moment: a whole run takes 1.6 s alone (sanitizer build) and
    # about twice that beside the other jobs, so anywhere from the open of
    # the store to its last writes, now and then after the run has ended.
    delay=$(awk -v s="$RANDOM$w$r" -v m="$max" 'BEGIN { srand(s); printf "%.3f", rand() * m }')
    "$bin" "${what[@]}" --data-dir "$store" >"$log" 2>&1 &
    local pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    local why=""
    if [ -f "$store/prefs.db" ]; then
      local ic
      ic="$(sqlite3 "file:$store/prefs.db?mode=ro" 'PRAGMA integrity_check' 2>&1)"
      [ "$ic" = "ok" ] || why="integrity_check: $ic"
    fi
    if [ -z "$why" ] && ls "$store"/prefs.db.corrupt-* >/dev/null 2>&1; then why="the store was moved aside as corrupt"; fi
    if [ -z "$why" ] && [ -d "$store/ghosts" ]; then
      local ghosts
      ghosts="$("$bin" --print-ghosts --data-dir "$store" 2>&1)" || why="a ghost file is not whole: $(printf '%s' "$ghosts" | grep -v $'\tok\t' | head -1)"
    fi
    local now
    now="$(progress "$store")"
    if [ -z "$why" ]; then
      # Every key of the last round must still be there, at least as high.
      while IFS=$'\t' read -r k v; do
        [ -n "$k" ] || continue
        local v2
        v2="$(printf '%s\n' "$now" | awk -F'\t' -v k="$k" '$1 == k { print $2 }')"
        if [ -z "$v2" ] || [ "$v2" -lt "$v" ]; then why="progress went back: $k $v -> ${v2:-absent}"; break; fi
      done <"$prev"
    fi
    if [ -z "$why" ]; then
      echo pass
      printf '%s\n' "$now" >"$prev"
    else
      echo "fail worker $w round $r (${what[*]}, killed after ${delay}s): $why"
      local keep="$work/failed-$w-$r"
      mkdir -p "$keep"; cp -r "$store" "$keep/"; cp "$log" "$keep/"; printf '%s\n' "$now" >"$keep/progress"
      cp "$prev" "$keep/previous"
      printf '%s\n' "$now" >"$prev"
    fi
  done
}

per=$(( n / jobs )); extra=$(( n % jobs ))
pids=()
for ((w = 0; w < jobs; w++)); do
  rounds=$(( per + (w < extra ? 1 : 0) ))
  (( rounds > 0 )) || continue
  worker "$w" "$rounds" >"$work/results-$w" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
cat "$work"/results-* | grep '^fail' || true
passed=$(cat "$work"/results-* | grep -c '^pass' || true)
failed=$(cat "$work"/results-* | grep -c '^fail' || true)
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -eq "$n" ]
