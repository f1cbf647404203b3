#!/usr/bin/env bash
# Sourced by the screenshot scripts from the project's root:
#   source scripts/screenshot_env.sh NAME BUILD [FILE...]
# checks that BUILD holds the game (and each FILE), sets EXE, FORMS and a scratch folder
# WORK removed on exit; `virtual_display`, `collect_checkin`, `shot` and
# `report_contrast` serve the scripts' inputs and what they check.
SHOT_NAME=$1
BUILD=$2
shift 2
EXE="$BUILD/app/pinyinrun"
for f in "$EXE" "$@"; do
  [ -x "$f" ] || { echo "$SHOT_NAME: build the game first ($f is missing)" >&2; exit 1; }
done
FORMS="Builtin/UI/UI Form Instances"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"; [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT

# A window needs a display: a virtual one with screen $1 when there is none, on a
# display number the server picks itself, so scripts run one after another never meet
# a server still going away.
virtual_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local numberFile="$WORK/display-number"
  Xvfb -displayfd 3 -screen 0 "$1" 3>"$numberFile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
  [ -s "$numberFile" ] || { echo "$SHOT_NAME: the virtual display did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$numberFile")"
}

# A new player's home opens the day's check-in over it: collected at frame $1 and its
# reward confirmed 30 frames later.
collect_checkin() {
  echo "$1 tap $FORMS/UI Group - Second/CheckinForm(Clone)/Content/Panel/getButton"
  echo "$(($1 + 30)) tap $FORMS/UI Group - Third/GainForm(Clone)/Panel/BtnConfirm"
}

# The input lines of a screenshot at frame $1 named $2 under docs/, with the texts it
# shows for the contrast check.
shot() {
  echo "$1 screenshot $PWD/docs/$2.png"
  echo "$1 texts $WORK/$2.json"
}

# The lowest text contrast of every picture taken by `shot` (scripts/text_contrast.py),
# and a warning when some text reads below 4.5:1; and the sizes of the road's letters
# and characters beside the keys (scripts/text_sizes.py), failing the script when they
# are too small to read.
report_contrast() {
  local py low=0 small=0 json
  # The system's interpreter, which has the Debian imaging package.
  py=$(command -v /usr/bin/python3 || command -v python3)
  for json in "$WORK"/*.json; do
    [ -e "$json" ] || continue
    "$py" scripts/text_contrast.py "docs/$(basename "$json" .json).png" "$json" || low=1
    "$py" scripts/text_sizes.py "$json" || small=1
  done
  [ "$low" = 0 ] || echo "$SHOT_NAME: some texts read below 4.5:1 (listed above)" >&2
  [ "$small" = 0 ] || { echo "$SHOT_NAME: the road's texts are too small to read (listed above)" >&2; return 1; }
}
