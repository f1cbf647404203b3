#!/bin/sh
# Renders every interface sprite of a built package onto one labelled sheet, to look
# at the whole set together. Usage: scripts/ui_contact_sheet.sh [build dir] [out.png]
set -eu
build=$(cd "${1:-build/dev}" && pwd)
out=${2:-$build/ui_contact_sheet.png}
case "$out" in /*) ;; *) out=$(pwd)/$out ;; esac
cd "$build/package/Assets/GameMain/GMResources/UI/Sprites"
# Backgrounds are screen-sized and would crowd the sheet out.
files=$(find . -name '*.png' ! -name 'bg_00*' | sed 's|^\./||' | sort)
montage -label '%d/%t' -pointsize 12 -background '#D8DEE9' -geometry 160x160+8+8 -tile 12x $files "$out"
echo "$out"
