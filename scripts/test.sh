#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
#   scripts/test.sh              the CI build (warnings are errors)
#   scripts/test.sh --sanitize   the same suite under address and undefined-behaviour sanitizers
# The CI build also gives every fuzz target a short run (scripts/fuzz.sh) and builds the
# browser version and plays it in headless Chromium (scripts/web.sh, tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=ci
if [ "${1:-}" = "--sanitize" ]; then preset=sanitize; fi
bash scripts/install-deps.sh
bash scripts/build.sh "$preset"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Window tests need a display; give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$(nproc)"
else
  ctest --preset "$preset" -j "$(nproc)"
fi
if [ "$preset" = ci ]; then
  FUZZ_JOBS="$(nproc)" bash scripts/fuzz.sh
  # The browser build, played in headless Chromium.
  bash scripts/web.sh --build
  node tests/web/web_page_test.mjs build/web
fi
