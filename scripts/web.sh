#!/usr/bin/env bash
# The game in the browser: installs what is missing, builds the libraries once into a cache folder outside
# the clone, builds the game to WebAssembly + WebGL 2 and serves it on 127.0.0.1 (open the printed address;
# on a phone, reach this machine's port through a tunnel or copy build-web/web/ to any static web server).
#   bash scripts/web.sh            build and serve on port 8080 (CURBSIDE_WEB_PORT to change it)
#   bash scripts/web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")/.."
cache="${CURBSIDE_WEB_CACHE:-$HOME/.cache/curbside-web}"
port="${CURBSIDE_WEB_PORT:-8080}"

bash scripts/setup.sh --web
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its node modules (acorn) there
bash scripts/web_deps.sh "$cache"
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCURBSIDE_WEB_DEPS="$cache/prefix" \
  -DCURBSIDE_BENCH=OFF >build-web.log 2>&1 || {
  tail -n 30 build-web.log >&2
  exit 1
}
cmake --build build-web -j"$(nproc)"
echo "web: built build-web/web/curbside.html ($(du -ch build-web/web/curbside.{html,js,wasm,data} | tail -n 1 | cut -f1) before compression)"
[ "${1:-}" = "--build" ] && exit 0
echo "web: serving on http://127.0.0.1:$port/curbside.html (Ctrl-C stops)"
exec node tests/web/serve.js build-web/web "$port"
