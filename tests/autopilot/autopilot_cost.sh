#!/usr/bin/env bash
# What the autopilot itself costs on every level with the default vehicle: its CPU time a frame against
# the whole headless frame's, both the main thread's own CPU time (so other work on the machine counts
# little), the median of a few runs of each level. The road graph, built once a scene, is shown apart.
# usage: autopilot_cost.sh CURBSIDE OUTDIR      (CURBSIDE_ASSETS: the assets folder;
#        AUTOPILOT_RUNS runs of each level, default 3; AUTOPILOT_JOBS at once, default 4)
set -uo pipefail
curbside=$1
out=$2
runs=${AUTOPILOT_RUNS:-3}
jobs=${AUTOPILOT_JOBS:-4}
assets=${CURBSIDE_ASSETS:-$(dirname "$0")/../../assets}
mkdir -p "$out"
levels=$(cd "$assets/scenes" && ls Level*.json 2>/dev/null | sed 's/\.json$//' | sort -V)
[[ -n "$levels" ]] || { echo "autopilot cost: no Level*.json under $assets/scenes"; exit 1; }

run_one() {  # level run
  local name="$out/$1-run$2"
  rm -f "$name.db" "$name.db-wal" "$name.db-shm"
  nice -n 10 "$curbside" --headless --scene "$1" --autopilot --seed 1 --level-time 900 --prefs "$name.db" \
    >"$name.txt" 2>/dev/null
  rm -f "$name.db" "$name.db-wal" "$name.db-shm"
}
export -f run_one
export curbside out
for level in $levels; do
  for r in $(seq 1 "$runs"); do echo "$level $r"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"'

# The median of a column of numbers.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
echo "| level | autopilot us/frame | frame us | share | road graph (once) ms |"
echo "|---|---|---|---|---|"
worst=0
worstLevel=""
for level in $levels; do
  # "autopilot: cost 2.1 us a frame, 4.20% of a headless frame (49.1 us); road graph built once in 0.5 ms"
  lines=$(cat "$out/$level"-run*.txt 2>/dev/null | grep '^autopilot: cost ' |
    sed -E 's/^autopilot: cost ([0-9.]+) us a frame, ([0-9.]+)% of a headless frame \(([0-9.]+) us\); road graph built once in ([0-9.]+) ms$/\1 \2 \3 \4/')
  if [[ -z "$lines" ]]; then
    echo "| $level | no figure | | | |"
    continue
  fi
  own=$(awk '{ print $1 }' <<<"$lines" | median)
  share=$(awk '{ print $2 }' <<<"$lines" | median)
  frame=$(awk '{ print $3 }' <<<"$lines" | median)
  build=$(awk '{ print $4 }' <<<"$lines" | median)
  echo "| $level | $own | $frame | $share% | $build |"
  if awk -v a="$share" -v b="$worst" 'BEGIN { exit !(a > b) }'; then
    worst=$share
    worstLevel=$level
  fi
done
echo "autopilot cost: the most is $worst% of a headless frame ($worstLevel; median of $runs runs a level)"
