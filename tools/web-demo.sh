#!/usr/bin/env bash
# Builds the web version of kytcube, the folder build/web, and serves it on
# 127.0.0.1 with Python's http.server: open the address it prints. Where
# there is no display (a server, CI), it runs the page in headless Chromium
# instead, saves a screenshot beside the build, and prints where.
#   PORT=8000 tools/web-demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  bash tools/packages.sh web
else
  bash tools/packages.sh web-headless
fi

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" --target kytcube

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  port="${PORT:-8000}"
  echo "Serving build/web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi

echo "No display: running the page in headless Chromium for a few seconds."
node tools/web/screenshot.js build/web build/web-demo.png
