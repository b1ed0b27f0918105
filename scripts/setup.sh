#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again:
# it touches apt only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format clang libclang-rt-dev
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libimgui-dev fonts-dejavu-core libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
  xvfb xauth
)
# --web: what the browser build and its test add (emscripten, the tools that unpack and prepare Debian's
# source packages of the libraries, and a browser with a DevTools client for node).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev tcl node-ws chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
