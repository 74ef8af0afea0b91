#!/usr/bin/env bash
# Packs the asset folder into one zip archive, as a phone's package holds
# the assets; the game reads it with --assets ARCHIVE (or TARMAC_ASSET_DIR).
# Usage: scripts/pack-assets.sh [ARCHIVE [ASSET_DIR]]
#        (defaults: build/assets.zip from assets/)
# Then:  scripts/play.sh --assets build/assets.zip
#
# Entries are the files under ASSET_DIR by their paths inside it, sorted,
# deflated, without folder entries, extra fields or hidden files; links
# are followed. The archive is written beside its final name and moved
# into place, so a failed pack never leaves half an archive there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/assets.zip}"
src="${2:-$root/assets}"

if ! command -v zip >/dev/null; then
  echo "pack-assets: zip is not installed (scripts/setup.sh --packages-only installs it)" >&2
  exit 1
fi
if [ ! -f "$src/scenes/build.json" ]; then
  echo "pack-assets: '$src' is not an asset folder (it has no scenes/build.json)" >&2
  exit 1
fi
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"
tmp="$(mktemp "$out.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
rm -f "$tmp"  # zip adds to an existing archive; it must start from nothing
(cd "$src" && find -L . -type f ! -name '.*' | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -9 -D -@ "$tmp")
mv -f "$tmp" "$out"
trap - EXIT
echo "packed $(unzip -Z1 "$out" | wc -l) files of $src into $out ($(stat -c %s "$out") bytes)"
