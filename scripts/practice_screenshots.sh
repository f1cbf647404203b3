#!/usr/bin/env bash
# Regenerates the practice screenshots in docs/: the home screen with the practice card
# open (a mistake book with three syllables due is put into a fresh data folder), the
# practice race it starts, a match race whose tiles show the tone marks, upright at
# 540 x 960, and the last cards of the home screen, in a window under a virtual display.
#   scripts/practice_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "practice screenshots" "${1:-build/dev}"

# Three syllables got wrong long ago, all due: 绿 lv, 女 nv, 十 shi.
mkdir -p "$WORK/data"
python3 - "$WORK/data/settings.json" <<'PY'
import json, sys
entries = [{"mSyllable": s, "mBox": 1, "mDueDay": 0, "mLastDay": 0, "mWrong": 1, "mRight": 0,
            "mConfusions": [{"mTyped": t, "mCount": 1}]} for s, t in (("lv", "lu"), ("nv", "nu"), ("shi", "si"))]
book = {"mVersion": 1, "mList": entries}
json.dump({"MistakeBook": {"string": json.dumps(book, ensure_ascii=False, separators=(",", ":"))}},
          open(sys.argv[1], "w"), ensure_ascii=False, indent=1)
PY

HOME_FORM="$FORMS/UI Group - First/HomeForm(Clone)"
{
  echo "420 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
  collect_checkin 440
  shot 520 practice-card-540x960
  echo "530 tap $HOME_FORM/Content/mList/Content/4"
  echo "820 key s"
  echo "835 key h"
  echo "850 key i"
  echo "865 key l"
  shot 900 practice-race-540x960
  echo "910 quit"
} > "$WORK/play.txt"

virtual_display 1280x2000x24
mkdir -p docs
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$EXE" --window 540x960 --seed 0 --data-dir "$WORK/data" \
  --package "$BUILD/package" --input "$WORK/play.txt"

# A match race of 大家一起玩, written dà|jiā|yì|qǐ|wán (一 with the tone it takes before
# the next syllable), stored as the level reached; the child has typed its first word.
# Play starts 4.1 s after the countdown, which starts at frame 15.
mkdir -p "$WORK/race"
printf '{\n\t"GameModeLevel1": {\n\t\t"int": 62\n\t}\n}\n' > "$WORK/race/settings.json"
cat > "$WORK/race.txt" <<SCRIPT
280 key d
295 key a
310 key j
325 key i
340 key a
400 screenshot $PWD/docs/toned-tiles-540x960.png
400 texts $WORK/toned-tiles-540x960.json
410 quit
SCRIPT
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$EXE" --window 540x960 --seed 7 --battle 1 --data-dir "$WORK/race" \
  --package "$BUILD/package" --input "$WORK/race.txt"
# The end of the home screen's cards, swiped to as a child does: the practice card
# (nothing due yet, so locked), the lessons and a class's word list, at both upright
# sizes.
printf '苹果,ping|guo\n小花\n太阳,tai|yang\n' > "$WORK/一年级.txt"
for size in 540x960 1080x1920; do
  mkdir -p "$WORK/end-$size"
  "$EXE" --headless --data-dir "$WORK/end-$size" --package "$BUILD/package" --import-words "$WORK/一年级.txt" >/dev/null
  {
    echo "320 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
    collect_checkin 340
    # Three drags bring the practice card whole into view, a fourth the lessons', and
    # the rest reach the end, the word list's card.
    for k in 0 1 2; do echo "$((420 + k * 30)) swipe 980 1000 100 1000"; done
    shot 520 "carousel-practice-$size"
    echo "530 swipe 980 1000 100 1000"
    shot 570 "carousel-lessons-$size"
    for k in 0 1 2; do echo "$((580 + k * 30)) swipe 980 1000 100 1000"; done
    shot 700 "carousel-end-$size"
    echo "710 quit"
  } > "$WORK/end-$size.txt"
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$EXE" --window "$size" --seed 0 --data-dir "$WORK/end-$size" \
    --package "$BUILD/package" --input "$WORK/end-$size.txt"
done
report_contrast
echo "practice screenshots written to docs/"
