#!/usr/bin/env bash
# Start-up benchmark: the program's start-up up to the painted title page,
# beside a bare Qt program that shows one 800 x 600 window with a background
# picture and 100 labels. The goal is at most 1.3 times the bare program, in
# wall time and in peak memory.
#
# Two measurements, each taking turns between the two programs so that both
# see the same load on the machine:
# 1. As a user sees it: on a virtual X screen (Xvfb) at 1280 x 1024 and at
#    1920 x 1200, without a window manager and with openbox, bench/paintwatch
#    starts the program and notes when its 800 x 600 window is mapped and
#    first drawn into on the X server, and the peak memory once it settled.
#    RUNS rounds (10) per screen size and window manager.
# 2. Offscreen, as a whole process that ends after its first paint, RUNS
#    times, timed by bench/runclock on the monotonic clock to the
#    microsecond (/usr/bin/time's 10 ms steps are too coarse for programs
#    that take 70 to 100 ms), with its peak memory.
# Prints the medians and the ratios of both.
#
# usage: scripts/bench-startup.sh
# environment: TIPPOMATIX_BENCH_BUILD (build folder, default build-bench),
#              RUNS (default 10), JOBS (parallel compile jobs, default nproc),
#              SIZES (screen sizes, default "1280x1024 1920x1200"),
#              WMS (window managers, default "none openbox")
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TIPPOMATIX_BENCH_BUILD:-build-bench}
runs=${RUNS:-10}
sizes=${SIZES:-1280x1024 1920x1200}
wms=${WMS:-none openbox}
jobs=${JOBS:-$(nproc)}
goal=1.3

