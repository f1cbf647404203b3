#!/usr/bin/env bash
# Configures and builds one preset: scripts/build.sh <preset>
set -euo pipefail
preset="${1:-release}"
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pinyinrun-ccache}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
