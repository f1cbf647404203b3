#!/usr/bin/env bash
# Configures and builds one preset: scripts/build.sh <preset>
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pinyinrun-ccache}"
# Paths inside the clone are hashed relative to it, so a fresh clone reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake --preset "$preset" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL caps the jobs on a machine shared with other builds.
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
