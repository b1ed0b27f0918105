#!/usr/bin/env bash
# Frame-cost figures in one table: the game's own --stats on Level1 and on its two 10x copies (headless,
# and in a 1280x720 window under Xvfb where there is one), and the benchmarks under bench/, each beside a
# reference measured in the same run.
#
#   bash scripts/bench.sh [BUILD_DIR]     builds what it needs in BUILD_DIR (default build-bench) as Release
#
# BENCH_FRAMES (default 3000) sets the headless frames per run, BENCH_WINDOW_FRAMES (default 300) the
# window's, BENCH_RUNS (default 3) how often each game run is repeated (the table shows the best run),
# BENCH_WINDOW=0 skips the window runs. The machine's load moves the values; the ratios hold better.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
frames="${BENCH_FRAMES:-3000}"
window_frames="${BENCH_WINDOW_FRAMES:-300}"
runs="${BENCH_RUNS:-3}"
src="$(pwd)"

configure=(-DCMAKE_BUILD_TYPE=Release -DCURBSIDE_BENCH=ON)
[ -f "$build/CMakeCache.txt" ] || configure+=(-G Ninja)
command -v ccache >/dev/null && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "bench: building $build (Release)" >&2
cmake -S . -B "$build" "${configure[@]}" >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc)}" --target curbside bench_scene_files core_bench physics_bench \
  scene_bench prefs_bench level_frame_bench >/dev/null

curbside="$build/src/app/curbside"
scenes_dir="$build/bench_scenes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export CURBSIDE_ASSETS="$src/assets"
rows="$work/rows"
: >"$rows"

# row FIGURE VALUE REFERENCE REFERENCE_VALUE: one line of the table; the ratio is VALUE / REFERENCE_VALUE.
row() {
  printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$rows"
}

# --- the game's own figures ---------------------------------------------------------------------------

scene_arg() {
  case "$1" in
    Level1) echo Level1 ;;
    *) echo "$scenes_dir/$1.json" ;;
  esac
}

