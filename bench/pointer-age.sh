#!/usr/bin/env bash
# How old the pointer is that kytcube's frames are drawn for, and what
# keeping it fresh costs, with the pointer at rest on an X server of its own:
# over the program's window, and over another client's window that asks for
# motion itself (xev's), where a warp tells the root nothing.
#
#   bench/pointer-age.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/default. Settings:
#   ROUNDS=3     runs at each place
#   FRAMES=300   a run measures 2 x FRAMES frames after a second at rest
#
# The frame probe preloaded into the program (libkytcube-frame-probe.so)
# times each XQueryPointer and takes the pointer's age at the start of every
# frame; the program is left as it is.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/virtual-screen.sh"
source "$root/bench/probe-run.sh"
bench_name=pointer-age.sh
build=$(cd "${1:-$root/build/default}" && pwd)
rounds=${ROUNDS:-3}
frames=${FRAMES:-300}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export LIBGL_ALWAYS_SOFTWARE=1

probe=$build/bench/libkytcube-frame-probe.so
for needed in "$build/kytcube" "$probe"; do
  [ -e "$needed" ] || { echo "pointer-age.sh: $needed is missing; build first (cmake --build --preset default)" >&2; exit 1; }
done
for tool in Xvfb xdotool xev; do
  command -v "$tool" >/dev/null || { echo "pointer-age.sh: needs $tool (bash tools/packages.sh test)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-pointer.XXXXXX")
watcher_pid=
finish() {
  set +e
  for pid in "$program_pid" "$watcher_pid"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
  done
  stop_virtual_screen
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

start_virtual_screen 2048 1536 "$work" || exit 1

# Left of kytcube's centred window, 544..1503 x 408..1127 at scale 3.
xev -geometry 300x400+100+700 >/dev/null 2>&1 &
watcher_pid=$!

highest() { sort -g | tail -n 1; }
lowest() { sort -g | head -n 1; }

# Runs kytcube with the probe, the pointer warped to ($1, $2) once its window
# is there, and appends the probe's line to $3.
measure_at() {
  warp_x=$1 warp_y=$2
  xdotool mousemove 1024 768
  probe_run "$work/run" warp_once_shown "$frames" "$build/kytcube"
  cat "$work/run" >>"$3"
}
warp_once_shown() {
  for _ in $(seq 200); do xdotool search --onlyvisible --name '^KYT$' >/dev/null 2>&1 && break; sleep 0.05; done
  xdotool mousemove "$warp_x" "$warp_y"
}

echo "kytcube's pointer at rest on Xvfb 2048x1536x24, $rounds runs of $((2 * frames)) frames at each place"
echo "$(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the start"
echo
printf '  %-34s %8s %10s %9s %9s %9s %7s\n' place fps queries/s "gap min" "gap max" "age max" "others"
for place in "own window:1024:768" "another client's window:250:900"; do
  IFS=: read -r name x y <<<"$place"
  : >"$work/$x"
  for _ in $(seq "$rounds"); do measure_at "$x" "$y" "$work/$x"; done
  printf '  %-34s %8s %10s %9s %9s %9s %7s\n' "$name" \
    "$(field fps "$work/$x" | lowest)" "$(field pointer_queries_per_s "$work/$x" | highest)" \
    "$(field pointer_query_gap_min_ms "$work/$x" | lowest)" "$(field pointer_query_gap_max_ms "$work/$x" | highest)" \
    "$(field pointer_age_max_ms "$work/$x" | highest)" "$(field other_round_trips "$work/$x" | highest)"
done
echo
echo "fps: the lowest run; queries/s, gap max, age max, others: the highest; gap min: the lowest."
echo "gap: ms from one XQueryPointer to the next; age: ms from the last one to the start of a frame;"
echo "others: round trips of the program's own, outside the GL driver, that are not pointer queries."
