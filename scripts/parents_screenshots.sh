#!/usr/bin/env bash
# Regenerates the parents' screens in docs/ (the gate, the corner after a week of play
# and the rest screen) at 540 x 960 under a virtual display, and prints the lowest text
# contrast of each.
#   scripts/parents_screenshots.sh [build-dir]     (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "parents screenshots" "${1:-build/ci}" "${1:-build/ci}/tests/frontend_tests"
TESTS="$BUILD/tests/frontend_tests"
mkdir -p docs
PINYINRUN_SCREENSHOT_DIR="$PWD/docs" PINYINRUN_TEXTS_DIR="$WORK" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$TESTS" --gtest_filter='ParentsScreens.*' >"${TMPDIR:-/tmp}/parents_screenshots.log" 2>&1 ||
  { echo "parents screenshots: the test failed (see ${TMPDIR:-/tmp}/parents_screenshots.log)" >&2; exit 1; }
report_contrast
echo "parents' screenshots written to docs/"
