#!/usr/bin/env bash
# Regenerates the game's screenshots in docs/: a seeded match battle in a window under
# a virtual display, typed by an input script, shot before the start, in mid-race and
# during the victory camera move.
#   scripts/screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p docs
source scripts/screenshot_env.sh "screenshots" "${1:-build/dev}"
virtual_display 1280x2000x24

# A six-character level of the match mode, so the roads carry a row of characters; it is
# stored as the level reached before the run starts.
LEVEL=${SCREENSHOT_LEVEL:-68}
mkdir -p "$WORK/data" docs
printf '{\n\t"GameModeLevel1": {\n\t\t"int": %d\n\t}\n}\n' "$LEVEL" > "$WORK/data/settings.json"
TABLE=assets/package/Assets/GameMain/GMResources/DataTables/Txt/LevelInfo1.txt
LETTERS=$(awk -F'\t' -v id="$LEVEL" '!/^#/ && $2 == id { print $5; exit }' "$TABLE" | tr -d '|，。？！,.?! ')
[ -n "$LETTERS" ] || { echo "screenshots: level $LEVEL is not in $TABLE" >&2; exit 1; }

# Frames are sixtieths of a second of game time (a scripted window run steps the clock
# evenly). The countdown starts at frame 15 and play 4.1 s later; the child types four
# letters a second from then on.
SCRIPT="$WORK/input.txt"
{
  shot 200 battle-start
  frame=275
  total=${#LETTERS}
  for ((i = 0; i < total; i++)); do
    echo "$frame key ${LETTERS:i:1}"
    if [ "$i" -eq $((total / 2)) ]; then shot "$((frame + 8))" battle-mid-race; fi
    frame=$((frame + 15))
  done
  # The runner walks on after the last letter; the camera then flies in for a few seconds.
  shot "$((frame + ${SCREENSHOT_VICTORY_DELAY:-370}))" battle-victory-camera
  echo "$((frame + 700)) quit"
} > "$SCRIPT"

"$EXE" --window 540x960 --seed 7 --battle 1 --data-dir "$WORK/data" --package "$BUILD/package" --input "$SCRIPT" \
  --trace
report_contrast
echo "screenshots written to docs/"

# The HUD and the settlement at both phone sizes come from scripts/playthrough_screenshots.sh.
echo "battle screen shots written to docs/"
