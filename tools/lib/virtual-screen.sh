# Sourced by the scripts that run a program where there is no display:
# a virtual X server of their own, on a display number it picks itself.
#
#   start_virtual_screen WIDTH HEIGHT WORK_DIR [XVFB_ARGUMENT...]
#       starts Xvfb with one 24-bit screen of that size, its log in
#       WORK_DIR/xvfb.log, and exports DISPLAY once it listens; sets
#       virtual_screen_pid. On failure it says why and returns 1.
#   stop_virtual_screen
#       ends that server; safe to call when none was started.
#
# The C++ window harness (tests/window/harness/virtual_screen.cpp) starts
# its servers with the same arguments.

virtual_screen_pid=""

start_virtual_screen() {
  local width=$1 height=$2 work=$3 tenth
  shift 3
  # -noreset: otherwise the server resets whenever its last client leaves
  # (the first xdotool call), and a client connecting meanwhile is refused.
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset "$@" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  virtual_screen_pid=$!
  # The display number is written, with a newline, once the server listens.
  # 15 s bounds a hang; a loaded machine starts it in well under one.
  for ((tenth = 0; tenth < 150; tenth++)); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    kill -0 "$virtual_screen_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then
    echo "the virtual X server did not start: $(cat "$work/xvfb.log")" >&2
    stop_virtual_screen
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
}

stop_virtual_screen() {
  if [ -n "$virtual_screen_pid" ]; then
    kill "$virtual_screen_pid" 2>/dev/null || true
    wait "$virtual_screen_pid" 2>/dev/null || true
  fi
  virtual_screen_pid=""
}
