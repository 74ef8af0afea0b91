#!/usr/bin/env bash
# The CPU a whole headless start costs, the program's loading and linking
# included: runs `tarmac-run --headless --frames 1` RUNS times (default 20)
# after one warm-up, each with a fresh data folder, and prints the median,
# minimum and maximum of its user + system time (the kernel's accounting of
# the finished child) in milliseconds.
#   scripts/bench-start.sh [PROGRAM]   (default build/release/tarmac-run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/tarmac-run}"
[[ -x "$program" ]] || { echo "no program at $program (build it: cmake --build build/release)" >&2; exit 1; }
exec python3 - "$program" "$root/assets" "${RUNS:-20}" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile
program, assets, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = []
with tempfile.TemporaryDirectory() as tmp:
    for i in range(runs + 1):  # the first run only warms the file cache
        data = os.path.join(tmp, "run")
        shutil.rmtree(data, ignore_errors=True)
        os.mkdir(data)
        env = dict(os.environ, TARMAC_DATA_DIR=data, SDL_AUDIODRIVER="dummy")
        p = subprocess.Popen([program, "--headless", "--frames", "1", "--asset-dir", assets], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        if status != 0:
            sys.exit(f"{program} failed (status {status})")
        if i > 0:
            times.append((usage.ru_utime + usage.ru_stime) * 1000)
times.sort()
print(f"headless start to first frame, CPU: median {statistics.median(times):.1f} ms "
      f"(min {times[0]:.1f}, max {times[-1]:.1f}, {len(times)} runs)")
PY
