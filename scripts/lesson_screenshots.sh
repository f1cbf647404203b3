#!/usr/bin/env bash
# Regenerates the lesson screenshots in docs/: the home screen's lesson card, the path
# of lessons, and the steps of the three-part spelling lesson (hear and see, type it,
# choose the tone, the result), then the contrast drill, upright at 540 x 960, in a
# window under a virtual display. The data folder holds ten lessons passed and a
# mistake book with three syllables due, two of them confusions the books contrast.
#   scripts/lesson_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "lesson screenshots" "${1:-build/dev}"

mkdir -p "$WORK/data"
python3 - "$WORK/data/settings.json" <<'PY'
import json, sys
entries = [{"mSyllable": s, "mBox": 1, "mDueDay": 0, "mLastDay": 0, "mWrong": 1, "mRight": 0,
            "mConfusions": [{"mTyped": t, "mCount": c}]} for s, t, c in (("shi", "si", 3), ("lv", "lu", 2), ("ba", "pa", 1))]
book = {"mVersion": 1, "mList": entries}
stars = [3, 3, 2, 3, 1, 2, 3, 3, 2, 3]
progress = {"mVersion": 1, "mList": [{"mId": i + 1, "mStars": s} for i, s in enumerate(stars)]}
compact = dict(ensure_ascii=False, separators=(",", ":"))
json.dump({"MistakeBook": {"string": json.dumps(book, **compact)},
           "LessonProgress": {"string": json.dumps(progress, **compact)}},
          open(sys.argv[1], "w"), ensure_ascii=False, indent=1)
PY

HOME_FORM="$FORMS/UI Group - First/HomeForm(Clone)"
PATH_FORM="$FORMS/UI Group - Second/LessonPathForm(Clone)/Content"
LESSON="$FORMS/UI Group - Second/LessonForm(Clone)/Content"
{
  echo "420 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
  collect_checkin 440
  shot 520 lesson-card-540x960
  # The practice card is brought into view; the lesson card stands beside it.
  echo "530 tap $HOME_FORM/Content/mList/Content/5"
  shot 605 lesson-path-540x960
  # Lesson 11, three-part spelling, is the one due and is scrolled to.
  echo "610 tap $PATH_FORM/mList/Content/10"
  shot 680 lesson-hear-540x960
  frame=690
  for _ in 1 2 3 4 5 6; do echo "$frame tap $LESSON/Stage/Upper/HearPanel/BtnNext"; frame=$((frame + 15)); done
  # Two letters a second, a six-year-old's pace: gua hua jia xiao duo kuai.
  frame=800
  for letter in g u a h u a j i a x i a o d u o k u a i; do
    echo "$frame key $letter"
    frame=$((frame + 30))
    [ "$frame" = 1160 ] && shot 1160 lesson-type-540x960
  done
  shot $((frame + 30)) lesson-tone-540x960
  frame=$((frame + 40))
  for tone in 1 1 1 3 1 4; do echo "$frame tap $LESSON/Keys/ToneKeys/Tone_$tone"; frame=$((frame + 40)); done
  shot $((frame + 20)) lesson-result-540x960
  echo "$((frame + 30)) tap $LESSON/Stage/Upper/ResultPanel/BtnPath"
  echo "$((frame + 80)) tap $PATH_FORM/mContrast"
  echo "$((frame + 330)) key s"
  shot $((frame + 360)) lesson-contrast-540x960
  echo "$((frame + 370)) quit"
} > "$WORK/play.txt"

virtual_display 1280x2000x24
mkdir -p docs
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$EXE" --window 540x960 --seed 0 --data-dir "$WORK/data" \
  --package "$BUILD/package" --input "$WORK/play.txt"
report_contrast
echo "lesson screenshots written to docs/"
