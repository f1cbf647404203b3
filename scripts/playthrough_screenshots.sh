#!/usr/bin/env bash
# Regenerates the screens' screenshots in docs/ from the play-through end-to-end test:
# the test plays from the home screen by taps and on-screen keys and writes its taps with
# the moments worth a picture; the game then replays them in a window under a virtual
# display, upright at 540 x 960 and 1080 x 1920.
#   scripts/playthrough_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "playthrough screenshots" "${1:-build/dev}" "${1:-build/dev}/tests/e2e_tests"
TESTS="$BUILD/tests/e2e_tests"

PINYINRUN_PLAYTHROUGH_SCRIPT="$WORK/play.txt" "$TESTS" --gtest_filter='ScreensPlayThrough.*' >/dev/null 2>&1 ||
  { echo "playthrough screenshots: the play-through test failed" >&2; exit 1; }

virtual_display 1280x2000x24

mkdir -p docs
for SIZE in 540x960 1080x1920; do
  # Each picture with the texts it shows, for the contrast check.
  sed -E -e "s#^([0-9]+) screenshot @([a-z-]+)@\$#&\n\\1 texts $WORK/\\2-$SIZE.json#" \
    -e "s#@([a-z-]+)@#$PWD/docs/\\1-$SIZE.png#" "$WORK/play.txt" > "$WORK/play-$SIZE.txt"
  mkdir -p "$WORK/data-$SIZE"
  # The seed is the test's, so the window run replays the test's play frame by frame.
  "$EXE" --window "$SIZE" --seed 0 --data-dir "$WORK/data-$SIZE" --package "$BUILD/package" \
    --input "$WORK/play-$SIZE.txt"
done
report_contrast
echo "play-through screenshots written to docs/"
