#!/usr/bin/env bash
# Prints the #include arrows between the source folders: one line per
# "from -> to (count)", folder = src/<top> or src/platform/<part>, with the
# log and the maths of platform/core counted as their own folder "base".
# With --check, fails (exit 1) on an arrow that runs backwards:
#   base -> core -> services -> ad kit -> game, and inside each layer the
#   order below (the ad kit, "ads", sits under the game's level and menu).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"

folder_of() {  # path relative to src/ -> folder name
  case "$1" in
    platform/core/log.*|platform/core/math.*) echo base ;;
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    */*) echo "$1" | cut -d/ -f1 ;;
    *) echo app ;;
  esac
}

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

arrows="$(
  find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | while read -r file; do
    from="$(folder_of "$file")"
    grep -oE '^\s*#\s*include\s+"[^"]+"' "$file" | sed -E 's/.*"([^"]+)"/\1/' | while read -r inc; do
      [ -e "$inc" ] || continue  # not one of ours
      to="$(folder_of "$inc")"
      [ "$from" = "$to" ] || echo "$from -> $to"
    done
  done | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}'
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
