#!/usr/bin/env bash
# Installs every Debian 12 package the game, its tests and its asset tools need.
# Packages are installed without their recommendations, so every one the build uses is
# named here, even where apt would pull it in on its own: clang-14's sanitizer and
# fuzzer runtimes live in libclang-rt-14-dev, which clang-14 only recommends.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  nlohmann-json3-dev zlib1g-dev libcurl4-openssl-dev libpcre2-dev libmd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libepoxy-dev
  libfontconfig1-dev fonts-noto-cjk
  xvfb xauth libgl1-mesa-dri mesa-utils
  librsvg2-bin sox python3 unicode-data python3-pil
  libespeak-ng-dev espeak-ng-data
  libcpp-httplib-dev libsqlite3-dev
  appstream desktop-file-utils dpkg-dev file man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
