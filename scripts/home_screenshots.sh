#!/usr/bin/env bash
# Regenerates the screenshots of the loading and home screens, the settings form, the
# hero shop, the countdown hint, the ü tiles of a race, the back key's leave-race
# question and a landscape window in docs/, in a window under a virtual display, and
# prints the lowest text contrast of each screen (scripts/text_contrast.py).
#   scripts/home_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "home screenshots" "${1:-build/dev}"
virtual_display 1200x2000x24
mkdir -p docs
for size in 540x960 1080x1920; do
  SCRIPT="$WORK/input-$size.txt"
  {
    shot 60 "loading-$size"
    echo "320 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
    collect_checkin 340
    shot 410 "home-$size"
    echo "420 tap $FORMS/UI Group - First/HomeForm(Clone)/Content/TopBar/BtnSetting"
    shot 470 "settings-$size"
    echo "480 tap $FORMS/UI Group - Second/SettingForm(Clone)/Content/BtnClose"
    echo "500 tap $FORMS/UI Group - First/HomeForm(Clone)/Content/BtnShop"
    # The hero preview turns up once its model has loaded.
    shot 570 "shop-$size"
    # Not enough diamonds for the unlock: the message in its red words.
    echo "580 tap $FORMS/UI Group - First/ShopForm(Clone)/Content/Bottom/mRandomBtn"
    shot 620 "shop-no-diamonds-$size"
    echo "630 quit"
  } > "$SCRIPT"
  "$EXE" --window "$size" --seed 7 --data-dir "$WORK/data-$size" --package "$BUILD/package" --input "$SCRIPT"
done
# The countdown's combo hint, shot while it grows at the start of a match battle; then
# the back key in the race: the race paused under its question.
SCRIPT="$WORK/input-countdown.txt"
{
  shot 172 countdown-540x960
  echo "330 back"
  shot 345 leave-race-540x960
  echo "360 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 1 --data-dir "$WORK/data-countdown" --package "$BUILD/package" \
  --input "$SCRIPT"
# A level spelt with v, 绿色 "lv se": the tiles write ü.
mkdir -p "$WORK/data-u"
printf '{\n\t"GameModeLevel1": {"int": 45}\n}\n' > "$WORK/data-u/settings.json"
SCRIPT="$WORK/input-u.txt"
{
  echo "290 key l"
  shot 330 u-tiles-540x960
  echo "340 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 1 --data-dir "$WORK/data-u" --package "$BUILD/package" --input "$SCRIPT"
# A landscape window: the portrait screen whole in the middle, bars at the sides.
SCRIPT="$WORK/input-landscape.txt"
{
  shot 60 loading-960x540
  echo "320 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
  collect_checkin 340
  shot 410 home-960x540
  echo "420 quit"
} > "$SCRIPT"
"$EXE" --window 960x540 --seed 7 --data-dir "$WORK/data-landscape" --package "$BUILD/package" --input "$SCRIPT"

report_contrast
echo "home screenshots written to docs/"