# stat FILE KEY: a number from the whole-run report of --stats.
stat() {
  awk -v key="$2" '
    /^stats \(whole run/ { whole = 1 }
    !whole { next }
    key == "frame" && /frame ms median/ { for (i = 1; i <= NF; i++) if ($i == "median") { print $(i + 1); exit } }
    key == "p99" && /frame ms median/ { for (i = 1; i <= NF; i++) if ($i == "p99") { print $(i + 1); exit } }
    key == "cpu" && /main-thread cpu/ { for (i = 1; i <= NF; i++) if ($i == "median") { print $(i + 1); exit } }
    key == "rcpu" && /render-thread cpu/ { for (i = 1; i <= NF; i++) if ($i == "median") { print $(i + 1); exit } }
    key == "frames" && /^stats \(whole run/ { gsub(/[^0-9 ]/, " "); print $1; exit }
    key == "allocations" && /heap allocations/ { for (i = 1; i <= NF; i++) if ($i == "allocations") { print $(i + 1); exit } }
    key == "drawcalls" && /draw calls/ { for (i = 1; i <= NF; i++) if ($i == "calls") { sub(/,/, "", $(i + 1)); print $(i + 1); exit } }
    key == "physics" && /cpu ms per frame:/ { for (i = 1; i <= NF; i++) if ($i == "physics") { print $(i + 1); exit } }
  ' "$1"
}

# The least of the values read: on a shared machine, the run that other work disturbed least.
least() { sort -g | head -n 1; }

# game MODE SCENE N RUN: one run of the game, its --stats report in $work/MODE-SCENE-N-RUN.
game() {
  local mode="$1" scene="$2" n="$3" run="$4" out="$work/$1-$2-$3-$4"
  # Past the briefing, as a player starts the level, then N frames.
  printf 'tap "Canvas/Objective/OK Button"\nframes %s\n' "$n" >"$work/play-$n.play"
  local args=(--seed 1 --scene "$(scene_arg "$scene")" --prefs "$work/prefs-$mode-$scene-$n-$run.db" --script "$work/play-$n.play"
    --stats)
  if [ "$mode" = headless ]; then
    "$curbside" --headless "${args[@]}" >"$out" 2>&1 || echo "bench: $scene ($mode) failed, see below" >&2
  else
    "$curbside" --size 1280x720 "${args[@]}" >"$out" 2>&1 || echo "bench: $scene ($mode) failed" >&2
  fi
}

scenes=(Level1 Level1x10Static Level1x10)
echo "bench: headless runs ($runs x ${#scenes[@]} scenes, $frames frames)" >&2
for run in $(seq "$runs"); do
  for s in "${scenes[@]}"; do
    game headless "$s" "$frames" "$run"
    game headless "$s" $((frames * 2)) "$run"
  done
done

# The best run's value of one figure.
over_runs() {
  local mode="$1" scene="$2" n="$3" key="$4"
  for run in $(seq "$runs"); do stat "$work/$mode-$scene-$n-$run" "$key"; done | least
}
# Heap allocations per steady frame: the difference between a run and one twice as long, so that
# loading and the first frames drop out.
steady_allocations() {
  local scene="$1"
  for run in $(seq "$runs"); do
    local a1 a2 f1 f2
    a1=$(stat "$work/headless-$scene-$frames-$run" allocations)
    f1=$(stat "$work/headless-$scene-$frames-$run" frames)
    a2=$(stat "$work/headless-$scene-$((frames * 2))-$run" allocations)
    f2=$(stat "$work/headless-$scene-$((frames * 2))-$run" frames)
    # The runs print their means rounded, so a run with none can come out a hair below zero.
    awk -v a1="$a1" -v a2="$a2" -v f1="$f1" -v f2="$f2" \
      'BEGIN { v = (a2 * f2 - a1 * f1) / (f2 - f1); printf "%.2f\n", v < 0.005 ? 0 : v }'
  done | least
}

h1=$(over_runs headless Level1 "$frames" frame)
row "headless frame ms (median of the run), Level1" "$h1" "-" ""
row "headless frame ms, Level1x10Static (target ratio <= 1.5)" "$(over_runs headless Level1x10Static "$frames" frame)" \
  "Level1 frame" "$h1"
row "headless frame ms, Level1x10 (target ratio <= 4)" "$(over_runs headless Level1x10 "$frames" frame)" \
  "Level1 frame" "$h1"
p1=$(over_runs headless Level1 "$frames" p99)
row "headless frame ms p99, Level1" "$p1" "-" ""
row "headless frame ms p99, Level1x10" "$(over_runs headless Level1x10 "$frames" p99)" "Level1 p99" "$p1"
ph1=$(over_runs headless Level1 "$frames" physics)
row "headless physics ms per frame, Level1x10Static" "$(over_runs headless Level1x10Static "$frames" physics)" \
  "Level1 physics" "$ph1"
row "headless physics ms per frame, Level1x10" "$(over_runs headless Level1x10 "$frames" physics)" \
  "Level1 physics" "$ph1"
for s in "${scenes[@]}"; do
  row "steady headless heap allocations per frame, $s (target 0)" "$(steady_allocations "$s")" "-" ""
done

window=0
if [ "${BENCH_WINDOW:-1}" != 0 ]; then
  # shellcheck source=scripts/xvfb.sh
  if [ -z "${DISPLAY:-}" ]; then
    source scripts/xvfb.sh
    # xvfb.sh set its own exit trap (stopping the server it started); keep both.
    trap 'kill ${CURBSIDE_XVFB_PID:-} 2>/dev/null || true; rm -rf "$work"' EXIT
  fi
  if [ -n "${DISPLAY:-}" ]; then
    window=1
    echo "bench: window runs, 1280x720 ($runs x ${#scenes[@]} scenes, $window_frames frames)" >&2
    for run in $(seq "$runs"); do
      for s in "${scenes[@]}"; do game window "$s" "$window_frames" "$run"; done
    done
    w1=$(over_runs window Level1 "$window_frames" frame)
    c1=$(over_runs window Level1 "$window_frames" cpu)
    d1=$(over_runs window Level1 "$window_frames" drawcalls)
    row "window frame ms (median of the run), Level1" "$w1" "-" ""
    row "window frame ms, Level1x10Static" "$(over_runs window Level1x10Static "$window_frames" frame)" "Level1 frame" "$w1"
    row "window frame ms, Level1x10 (60 fps: <= 16.7)" "$(over_runs window Level1x10 "$window_frames" frame)" \
      "Level1 frame" "$w1"
    row "window main-thread cpu ms, Level1 (target < 1)" "$c1" "-" ""
    row "window main-thread cpu ms, Level1x10" "$(over_runs window Level1x10 "$window_frames" cpu)" "Level1 cpu" "$c1"
    r1=$(over_runs window Level1 "$window_frames" rcpu)
    row "window render-thread cpu ms, Level1" "$r1" "-" ""
    row "window render-thread cpu ms, Level1x10" "$(over_runs window Level1x10 "$window_frames" rcpu)" "Level1 render cpu" "$r1"
    row "window draw calls, Level1" "$d1" "-" ""
    row "window draw calls, Level1x10" "$(over_runs window Level1x10 "$window_frames" drawcalls)" "Level1 draw calls" "$d1"
  fi
fi

# --- the benchmarks -----------------------------------------------------------------------------------

echo "bench: benchmarks" >&2
# bench BINARY FILTER...: runs the benchmarks of each FILTER, five repetitions interleaved at random, into
# $work/BINARY.csv (one run per filter: the CSV report wants the same counters in every row).
bench() {
  local binary="$1"
  shift
  for filter in "$@"; do
    "$build/bench/$binary" --benchmark_filter="$filter" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
      --benchmark_enable_random_interleaving=true --benchmark_format=csv 2>/dev/null >>"$work/$binary.csv" ||
      echo "bench: $binary $filter failed" >&2
  done
}
# bm BINARY NAME [COUNTER]: the least time of NAME's repetitions in microseconds (or its COUNTER there).
bm() {
  awk -F, -v name="$2" -v counter="${3:-}" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i }; next }
    {
      n = $1; gsub(/"/, "", n); sub(/\/repeats:[0-9]+/, "", n)
      if (n != name && n != name "_median") next
      t = $(col["real_time"]); u = $(col["time_unit"]); gsub(/"/, "", u)
      if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
      v = counter != "" ? $(col[counter]) : t
      # A benchmark that reports only its aggregates gives its median.
      if (n != name) { median = v; next }
      if (best == "" || t < best) { best = t; value = v }
    }
    END { if (value == "") value = median; if (value != "") printf "%.4g\n", value }
  ' "$work/$1.csv"
}
# scaled N VALUE: VALUE multiplied by N (counters come in seconds).
scaled() { awk -v n="$1" -v v="$2" 'BEGIN { if (v != "") printf "%.4g\n", v * n }'; }
has() { "$build/bench/$1" --benchmark_list_tests 2>/dev/null | grep -qx "$2"; }

bench level_frame_bench 'BM_Level(Frame|BulletOnly)/'
for i in 0 1 2; do
  s=${scenes[$i]}
  row "benchmark: frame us, $s" "$(bm level_frame_bench "BM_LevelFrame/$i/iterations:3000")" \
    "Level1 frame" "$(bm level_frame_bench BM_LevelFrame/0/iterations:3000)"
done
for i in 0 1 2; do
  s=${scenes[$i]}
  engine=$(scaled 1000 "$(bm level_frame_bench "BM_LevelFrame/$i/iterations:3000" physics_ms)")
  row "benchmark: physics us per frame, $s" "$engine" "Bullet alone, same world" "$(bm level_frame_bench "BM_LevelBulletOnly/$i")"
done

bench core_bench 'BM_FrameOfTrivialBehaviours' 'BM_PlainVirtualLoop'
row "ns per behaviour update, 10,000 behaviours" "$(scaled 1e9 "$(bm core_bench BM_FrameOfTrivialBehaviours ns_per_behaviour)")" \
  "plain virtual-call loop" "$(scaled 1e9 "$(bm core_bench BM_PlainVirtualLoop ns_per_behaviour)")"

if has physics_bench BM_PhysicsStep_Engine; then
  bench physics_bench 'BM_PhysicsStep_Engine' 'BM_PhysicsStep_RawBullet' 'BM_Load2000_Engine' 'BM_Load2000_RawBullet'
  row "physics frame us, level-sized world at rest (target ratio <= 1.3)" "$(bm physics_bench BM_PhysicsStep_Engine)" \
    "raw Bullet, same world, sleeping" "$(bm physics_bench BM_PhysicsStep_RawBullet)"
  row "loading 2,000 bodies us (target ratio <= 3)" "$(bm physics_bench BM_Load2000_Engine)" \
    "raw Bullet, same bodies" "$(bm physics_bench BM_Load2000_RawBullet)"
else
  bench physics_bench 'BM_LevelFrame$' 'BM_LevelFrameBulletOnly'
  row "physics frame us, level-sized world with rays" "$(bm physics_bench BM_LevelFrame)" \
    "raw Bullet, same world" "$(bm physics_bench BM_LevelFrameBulletOnly)"
fi

bench scene_bench 'BM_ParseAndCheck2000' 'BM_ParseJson2000'
row "reading and checking a 2,000-object scene us" "$(bm scene_bench BM_ParseAndCheck2000)" \
  "parsing the same JSON" "$(bm scene_bench BM_ParseJson2000)"

bench prefs_bench 'BM_SetInt/' 'BM_RawSqliteSet/' 'BM_SetIntLongest/0/' 'BM_RawSqliteSetLongest/0/' 'BM_SetIntBurstsLongest'
row "preference set us" "$(bm prefs_bench BM_SetInt)" "raw SQLite, same mode" "$(bm prefs_bench BM_RawSqliteSet)"
row "longest of 20,000 preference sets ms (target <= 4)" \
  "$(bm prefs_bench BM_SetIntLongest/0/iterations:20000 longest_ms)" \
  "raw SQLite, same mode" "$(bm prefs_bench BM_RawSqliteSetLongest/0/iterations:20000 longest_ms)"
row "p99.9 of 20,000 preference sets us" "$(bm prefs_bench BM_SetIntLongest/0/iterations:20000 p999_us)" \
  "raw SQLite, same mode" "$(bm prefs_bench BM_RawSqliteSetLongest/0/iterations:20000 p999_us)"
row "longest preference set in bursts, the log copied and restarted between, ms" \
  "$(bm prefs_bench BM_SetIntBurstsLongest/iterations:2000 longest_ms)" "-" ""

# --- the table ----------------------------------------------------------------------------------------

echo
echo "| figure | value | reference measured in the same run | ratio |"
echo "|---|---|---|---|"
awk -F'\t' '{
  ratio = "-"
  if ($4 != "" && $4 + 0 > 0 && $2 != "") ratio = sprintf("%.2f", $2 / $4)
  ref = $3 == "-" ? "-" : $3 " " $4
  printf "| %s | %s | %s | %s |\n", $1, ($2 == "" ? "n/a" : $2), ref, ratio
}' "$rows"
echo
echo "($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg). Game runs: the best of $runs runs, the level started" \
  "through its briefing; headless $frames frames, window 1280x720 $window_frames frames$([ "$window" = 1 ] || echo ' (not run: no display)')." \
  "Benchmarks: the best of their interleaved repetitions.)"
