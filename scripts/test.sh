#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest (window tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
shift || true
bash scripts/setup.sh
cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build" -j"$(nproc)"
source scripts/xvfb.sh
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
