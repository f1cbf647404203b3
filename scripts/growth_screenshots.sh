#!/usr/bin/env bash
# Regenerates the screenshots of the growth screen in docs/: the kindergarten with
# the child on its rocking horse, and primary school after ten trainings, the
# schoolchild at its desk. A window under a virtual display, taps only.
#   scripts/growth_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "growth screenshots" "${1:-build/dev}"
virtual_display 1200x2000x24
GROW="$FORMS/UI Group - First/GrowForm(Clone)"
mkdir -p docs
SCRIPT="$WORK/input.txt"
{
  echo "320 tap $FORMS/UI Group - Third/LoadingScreen/Content/PlayBtn"
  collect_checkin 340
  echo "410 tap $FORMS/UI Group - First/HomeForm(Clone)/Content/BtnGrow"
  for i in 0 1 2 3 4 5; do echo "$((440 + i * 8)) tap $GROW/OperationLayer/Button1"; done
  shot 900 growth-kindergarten-540x960
  for i in 0 1 2 3; do echo "$((910 + i * 8)) tap $GROW/OperationLayer/Button2"; done
  shot 1400 growth-primary-school-540x960
  echo "1410 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --data-dir "$WORK/data" --package "$BUILD/package" --input "$SCRIPT"
report_contrast
echo "growth screenshots written to docs/"
