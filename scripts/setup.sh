#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds incrementally into the given build directory.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake args...]
#        scripts/setup.sh --packages-only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; shift

pkgs=(build-essential cmake ninja-build pkg-config
      libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libbullet-dev libsqlite3-dev
      libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core
      libcurl4-openssl-dev nlohmann-json3-dev libglm-dev zlib1g-dev
      zip  # scripts/pack-assets.sh
      libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
      clang-14 libclang-rt-14-dev libfuzzer-14-dev)  # the fuzz targets (scripts/fuzz.sh)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
[ "$build" = "--packages-only" ] && exit 0

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "$@"
fi
cmake --build "$build" -j"$(nproc)"
