#!/usr/bin/env bash
# Builds the browser version into build/web/ and serves it on http://127.0.0.1:8080/.
#   scripts/web.sh            install, build and serve
#   scripts/web.sh --build    install and build only
# The asset package comes from the desktop build (build/ci/package), which is made first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/install-web-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pinyinrun-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target package_assets
# emcc's JavaScript optimiser needs Debian's node modules when another node comes first.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
if [ "${1:-}" = "--build" ]; then exit 0; fi
echo "Serving build/web on http://127.0.0.1:8080/ (Ctrl-C stops)"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web
