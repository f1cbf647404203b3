#!/usr/bin/env bash
# Regenerates the block battles' screenshots in docs/: a seeded hit-brick battle shot
# while the runner smashes through a syllable, a seeded stack battle shot once the
# water has risen round the towers, the longest verse's line at its start, and the guide
# in a first hit-brick race. Both run in a window under a virtual display,
# typed by input scripts.
#   scripts/block_screenshots.sh [build-dir]     (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/screenshot_env.sh "block screenshots" "${1:-build/dev}"
virtual_display 1280x2000x24
mkdir -p docs
TABLES=assets/package/Assets/GameMain/GMResources/DataTables/Txt
# The submit key ("好") at the end of the keyboard's last row, on the 1080 x 1920 canvas.
ENTER_TAP="972 1800"

# Syllables of level $2 of table $1, one a line, marks left out.
syllables() {
  awk -F'\t' -v id="$2" '!/^#/ && $2 == id { print $5; exit }' "$TABLES/$1.txt" | tr -d '，。？！,.?! ' | tr '|' '\n'
}
# A data folder whose store holds level $2 of mode $1, as a child who got that far.
data_dir() {
  mkdir -p "$WORK/$1"
  printf '{\n\t"GameModeLevel%d": {\n\t\t"int": %d\n\t}\n}\n' "$1" "$2" > "$WORK/$1/settings.json"
  echo "$WORK/$1"
}

# Hit-brick: a four-character idiom; the child types a key every quarter second and
# submits each syllable. Play begins at frame 15 + 3.1 s; the picture is taken while the
# runner is halfway through the second syllable's bricks.
HIT_LEVEL=${SCREENSHOT_HIT_LEVEL:-65}
mapfile -t WORDS < <(syllables LevelInfo3 "$HIT_LEVEL")
[ "${#WORDS[@]}" -gt 1 ] || { echo "block screenshots: hit-brick level $HIT_LEVEL is not in LevelInfo3" >&2; exit 1; }
SCRIPT="$WORK/hit.txt"
{
  frame=275
  for ((w = 0; w < ${#WORDS[@]}; w++)); do
    word=${WORDS[w]}
    for ((i = 0; i < ${#word}; i++)); do
      echo "$frame key ${word:i:1}"
      frame=$((frame + 15))
    done
    echo "$frame tap $ENTER_TAP"
    if [ "$w" -eq 1 ]; then shot "$((frame + 40))" hit-brick-smash; fi
    frame=$((frame + 15))
  done
  echo "$((frame + 400)) quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 3 --data-dir "$(data_dir 3 "$HIT_LEVEL")" --package "$BUILD/package" \
  --input "$SCRIPT" --trace

# Stack: the first verse typed by a slow child, a letter every three seconds, so the
# water has risen twice and laps at the tower when the picture is taken.
STACK_LEVEL=${SCREENSHOT_STACK_LEVEL:-1}
LETTERS=$(syllables LevelInfo4 "$STACK_LEVEL" | tr -d '\n')
[ -n "$LETTERS" ] || { echo "block screenshots: stack level $STACK_LEVEL is not in LevelInfo4" >&2; exit 1; }
SCRIPT="$WORK/stack.txt"
{
  frame=275
  for ((i = 0; i < ${#LETTERS}; i++)); do
    echo "$frame key ${LETTERS:i:1}"
    frame=$((frame + 180))
  done
  shot "$((275 + ${SCREENSHOT_STACK_AT:-700}))" stack-water
  echo "$((frame + 300)) quit"
} > "$SCRIPT"
sort -n -o "$SCRIPT" "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 4 --data-dir "$(data_dir 4 "$STACK_LEVEL")" --package "$BUILD/package" \
  --input "$SCRIPT" --trace
# The longest verse of the stack table at the start of its battle: the whole line,
# characters over their syllables, inside its panel.
LONG_LEVEL=${SCREENSHOT_LONG_VERSE_LEVEL:-44}
SCRIPT="$WORK/long-verse.txt"
{
  shot 330 stack-verse-long-540x960
  echo "340 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 4 --data-dir "$(data_dir 4 "$LONG_LEVEL")" --package "$BUILD/package" \
  --input "$SCRIPT"
# The guide in a child's first hit-brick race (the first race's steps done): it points
# at the first letter of the first syllable on the HUD's keyboard.
GUIDE_DATA="$WORK/guide"
mkdir -p "$GUIDE_DATA"
printf '{\n\t"GameModeLevel3": {\n\t\t"int": 1\n\t},\n\t"GuideKey_0": {\n\t\t"bool": true\n\t},\n\t"GuideKey_1": {\n\t\t"bool": true\n\t}\n}\n' \
  > "$GUIDE_DATA/settings.json"
SCRIPT="$WORK/guide.txt"
{
  shot 330 guide-hit-brick-540x960
  echo "340 quit"
} > "$SCRIPT"
"$EXE" --window 540x960 --seed 7 --battle 3 --data-dir "$GUIDE_DATA" --package "$BUILD/package" --input "$SCRIPT"
report_contrast
echo "block battle screenshots written to docs/"
