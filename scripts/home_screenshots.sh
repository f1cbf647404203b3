#!/usr/bin/env bash
# Regenerates the screenshots of the home screen, the countdown hint, the settings
# form and the hero shop in docs/, at 540 x 960 and 1080 x 1920, in a window under a virtual display.
#   scripts/home_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/dev}
EXE="$BUILD/app/pinyinrun"
[ -x "$EXE" ] || { echo "home screenshots: build the game first ($EXE is missing)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  DISPLAY_NUM=${SCREENSHOT_DISPLAY:-:94}
  Xvfb "$DISPLAY_NUM" -screen 0 1200x2000x24 >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=$DISPLAY_NUM
  sleep 1
fi
FORMS="Builtin/UI/UI Form Instances"
mkdir -p docs
for size in 540x960 1080x1920; do
  SCRIPT="$WORK/input-$size.txt"
  {
    echo "60 screenshot $PWD/docs/loading-$size.png"
    echo "320 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
    # A new player's home opens the day's check-in over it: collected first.
    echo "340 tap $FORMS/UI Group - Second/CheckinForm(Clone)/Content/Panel/getButton"
    echo "370 tap $FORMS/UI Group - Third/GainForm(Clone)/Panel/BtnConfirm"
    echo "410 screenshot $PWD/docs/home-$size.png"
    echo "420 tap $FORMS/UI Group - First/HomeForm(Clone)/Content/TopBar/BtnSetting"
    echo "470 screenshot $PWD/docs/settings-$size.png"
    echo "480 tap $FORMS/UI Group - Second/SettingForm(Clone)/Content/BtnClose"
    echo "500 tap $FORMS/UI Group - First/HomeForm(Clone)/Content/BtnShop"
    # The hero preview turns up once its model has loaded.
    echo "570 screenshot $PWD/docs/shop-$size.png"
    echo "580 quit"
  } > "$SCRIPT"
  "$EXE" --window "$size" --seed 7 --data-dir "$WORK/data-$size" --package "$BUILD/package" --input "$SCRIPT"
done
# The countdown's combo hint, shot while it grows at the start of a match battle.
SCRIPT="$WORK/input-countdown.txt"
{
  echo "172 screenshot $PWD/docs/countdown-540x960.png"
  echo "210 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 1 --data-dir "$WORK/data-countdown" --package "$BUILD/package" \
  --input "$SCRIPT"
echo "home screenshots written to docs/"
