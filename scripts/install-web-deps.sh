#!/usr/bin/env bash
# Installs what the browser build needs on Debian 12 and unpacks the sources of the C
# libraries it compiles for the browser (zlib, PCRE2, libmd) from Debian's source packages:
# emscripten's own ports download from elsewhere, which a build must not depend on.
#   scripts/install-web-deps.sh [SOURCE_DIR]   (default build/web-deps)
set -euo pipefail
cd "$(dirname "$0")/.."
sources="$(realpath -m "${1:-build/web-deps}")"
packages=(emscripten chromium libstb-dev dpkg-dev librsvg2-bin)
# The browser test runs on node and speaks to Chromium over a pipe, with nothing more;
# a node installed otherwise is kept.
command -v node >/dev/null || packages+=(nodejs)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  updated=1
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
need_source() { ! ls -d "$sources"/"$1"-[0-9]*/ >/dev/null 2>&1; }
if need_source zlib || need_source pcre2 || need_source libmd; then
  # Source packages come from the same archive as the binary ones.
  if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/ &&
     ! grep -rqsE "^Types:.*deb-src" /etc/apt/sources.list.d/; then
    # The sources come from the mirror the machine already installs from.
    mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    [ -n "$mirror" ] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$mirror" ] || { echo "install-web-deps: no Debian mirror is configured for apt" >&2; exit 1; }
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$mirror" |
      $SUDO tee /etc/apt/sources.list.d/pinyinrun-sources.sources >/dev/null
    updated=0
  fi
  [ "$updated" -eq 1 ] || $SUDO apt-get update
  mkdir -p "$sources"
  (cd "$sources" && for s in zlib pcre2 libmd; do need_source "$s" || continue; apt-get source --download-only -q "$s" && dpkg-source -x "$(ls "$s"_*.dsc | head -1)"; done)
fi
