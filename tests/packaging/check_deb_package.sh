#!/usr/bin/env bash
# Builds the two Debian packages from a built tree and checks what a family's machine
# would get: the file names, the declared dependencies, every file's place, the desktop
# entry and AppStream description as their validators see them, and the game run from
# the unpacked layout, where it must find its assets without being told.
#   usage: check_deb_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
game=$work/out/pinyinrun_${version}_amd64.deb
server=$work/out/pinyinrun-server_${version}_amd64.deb
[ -f "$game" ] || fail "no $(basename "$game"): $(ls "$work/out")"
[ -f "$server" ] || fail "no $(basename "$server"): $(ls "$work/out")"

# Dependencies: what the game loads by name, and what dpkg-shlibdeps found it linked to.
depends_of() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
for p in fonts-noto-cjk espeak-ng-data libgl1 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libespeak-ng1 libcurl4 libfontconfig1; do
  depends_of "$game" | grep -qx "$p" || fail "pinyinrun does not depend on $p: $(dpkg-deb -f "$game" Depends)"
done
for p in libsqlite3-0 libcpp-httplib0.11; do
  depends_of "$server" | grep -qx "$p" || fail "pinyinrun-server does not depend on $p: $(dpkg-deb -f "$server" Depends)"
done
depends_of "$server" | grep -q '^libsdl2' && fail "pinyinrun-server depends on SDL2, which only the game uses"
[ "$(dpkg-deb -f "$game" Section)" = games ] || fail "pinyinrun is not in section games"

# Every file is where Debian puts a game's, and nothing else is packed.
listing() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort; }
listing "$game" >"$work/game.files"
listing "$server" >"$work/server.files"
id=org.pinyinrun.PinyinRun
for f in /usr/games/pinyinrun /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$id.svg /usr/share/icons/hicolor/64x64/apps/$id.png \
         /usr/share/icons/hicolor/128x128/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
         /usr/share/man/man6/pinyinrun.6.gz \
         /usr/share/games/pinyinrun/Assets/GameMain/GMResources/DataTables/Bytes/LevelInfo1.bytes \
         /usr/share/games/pinyinrun/Assets/GameMain/GMResources/Pinyin/HanReadings.txt; do
  grep -qx "$f" "$work/game.files" || fail "pinyinrun lacks $f"
done
stray=$(grep -v -e '^/usr/games/pinyinrun$' -e '^/usr/share/games/pinyinrun/' -e '^/usr/share/applications/' \
             -e '^/usr/share/metainfo/' -e '^/usr/share/icons/hicolor/' -e '^/usr/share/man/man6/' "$work/game.files" || true)
[ -z "$stray" ] || fail "pinyinrun packs files outside a game's places: $stray"
[ "$(cat "$work/server.files")" = "$(printf '/usr/bin/pinyinrun-server\n/usr/share/man/man1/pinyinrun-server.1.gz')" ] ||
  fail "pinyinrun-server packs: $(cat "$work/server.files")"

# The unpacked files as the validators and the game see them.
root=$work/root
dpkg-deb -x "$game" "$root"
dpkg-deb -x "$server" "$root"
# Only hints are let pass: the three categories the game belongs to make one.
checked=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) || fail "the desktop entry: $checked"
grep -v ': hint: ' <<<"$checked" | grep -q . && fail "the desktop entry: $checked"
grep -qx 'Categories=Game;Education;KidsGame;' "$root/usr/share/applications/$id.desktop" || fail "the desktop entry's categories"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the AppStream description does not validate"; }
for size in 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size} px icon is $(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")"
done
for page in man6/pinyinrun.6.gz man1/pinyinrun-server.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
"$root/usr/bin/pinyinrun-server" --help | grep -q '^usage: pinyinrun-server' || fail "the packed server does not start"

# The packed game, started from its unpacked place without --package, finds the packed
# assets beside it (not the build tree's) and reaches the home screen.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$root/usr/games/pinyinrun" --headless --frames 60 \
        --data-dir "$work/data" 2>&1) || fail "the packed game failed: $out"
grep -q "the home screen is open" <<<"$out" || fail "the packed game did not reach the home screen: $out"
grep -qx "\[info\] assets: $root/usr/share/games/pinyinrun" "$work/data/pinyinrun.log" ||
  fail "the packed game did not read its own assets: $(grep "assets:" "$work/data/pinyinrun.log")"
echo "pinyinrun and pinyinrun-server packages are complete"
