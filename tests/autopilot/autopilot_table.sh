#!/usr/bin/env bash
# The autopilot plays every level scene there is (assets/scenes/Level*.json, found when it runs, so a new
# level is covered as soon as it lands) and prints level | vehicle | outcome | time left | deliveries.
# Exit 1 if any run did not complete its level; each failure says where the autopilot got stuck and,
# with a display, where a screenshot of the end of that run (replayed in the window) was saved.
#
# usage: autopilot_table.sh CURBSIDE OUTDIR [VEHICLES...]     (default vehicle 1; "all" for 1..8)
# AUTOPILOT_ARGS adds arguments to every run (e.g. "--level-time 900": can every goal be reached at all;
# the time left is still counted against the level's own clock, negative when it ran over).
set -uo pipefail
curbside=$1
out=$2
shift 2
vehicles=("${@:-1}")
[[ "${vehicles[0]}" == all ]] && vehicles=(1 2 3 4 5 6 7 8)
assets=${CURBSIDE_ASSETS:-$(dirname "$0")/../../assets}
known_file="$(dirname "$0")/known_failures.txt"
known() {  # level vehicle: the reason, when this run is listed as a known failure
  [[ -f "$known_file" ]] && awk -v l="$1" -v v="$2" '$1 == l && $2 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }' "$known_file"
}
jobs=${AUTOPILOT_JOBS:-4}
mkdir -p "$out"

levels=$(cd "$assets/scenes" && ls Level*.json 2>/dev/null | sed 's/\.json$//' | sort -V)
if [[ -z "$levels" ]]; then
  echo "autopilot: no Level*.json under $assets/scenes"
  exit 1
fi

run_one() {  # level vehicle
  local name="$out/$1-vehicle$2" seed rc
  # A first try kept from an earlier run would be reported as this run's.
  rm -f "$name".try*.txt
  # A second try with another seed (the walkers and traffic go otherwise) before a level counts as not
  # finishable: one completed run proves the level can be completed.
  for seed in 1 2; do
    rm -f "$name.db" "$name.db-wal" "$name.db-shm"
    # shellcheck disable=SC2086
    "$curbside" --headless --scene "$1" --autopilot --vehicle "$2" --seed $seed --prefs "$name.db" \
      --record "$name.replay" ${AUTOPILOT_ARGS:-} >"$name.txt" 2>"$name.log"
    rc=$?
    [[ $rc == 0 || -n "$(known "$1" "$2")" ]] && break
    cp "$name.txt" "$name.try$seed.txt"
  done
  echo $rc >"$name.rc"
}
export -f run_one known
export curbside out AUTOPILOT_ARGS known_file

for level in $levels; do
  for v in "${vehicles[@]}"; do echo "$level $v"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"'

failed=0
printf '%-8s | %-7s | %-13s | %-9s | %s\n' level vehicle outcome "time left" deliveries
for level in $levels; do
  for v in "${vehicles[@]}"; do
    name="$out/$level-vehicle$v"
    row=$(grep -m1 "^autopilot: $level |" "$name.txt" 2>/dev/null)
    IFS='|' read -r _ _ outcome left deliveries _ <<<"$row"
    printf '%-8s | %-7s | %-13s | %-9s | %s\n' "$level" "$v" "$(echo ${outcome:-no result})" \
      "$(echo ${left:--})" "$(echo ${deliveries:--})"
    [[ "$(cat "$name.rc" 2>/dev/null)" == 0 || -n "$(known "$level" "$v")" ]] || failed=1
  done
done
grep -h "after the level's clock" "$out"/*.txt 2>/dev/null
grep -h "autopilot: cost" "$out"/*.txt 2>/dev/null | sort -t, -k2 -g | tail -1 | sed 's/^autopilot: cost/autopilot: highest cost/'

for level in $levels; do
  for v in "${vehicles[@]}"; do
    name="$out/$level-vehicle$v"
    if [[ "$(cat "$name.rc" 2>/dev/null)" == 0 ]]; then
      [[ -f "$name.try1.txt" ]] && grep -h "did not finish" "$name.try1.txt" | sed 's/$/ (first try; the second finished)/'
      continue
    fi
    why=$(known "$level" "$v")
    [[ -n "$why" ]] && echo "autopilot: known failure (tests/autopilot/known_failures.txt): $level with vehicle $v: $why"
    grep -h "did not finish" "$name".try*.txt "$name.txt" 2>/dev/null | sort -u ||
      echo "autopilot: $level with vehicle $v gave no result (log: $name.log)"
    # The screenshot replays the whole run in the window: bounded, and not for a failure already known.
    if [[ -z "$why" && -n "${DISPLAY:-}" && -f "$name.replay" ]]; then
      # The picture is worth having even when the replay in the window does not end exactly where the
      # headless run did (its exit code says only that).
      rm -f "$name.png"
      timeout "${AUTOPILOT_SCREENSHOT_SECONDS:-240}" "$curbside" --replay "$name.replay" --screenshot "$name.png" \
        >"$name.window.txt" 2>&1
      [[ -f "$name.png" ]] && echo "  screenshot: $name.png"
    fi
    echo "  replay: $curbside --replay $name.replay"
  done
done
exit $failed
