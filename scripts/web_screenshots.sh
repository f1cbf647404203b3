#!/usr/bin/env bash
# Regenerates docs/web-*.png (home, a race, the settlement and the parents' corner in
# the browser) by running the browser test in headless Chromium on a built page.
#   scripts/web_screenshots.sh [site-dir]     (default build/web, made by scripts/web.sh --build)
set -euo pipefail
cd "$(dirname "$0")/.."
SITE="${1:-build/web}"
[ -f "$SITE/pinyinrun.wasm" ] || { echo "web screenshots: build the page first (bash scripts/web.sh --build)" >&2; exit 1; }
node tests/web/web_page_test.mjs "$SITE" docs
echo "browser screenshots written to docs/web-*.png"
