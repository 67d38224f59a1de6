#!/usr/bin/env bash
# Builds the web version of kytcube, the folder build/web/site, and serves it
# on 127.0.0.1 with Python's http.server: open the address it prints. Port
# 8000 is the first choice, a free one the next; PORT=... asks for one port
# only. Where there is no display (a server, CI), it runs the page in
# headless Chromium instead, saves a screenshot beside the build, and prints
# where.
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
  if [ -n "${PORT:-}" ]; then
    exec python3 tools/web/serve.py build/web/site "$PORT"
  fi
  exec python3 tools/web/serve.py build/web/site 8000 --or-any
fi

echo "No display: running the page in headless Chromium for a few seconds."
node tools/web/screenshot.js build/web/site build/web-demo.png
