#!/usr/bin/env bash
# Where kytcube's window opens on the desktops people have: two RandR
# monitors (each one primary, and a primary right of a monitor at a negative
# offset from it), and the tiling window manager i3 at each scale. Prints one
# line a case with the window's rectangle as the server has it, and saves a
# screenshot of the whole screen for each.
#
#   bench/window-places.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR defaults to build/default; the screenshots go to OUT_DIR
# (default build/window-places).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/virtual-screen.sh"
build=$(cd "${1:-$root/build/default}" && pwd)
out=${2:-$root/build/window-places}
mkdir -p "$out"
for tool in Xvfb xrandr xdotool xwininfo import i3; do
  command -v "$tool" >/dev/null || { echo "window-places.sh: needs $tool (bash tools/packages.sh test)" >&2; exit 1; }
done
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-places.XXXXXX")
program_pid=""
manager_pid=""
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null || true
  stop_virtual_screen
  rm -rf "$work"
}
trap finish EXIT

# The window's rectangle on the root window: "WxH+X+Y", or "none".
window_place() {
  local id
  id=$(xdotool search --onlyvisible --name '^KYT$' 2>/dev/null | head -n 1) || true
  [ -n "$id" ] || { echo none; return; }
  xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { printf "%sx%s+%s+%s\n", w, h, x, y }'
}

# Waits up to 10 s for the window to be at `$1`, or to settle anywhere.
settle() {
  local tenth place last=""
  for ((tenth = 0; tenth < 100; tenth++)); do
    place=$(window_place)
    [ "$place" = "$1" ] && break
    [ "$place" != none ] && [ "$place" = "$last" ] && [ $tenth -ge 20 ] && break
    last=$place
    sleep 0.1
  done
  window_place
}

start_program() {
  xdotool mousemove "$1" "$2"
  "$build/kytcube" >"$work/kytcube.log" 2>&1 &
  program_pid=$!
}

stop_case() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  if [ -n "$manager_pid" ]; then
    kill "$manager_pid" 2>/dev/null || true
    wait "$manager_pid" 2>/dev/null || true
    manager_pid=""
  fi
  stop_virtual_screen
}

# name, screen size, then "NAME GEOMETRY" pairs of monitors (a * marks the
# primary), and the rectangle the window must have: centred on the primary.
two_monitors() {
  local name=$1 size=$2 wanted=$3
  shift 3
  start_virtual_screen "${size%x*}" "${size#*x}" "$work"
  local first=1
  while [ $# -gt 0 ]; do
    # The first monitor takes the screen's one output, so that the server
    # lists these two monitors alone.
    if [ $first -eq 1 ]; then xrandr --setmonitor "$1" "$2" screen >/dev/null; else xrandr --setmonitor "$1" "$2" none; fi
    first=0
    shift 2
  done
  start_program 10 10
  local place
  place=$(settle "$wanted")
  import -window root "$out/$name.png"
  printf '%-34s monitors %-60s window %-20s centred on the primary: %s\n' "$name" \
    "$(xrandr --listmonitors | tail -n +2 | awk '{ printf "%s %s; ", $2, $3 }')" "$place" "$wanted"
  stop_case
}

two_monitors left-primary 3840x1080 960x720+480+180 \
  '*left' 1920/508x1080/286+0+0 right 1920/508x1080/286+1920+0
two_monitors right-primary 3840x1080 960x720+2400+180 \
  left 1920/508x1080/286+0+0 '*right' 1920/508x1080/286+1920+0
two_monitors primary-right-of-a-taller-left 3840x1200 960x720+2400+180 \
  '*right' 1920/508x1080/286+1920+0 left 1920/508x1200/286+0+0

# i3 with a minimal configuration: no bar, nothing but the defaults.
printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$work/i3.config"
for scale in 1 3 5; do
  start_virtual_screen 2048 1536 "$work"
  i3 -c "$work/i3.config" >"$work/i3.log" 2>&1 &
  manager_pid=$!
  sleep 1
  start_program 1024 768
  width=$((320 * scale)) height=$((240 * scale))
  wanted=${width}x${height}+$((1024 - width / 2))+$((768 - height / 2))
  settle 960x720+544+408 >/dev/null
  [ $scale -ne 3 ] && xdotool key "F$scale"
  place=$(settle "$wanted")
  import -window root "$out/i3-scale-$scale.png"
  printf '%-34s window %-20s exact and centred: %s\n' "i3 scale $scale" "$place" "$wanted"
  stop_case
done
echo "screenshots in $out"
