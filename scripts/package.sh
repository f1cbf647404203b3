#!/usr/bin/env bash
# Installs what is needed, builds the game for installing and makes its Debian packages:
#   build/debian/pinyinrun_<version>_amd64.deb          the game
#   build/debian/pinyinrun-server_<version>_amd64.deb   the reference game server
# Install the game with: sudo apt-get install ./build/debian/pinyinrun_*_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pinyinrun-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# A build of its own, without the tests and benchmarks a family does not need.
cmake -S . -B build/debian -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINYINRUN_TESTS=OFF -DPINYINRUN_BENCH=OFF >/dev/null
cmake --build build/debian -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd build/debian && cpack -G DEB >cpack.log 2>&1) || { cat build/debian/cpack.log; exit 1; }
ls build/debian/*.deb