command -v Xvfb >/dev/null || { echo "missing: Xvfb (apt-get install xvfb)" >&2; exit 2; }
for wm in $wms; do
  [ "$wm" = none ] && continue
  command -v "$wm" >/dev/null || { echo "missing: $wm (apt-get install $wm), or WMS=none" >&2; exit 2; }
  command -v xprop >/dev/null || { echo "missing: xprop (apt-get install x11-utils)" >&2; exit 2; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_BENCHMARKS=ON \
  -DTIPPOMATIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null
bin=$(cd "$build/bin" && pwd)
[ -x "$bin/paintwatch" ] || { echo "missing: $bin/paintwatch (needs libx11-dev libxdamage-dev)" >&2; exit 2; }

# A data folder and a settings file of our own; the lock of the single copy
# goes into our own runtime folder, so a running Tippomatix does not count.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export TIPPOMATIX_CONFIG="$scratch/Tippomatix.conf"
export XDG_RUNTIME_DIR="$scratch/run"
"$bin/tippomatix-datafolder" --example "$scratch/data" >/dev/null
"$bin/tippomatix-datafolder" --register "$scratch/data/" >/dev/null

programs=(bare_qt_program tippomatix_startup)

median() { # median of column $2 of file $1
  sort -g -k"$2" "$1" | awk -v c="$2" '
    { v[NR] = $c }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ---- 1. Under Xvfb, watched on the X server ------------------------------------

# The program itself (it stays on its title page) and the bare program told to
# stay open, so that the watcher reads their memory before it ends them.
declare -A xcommand=(
  [bare_qt_program]="$bin/bare_qt_program --stay"
  [tippomatix]="$bin/tippomatix"
)
xprograms=(bare_qt_program tippomatix)

# One run on the display: appends "paint_ms peak_kB" to the result file.
watch_once() {
  local program=$1 out=$2 line
  # shellcheck disable=SC2086
  # The memory is read a second and a half after the first paint, once the
  # sound module that loads behind the title page has come in.
  if ! line=$(QT_QPA_PLATFORM=xcb "$bin/paintwatch" -t 30 -W 800 -H 600 -s 1500 "" -- ${xcommand[$program]}); then
    echo "$program: no painted 800 x 600 window under Xvfb ($line)" >&2
    exit 1
  fi
  awk '{ print $2, $3 }' <<<"$line" >>"$out"
}

xresults=()
for size in $sizes; do
  for wm in $wms; do
    # Xvfb picks a free display itself and names it, so that no run measures
    # on another program's X server.
    : >"$scratch/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" \
      >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      [ -s "$scratch/display" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$scratch/display")"
    wmpid=""
    if [ "$wm" != none ]; then
      "$wm" >/dev/null 2>&1 &
      wmpid=$!
      # The window manager has taken the screen once it names itself on the root.
      for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
      done
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "$wm did not start" >&2; exit 1; }
    fi
    key="$size-$wm"
    for program in "${xprograms[@]}"; do
      watch_once "$program" /dev/null # warms the file cache
      : >"$scratch/x-$key-$program.txt"
    done
    for ((i = 1; i <= runs; i++)); do
      for program in "${xprograms[@]}"; do
        watch_once "$program" "$scratch/x-$key-$program.txt"
      done
    done
    [ -n "$wmpid" ] && { kill "$wmpid" && wait "$wmpid" 2>/dev/null || true; }
    kill "$xvfb" && wait "$xvfb" 2>/dev/null || true
    unset DISPLAY
    xresults+=("$size $wm $(median "$scratch/x-$key-bare_qt_program.txt" 1) \
$(median "$scratch/x-$key-bare_qt_program.txt" 2) $(median "$scratch/x-$key-tippomatix.txt" 1) \
$(median "$scratch/x-$key-tippomatix.txt" 2)")
  done
done

# ---- 2. Offscreen, as a whole process ------------------------------------------

export QT_QPA_PLATFORM=offscreen

# One run: appends "milliseconds kilobytes" to the program's result file.
measure() {
  local program=$1
  if ! "$bin/runclock" "$bin/$program" >>"$scratch/$program.txt" 2>"$scratch/stderr.txt"; then
    echo "$program failed:" >&2
    cat "$scratch/stderr.txt" >&2
    exit 1
  fi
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

bare_wall=$(median "$scratch/bare_qt_program.txt" 1)
bare_rss=$(median "$scratch/bare_qt_program.txt" 2)
app_wall=$(median "$scratch/tippomatix_startup.txt" 1)
app_rss=$(median "$scratch/tippomatix_startup.txt" 2)

printf '%s\n' "${xresults[@]}" | awk -v goal="$goal" -v runs="$runs" '
  function verdict(r) { return r <= goal ? "goal met" : "goal missed" }
  BEGIN {
    printf "Start-up to the painted title page under Xvfb, median of %d rounds\n", runs
    printf "%-10s %-8s %16s %14s %7s %15s %13s %7s\n", "screen", "manager", "bare paint (ms)",
           "program (ms)", "ratio", "bare peak (kB)", "program (kB)", "ratio"
  }
  {
    rw = $5 / $3; rr = $6 / $4
    printf "%-10s %-8s %16.1f %14.1f %7.2f %15d %13d %7.2f   wall %s, memory %s\n", $1, $2, $3,
           $5, rw, $4, $6, rr, verdict(rw), verdict(rr)
  }'
echo

awk -v bw="$bare_wall" -v br="$bare_rss" -v aw="$app_wall" -v ar="$app_rss" -v goal="$goal" \
    -v runs="$runs" '
  function verdict(r) { return r <= goal ? "goal met" : "goal missed" }
  BEGIN {
    printf "Start-up to the first paint, offscreen, median of %d runs\n", runs
    printf "%-22s %12s %16s\n", "", "wall (ms)", "peak RSS (kB)"
    printf "%-22s %12.1f %16d\n", "bare_qt_program", bw, br
    printf "%-22s %12.1f %16d\n", "tippomatix_startup", aw, ar
    rw = aw / bw; rr = ar / br
    printf "%-22s %12.2f %16.2f\n", "ratio", rw, rr
    printf "goal: at most %.1f; wall time %s, memory %s\n", goal, verdict(rw), verdict(rr)
  }'
