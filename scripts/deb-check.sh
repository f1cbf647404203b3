#!/usr/bin/env bash
# Installs the game's Debian packages in a fresh, minimal Debian 12 system (debootstrap),
# as a family would with apt-get, and runs the installed game there as a new user: its
# help, a headless run of 600 frames that must store the player's data in the user's
# data folder, the server's help, and the removal. Slow (the first run makes the Debian
# system); run it when the install rules, the packaging or the dependencies change.
#   usage: bash scripts/deb-check.sh [GAME.deb SERVER.deb]   (as root; without packages,
#          scripts/package.sh makes them first)
# Logs go to /tmp/deb-check.log; the project's checkout is left as it was.
set -u
[ "$(id -u)" = 0 ] || { echo "deb-check: run as root (debootstrap and chroot need it)"; exit 2; }
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  debs=("$@")
else
  bash scripts/package.sh >/tmp/deb-check-package.log 2>&1 ||
    { echo "deb-check: scripts/package.sh failed (see /tmp/deb-check-package.log)"; exit 1; }
  debs=(build/debian/pinyinrun_*_amd64.deb build/debian/pinyinrun-server_*_amd64.deb)
fi
for d in "${debs[@]}"; do [ -f "$d" ] || { echo "deb-check: no package $d"; exit 2; }; done

root=/tmp/deb-check-root
if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || { apt-get update -qq >/dev/null 2>&1; apt-get install -y -qq debootstrap >/dev/null 2>&1; }
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null)
  [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null)
  [ -n "$mirror" ] || { echo "deb-check: no Debian mirror is configured for apt"; exit 2; }
  echo "deb-check: making a minimal Debian 12 system (once) ..."
  rm -rf "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >/tmp/deb-check-debootstrap.log 2>&1 ||
    { echo "deb-check: debootstrap failed (see /tmp/deb-check-debootstrap.log)"; exit 2; }
fi
box=/tmp/deb-check-box
for m in dev sys proc; do umount -l "$box/$m" 2>/dev/null; done
if grep -q " $box/" /proc/mounts; then echo "deb-check: mounts still under $box; not removing it"; exit 2; fi
rm -rf --one-file-system "$box"; cp -a "$root" "$box"
cp /etc/resolv.conf "$box/etc/resolv.conf" 2>/dev/null
mkdir -p "$box/root/debs"
cp "${debs[@]}" "$box/root/debs/"
for m in proc sys dev; do mount --bind /$m "$box/$m"; done
trap 'for m in dev sys proc; do umount -l "$box/$m" 2>/dev/null; done' EXIT

# The steps, each a command in the fresh system; the first failing one ends the check.
# grep reads its whole input (no -q), so the command before it is never cut off early.
read -r -d '' steps <<'STEPS'
apt-get update -qq
cd /root/debs && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./pinyinrun_*_amd64.deb ./pinyinrun-server_*_amd64.deb
useradd --create-home --shell /bin/bash family
su - family -c 'command -v pinyinrun' | grep -x /usr/games/pinyinrun
su - family -c 'pinyinrun --help' | grep '^usage: pinyinrun' >/dev/null
out=$(su - family -c 'pinyinrun --headless --frames 600') && echo "$out" && grep 'the home screen is open' <<<"$out" >/dev/null
test -s /home/family/.local/share/pinyinrun/settings.json
su - family -c 'pinyinrun-server --help' | grep '^usage: pinyinrun-server' >/dev/null
test -f /usr/share/applications/org.pinyinrun.PinyinRun.desktop
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q pinyinrun pinyinrun-server
test ! -e /usr/games/pinyinrun && test ! -e /usr/share/games/pinyinrun
STEPS
log=/tmp/deb-check.log
: >"$log"
n=0
while IFS= read -r step; do
  n=$((n + 1))
  echo "deb-check: $n: $step"
  echo "### $step" >>"$log"
  chroot "$box" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
    bash -o pipefail -c "$step" >>"$log" 2>&1 ||
    { echo "deb-check: step $n failed (log $log):"; tail -n 15 "$log" | sed 's/^/    /'; exit 1; }
done <<<"$steps"
echo "deb-check: the packages install, run and go away on a fresh Debian 12"
