#!/usr/bin/env bash
# The web build's renderer under Node, stopped by SIGINT, SIGTERM or SIGHUP
# in the middle of a run: it undoes the run, says so in one line and exits
# with 128 + the signal's number, as the native and Windows builds do.
#
#   tests/web/interrupted_render.sh NODE_RENDER_JS
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 NODE_RENDER_JS" >&2; exit 1; }
node_render=$(realpath -m "$1")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v node >/dev/null || fail "node is not installed (Debian: nodejs)"
[[ -f $node_render ]] || fail "no web renderer at $node_render; build it with: cmake --preset web && cmake --build --preset web"

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-node-signals.XXXXXX")
trap 'rm -rf "$work"' EXIT

for signal in INT TERM HUP; do
  number=$(kill -l "$signal")
  mkdir "$work/$signal" && cd "$work/$signal"
  echo OLD >f1.txt
  timeout 120 node "$node_render" --count 50000 --format vertices --out 'f%d.txt' 2>"$work/$signal.log" &
  pid=$!
  # Once a few frames are staged; at most 20 s on a loaded machine.
  for _ in $(seq 2000); do
    [[ $(ls -A .kytcube-render-* 2>/dev/null | wc -l) -ge 5 ]] && break
    sleep 0.01
  done
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [[ $status -eq $((128 + number)) ]] || fail "SIG$signal: exit status $status, not $((128 + number))"
  [[ $(cat "$work/$signal.log") == "kytcube-render: stopped by signal $number; no file was written or changed" ]] ||
    fail "SIG$signal: the message was: $(cat "$work/$signal.log")"
  [[ $(ls -A) == f1.txt && $(cat f1.txt) == OLD ]] || fail "SIG$signal: the run left: $(ls -A | head -5)"
done
echo "the web renderer under Node undoes a run stopped by SIGINT, SIGTERM or SIGHUP"
