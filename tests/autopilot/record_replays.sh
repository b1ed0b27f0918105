#!/usr/bin/env bash
# Records the kept replays again (the autopilot over Level1 and Level2 with the default vehicle), after a
# change to the game that is meant to change how those runs go.
# usage: record_replays.sh CURBSIDE DIR
set -euo pipefail
curbside=$1
dir=$2
tmp=$(mktemp -d)
for level in Level1 Level2; do
  "$curbside" --headless --scene $level --autopilot --seed 1 --prefs "$tmp/$level.db" --record "$dir/$level.replay" \
    2>/dev/null | head -1
done
rm -rf "$tmp"
