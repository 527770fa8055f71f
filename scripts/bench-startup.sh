#!/usr/bin/env bash
# Start-up benchmark: the program's start-up up to the painted title page,
# measured as a whole process, beside a bare Qt program that shows one
# 800 x 600 window with a background picture and 100 labels. Both run
# offscreen and end after their first paint; each runs RUNS times (10) under
# /usr/bin/time -v, taking turns so that both see the same load on the
# machine. Prints the medians of the wall time and the peak resident memory
# and the ratios; the goal is at most 1.3 for both.
#
# usage: scripts/bench-startup.sh
# environment: TIPPOMATIX_BENCH_BUILD (build folder, default build-bench),
#              RUNS (default 10), JOBS (parallel compile jobs, default nproc)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TIPPOMATIX_BENCH_BUILD:-build-bench}
runs=${RUNS:-10}
jobs=${JOBS:-$(nproc)}
goal=1.3

[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (apt-get install time)" >&2; exit 2; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_BENCHMARKS=ON \
  -DTIPPOMATIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null
bin=$(cd "$build/bin" && pwd)

# A data folder and a settings file of our own; the lock of the single copy
# goes into our own runtime folder, so a running Tippomatix does not count.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export QT_QPA_PLATFORM=offscreen
export TIPPOMATIX_CONFIG="$scratch/Tippomatix.conf"
export XDG_RUNTIME_DIR="$scratch/run"
"$bin/tippomatix-datafolder" --example "$scratch/data" >/dev/null
"$bin/tippomatix-datafolder" --register "$scratch/data/" >/dev/null

programs=(bare_qt_program tippomatix_startup)

# One run: appends "seconds kilobytes" to the program's result file.
measure() {
  local program=$1 report="$scratch/time.txt"
  if ! /usr/bin/time -v -o "$report" "$bin/$program" >/dev/null 2>"$scratch/stderr.txt"; then
    echo "$program failed:" >&2
    cat "$scratch/stderr.txt" "$report" >&2
    exit 1
  fi
  awk '
    /Elapsed \(wall clock\) time/ {
      n = split($NF, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
      wall = s
    }
    /Maximum resident set size/ { rss = $NF }
    END { print wall, rss }
  ' "$report" >>"$scratch/$program.txt"
}

# The first run of each only warms the file cache.
for program in "${programs[@]}"; do
  measure "$program"
  : >"$scratch/$program.txt"
done
for ((i = 1; i <= runs; i++)); do
  for program in "${programs[@]}"; do
    measure "$program"
  done
done

median() { # column of the program's results
  sort -g -k"$2" "$scratch/$1.txt" | awk -v c="$2" '
    { v[NR] = $c }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bare_wall=$(median bare_qt_program 1)
bare_rss=$(median bare_qt_program 2)
app_wall=$(median tippomatix_startup 1)
app_rss=$(median tippomatix_startup 2)

awk -v bw="$bare_wall" -v br="$bare_rss" -v aw="$app_wall" -v ar="$app_rss" -v goal="$goal" \
    -v runs="$runs" '
  function verdict(r) { return r <= goal ? "goal met" : "goal missed" }
  BEGIN {
    printf "Start-up to the first paint, offscreen, median of %d runs\n", runs
    printf "%-22s %12s %16s\n", "", "wall (s)", "peak RSS (kB)"
    printf "%-22s %12.3f %16d\n", "bare_qt_program", bw, br
    printf "%-22s %12.3f %16d\n", "tippomatix_startup", aw, ar
    rw = aw / bw; rr = ar / br
    printf "%-22s %12.2f %16.2f\n", "ratio", rw, rr
    printf "goal: at most %.1f; wall time %s, memory %s\n", goal, verdict(rw), verdict(rr)
  }'
