#!/usr/bin/env bash
# The browser build's smoke test: builds it (libraries cached outside the clone) and plays it in headless
# Chromium with software WebGL 2; the screenshot lands in build-web/web-smoke.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build
export NODE_PATH=/usr/share/nodejs
node tests/web/smoke.js build-web/web build-web/web-smoke.png
