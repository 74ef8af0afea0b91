#!/usr/bin/env bash
# A publisher's preview of the cross-promotion ads: serves the sample remote
# settings (assets/promo/preview/remote_settings.json) and the sample
# creatives beside it from a loopback web server, and starts the game
# against it, so the downloaded creatives replace the built-in pictures of
# the slots and interstitials and a tap shows which address opens (the log
# line "open address" / "opened").
#
#   scripts/preview-ads.sh [DIR] [-- tarmac-run options]
#
# DIR: a folder with your own remote_settings.json and creatives to try
# instead of the samples ("{base}" in the settings stands for the server's
# address). The game keeps its preferences and the settings cache in a
# temporary folder, so the preview never touches a player's own data.
# PREVIEW_BINARY=path runs that tarmac-run build instead of building the
# release one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/assets/promo/preview"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then src="$(cd "$1" && pwd)"; shift; fi
[ "${1:-}" = "--" ] && shift
[ -f "$src/remote_settings.json" ] || { echo "no remote_settings.json in $src" >&2; exit 1; }

work="$(mktemp -d)"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www" "$work/data"
cp "$src"/* "$work/www/"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
base="http://127.0.0.1:$port"
python3 - "$work/www/remote_settings.json" "$base" <<'PY'
import sys
path, base = sys.argv[1], sys.argv[2]
text = open(path).read().replace("{base}", base)
open(path, "w").write(text)
PY
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('$base/remote_settings.json', timeout=1)" 2>/dev/null && break
  sleep 0.1
done
echo "preview: serving $src at $base"

binary="${PREVIEW_BINARY:-}"
if [ -z "$binary" ]; then
  "$root/scripts/setup.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF
  binary="$root/build/release/tarmac-run"
fi
"$binary" --data-dir "$work/data" --remote-settings "$base/remote_settings.json" "$@"
