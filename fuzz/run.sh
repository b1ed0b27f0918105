#!/usr/bin/env bash
# Runs every fuzz harness of BUILD_DIR for SECONDS each on its seed corpus (new inputs go to a scratch
# copy, never into the repository). A crash, a leak or a sanitizer report fails the run and leaves the
# input as BUILD_DIR/fuzz-artifacts/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-60}"
mkdir -p "$build/fuzz-artifacts"
for name in scene script; do
  work="$build/fuzz-corpus/$name"
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/"$name"/* "$work"/
  echo "fuzz: ${name}_fuzz for ${seconds} s"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" "$work" 2>&1 | tail -n 25
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz: ${name}_fuzz failed"; exit 1; }
done
