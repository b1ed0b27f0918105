#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (arrows or WASD drive, P pauses,
# C switches the camera, H horn, L lights). Without a display it runs the same game headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/app/curbside "$@"
fi
echo "play: no display; running the game headless (see ./build/src/app/curbside --help)"
exec ./build/src/app/curbside --headless "$@"
