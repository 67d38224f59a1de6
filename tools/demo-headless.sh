#!/usr/bin/env bash
# Runs the demo where there is no display: on a virtual X server of its own,
# for a few seconds, with the cursor moved across the window, and saves a
# screenshot of the window as a PNG.
#   tools/demo-headless.sh [PROGRAM] [SCREENSHOT.png]
# PROGRAM defaults to build/default/kytcube, the screenshot to
# kytcube-demo.png beside it. Needs Xvfb (xvfb), xdotool and ImageMagick.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/virtual-screen.sh"
program="${1:-$here/../build/default/kytcube}"
screenshot="${2:-$(dirname "$program")/kytcube-demo.png}"

for tool in Xvfb xdotool xwininfo import; do
  if ! command -v "$tool" >/dev/null; then
    echo "demo-headless: $tool is missing (Debian packages xvfb, xdotool, x11-utils, imagemagick)" >&2
    exit 1
  fi
done
if [ ! -x "$program" ]; then
  echo "demo-headless: no program at $program; build it first" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kytcube-demo-XXXXXX")"
program_pid=""
stop_everything() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  stop_virtual_screen
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_everything EXIT

# waits_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, for at most SECONDS.
waits_for() {
  local tenths=$(($1 * 10))
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The screen is exactly the window's size at the starting scale, so the
# centred window fills it and the screenshot shows the window alone.
start_virtual_screen 960 720 "$work" || exit 1
export LIBGL_ALWAYS_SOFTWARE=1
echo "Running kytcube for a few seconds on a virtual X server ($DISPLAY)."

xdotool mousemove 480 360
"$program" 2>"$work/kytcube.log" &
program_pid=$!
if ! waits_for 15 xwininfo -name KYT; then
  echo "demo-headless: kytcube opened no window:" >&2
  cat "$work/kytcube.log" >&2
  exit 1
fi

# The cursor steers the cube: sweep it across the window and back.
for step in $(seq 0 24); do
  xdotool mousemove $((200 + step * 25)) $((150 + step * 12))
  sleep 0.1
done
xdotool mousemove 620 420
sleep 0.5
import -window root "$screenshot"

# Esc ends the program; it is held until the program has seen it.
xdotool keydown Escape
if waits_for 5 bash -c "! kill -0 $program_pid"; then
  wait "$program_pid" && status=0 || status=$?
  program_pid=""
else
  status="still running"
fi
xdotool keyup Escape
if [ "$status" != 0 ]; then
  echo "demo-headless: kytcube did not end cleanly after Esc ($status):" >&2
  cat "$work/kytcube.log" >&2
  exit 1
fi
echo "Screenshot saved: $screenshot"
