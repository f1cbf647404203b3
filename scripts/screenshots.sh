#!/usr/bin/env bash
# Regenerates the game's screenshots in docs/: a seeded match battle in a window under
# a virtual display, typed by an input script, shot before the start, in mid-race and
# during the victory camera move.
#   scripts/screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
BUILD=${1:-build/dev}
EXE="$BUILD/app/pinyinrun"
[ -x "$EXE" ] || { echo "screenshots: build the game first ($EXE is missing)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT

if [ -z "${DISPLAY:-}" ]; then
  DISPLAY_NUM=${SCREENSHOT_DISPLAY:-:93}
  Xvfb "$DISPLAY_NUM" -screen 0 1280x2000x24 >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=$DISPLAY_NUM
  sleep 1
fi

# The level 1 text of the match mode, letter by letter, typed four letters a second
# once play begins (4.1 s after the reset).
LETTERS=${SCREENSHOT_LETTERS:-}
if [ -z "$LETTERS" ]; then
  TABLE=assets/package/Assets/GameMain/GMResources/DataTables/Txt/LevelInfo1.txt
  LETTERS=$(awk -F'\t' '!/^#/ && $2 == "1" { print $5; exit }' "$TABLE" | tr -d '|，。？！,.?! ')
fi
SCRIPT="$WORK/input.txt"
{
  echo "200 screenshot $PWD/docs/battle-start.png"
  frame=520
  count=0
  total=${#LETTERS}
  for ((i = 0; i < total; i++)); do
    echo "$frame key ${LETTERS:i:1}"
    frame=$((frame + 15))
    count=$((count + 1))
    if [ "$count" -eq $((total / 2)) ]; then echo "$((frame - 5)) screenshot $PWD/docs/battle-mid-race.png"; fi
  done
  echo "$((frame + 50)) screenshot $PWD/docs/battle-victory-camera.png"
  echo "$((frame + 200)) quit"
} > "$SCRIPT"

"$EXE" --window 960x540 --seed 7 --battle 1 --data-dir "$WORK/data" --package "$BUILD/package" --input "$SCRIPT" \
  --trace
echo "screenshots written to docs/"

# The battle screens as a phone shows them, upright at 540 x 960 and 1080 x 1920: the
# HUD with the runners' heads on the progress line and the settlement after the race.
for SIZE in 540x960 1080x1920; do
  PORTRAIT="$WORK/portrait-$SIZE.txt"
  {
    echo "440 screenshot $PWD/docs/hud-race-$SIZE.png"
    echo "480 key ${LETTERS:0:1}"
    echo "495 key ${LETTERS:1:1}"
    echo "900 screenshot $PWD/docs/settlement-$SIZE.png"
    echo "910 quit"
  } > "$PORTRAIT"
  "$EXE" --window "$SIZE" --seed 7 --battle 1 --data-dir "$WORK/data-$SIZE" --package "$BUILD/package" \
    --input "$PORTRAIT" >/dev/null
done
echo "battle screen shots written to docs/"
