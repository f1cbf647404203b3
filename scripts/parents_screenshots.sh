#!/usr/bin/env bash
# Regenerates the parents' screens in docs/ (the gate, the corner after a week of play
# and the rest screen) at 540 x 960 under a virtual display.
#   scripts/parents_screenshots.sh [build-dir]     (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/ci}
TESTS="$BUILD/tests/frontend_tests"
[ -x "$TESTS" ] || { echo "parents screenshots: build the tests first ($TESTS is missing)" >&2; exit 1; }
mkdir -p docs
PINYINRUN_SCREENSHOT_DIR="$PWD/docs" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$TESTS" --gtest_filter='ParentsScreens.*' >"${TMPDIR:-/tmp}/parents_screenshots.log" 2>&1 ||
  { echo "parents screenshots: the test failed (see ${TMPDIR:-/tmp}/parents_screenshots.log)" >&2; exit 1; }
echo "parents' screenshots written to docs/"
