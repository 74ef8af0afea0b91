#!/usr/bin/env bash
# Prints the #include arrows between the source folders: one line per
# "from -> to (count)", folder = src/<top> or src/platform/<part>, with the
# log (log.*, log_*) and the maths of platform/core counted as their own
# folder "base".
# With --check, fails (exit 1) on an arrow that runs backwards:
#   base -> core -> services -> ad kit -> game, and inside each layer the
#   order below (the ad kit, "ads", sits under the game's level and menu).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"

# Layers, lowest first; a folder may include only folders of a lower rank or
# its own. Folders in one quoted group share a rank and include none of each
# other. A folder missing here ranks above all, so including it fails the
# check until it is placed.
ranks=(
  "base"
  "platform/core"
  "platform/image platform/font platform/os"
  "platform/gfx platform/audio"
  "platform/input platform/mesh"
  "platform/render platform/physics platform/prefs"
  "platform/ui platform/net"
  "platform/ads"
  "platform/window"
  "state"
  "ads"
  "level menu"
  "app"
)
rank_of() {
  local i=0
  for group in "${ranks[@]}"; do
    for f in $group; do [ "$f" = "$1" ] && { echo $i; return; }; done
    i=$((i + 1))
  done
  echo 99
}

# One pass: every file under src/ ("F path"), then every quoted include
# ("I file included"), mapped to folders in awk; an include that names no
# file of ours (a system header in quotes) is skipped.
arrows="$(
  {
    find . -type f | sed 's|^\./|F |'
    grep -rHE '^\s*#\s*include\s+"[^"]+"' --include='*.h' --include='*.cpp' . |
      sed -E 's|^\./||; s|^([^:]+):.*"([^"]+)".*$|I \1 \2|'
  } | awk '
    # folder of a path relative to src/: src/<top> or src/platform/<part>,
    # with the log and the maths of platform/core counted as "base"
    function folder(p, parts) {
      if (p ~ /^platform\/core\/(log\.|log_|math\.)/) return "base"
      split(p, parts, "/")
      if (p ~ /^platform\//) return parts[1] "/" parts[2]
      if (p ~ /\//) return parts[1]
      return "app"
    }
    $1 == "F" { have[$2] = 1; next }
    $1 == "I" && ($3 in have) { from = folder($2); to = folder($3); if (from != to) print from " -> " to }
  ' | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}'
)"
echo "$arrows"

if [ "${1:-}" = "--check" ]; then
  bad=0
  while read -r from _ to _; do
    [ -n "$from" ] || continue
    if [ "$(rank_of "$from")" -le "$(rank_of "$to")" ]; then
      echo "backwards: $from -> $to" >&2
      bad=1
    fi
  done <<<"$arrows"
  exit $bad
fi
