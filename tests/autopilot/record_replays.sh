#!/usr/bin/env bash
# Records the kept replays again (the autopilot over Level1 and Level2 with the default vehicle), after a
# change to the game that is meant to change how those runs go, and notes beside each the checksums of
# the files it depends on, so that a failing replay test can say what changed.
# usage: record_replays.sh CURBSIDE DIR        (CURBSIDE_ASSETS: the assets folder)
set -euo pipefail
curbside=$1
dir=$2
assets=${CURBSIDE_ASSETS:-$(dirname "$0")/../../assets}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for level in Level1 Level2; do
  "$curbside" --headless --scene $level --autopilot --seed 1 --prefs "$tmp/$level.db" --record "$dir/$level.replay" \
    2>/dev/null | head -1 || true
  (cd "$assets" && for f in scenes/$level.json levels/$level.json data/vehicles.json; do
     [[ -f $f ]] && sha256sum "$f"
   done) >"$dir/$level.sums"
done
