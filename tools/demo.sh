#!/usr/bin/env bash
# Builds kytcube and starts it on your display. Where there is no display (a
# server, CI), it runs the demo for a few seconds on a virtual X server and
# saves a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/packages.sh build

# Of configure's output, only its words on the parts it left out, and why.
configure_output=$(cmake --preset default)
grep -E '^-- (Tests|Benchmarks|Wine tests):' <<<"$configure_output" || true
cmake --build --preset default -j "$(nproc)" --target kytcube kytcube-render

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting build/default/kytcube on $DISPLAY: move the mouse, F1-F5 scale, M moves, Esc or a click ends it."
  exec build/default/kytcube
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "No X server answers at DISPLAY=$DISPLAY."
else
  echo "No display: DISPLAY is not set."
fi
bash tools/demo-headless.sh build/default/kytcube build/default/kytcube-demo.png
