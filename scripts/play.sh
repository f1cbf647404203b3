#!/usr/bin/env bash
# Installs what is needed, builds and runs the game: in a window where a display
# exists, else the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/pinyinrun "$@"
else
  echo "No display: running the headless demo."
  exec ./build/release/app/pinyinrun --headless --frames 600 "$@"
fi
