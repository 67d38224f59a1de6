#!/usr/bin/env bash
# kytcube's frame rate in a window, held against floors that do the same GL
# work with nothing between them and GLX (or WGL), on an X server of its own.
#
#   bench/window-fps.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
#
# BUILD_DIR defaults to build/default, WINDOWS_BUILD_DIR to build/windows
# (the Wine part runs when its kytcube.exe and Wine are there). Settings:
#   ROUNDS=5          rounds; in each, every program runs once in turn (A/B/A/B)
#   WINE_ROUNDS=3     the same under Wine, where each run takes seconds more
#   FRAMES=150        a run measures 2 x FRAMES frames after a second's warm-up
#   SCALES="1 3 5"    display scales
#   LP_NUM_THREADS=0  llvmpipe's render threads; single-threaded gives steadier ratios
#   WINE=auto         0 to skip the Wine part, 1 to insist on it
#   GLIBC_TUNABLES    malloc's thresholds, the same for every program (below)
#
# Frames, X round trips and allocations are counted by a library preloaded
# into each Linux program (libkytcube-frame-probe.so), which leaves the
# program as it is; under Wine, by the X server's damage reports. Minor
# page faults a frame are counted for each program, Linux or Wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/virtual-screen.sh"
source "$root/tools/lib/wine-prefix.sh"
source "$root/bench/probe-run.sh"
bench_name=window-fps.sh
build=$(cd "${1:-$root/build/default}" && pwd)
windows_build=${2:-$root/build/windows}
rounds=${ROUNDS:-5}
wine_rounds=${WINE_ROUNDS:-3}
frames=${FRAMES:-150}
scales=${SCALES:-1 3 5}
wine_part=${WINE:-auto}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# Mesa's software renderer, whatever GPU the machine has.
export LIBGL_ALWAYS_SOFTWARE=1
# glibc hands the top of its heap back to the system once a free leaves more
# than its trim threshold there, so a large block the driver takes again in
# the next frame faults its pages in afresh. The thresholds rise by
# themselves only when a large mmapped block is freed, as when kytcube
# reopens its window for a scale key, which would favour whichever program
# happened to. So every program, Wine's too, gets the same fixed thresholds,
# high enough that no frame's block is given back or mapped (the minor
# faults a frame, printed beside each figure, show it).
export GLIBC_TUNABLES=${GLIBC_TUNABLES:-glibc.malloc.mmap_threshold=16777216:glibc.malloc.trim_threshold=33554432}

probe=$build/bench/libkytcube-frame-probe.so
floor=$build/bench/kytcube-glx-floor
counter=$build/bench/kytcube-damage-frame-counter
for needed in "$build/kytcube" "$floor" "$probe" "$counter"; do
  [ -e "$needed" ] || { echo "window-fps.sh: $needed is missing; build first (cmake --build --preset default)" >&2; exit 1; }
done
for tool in Xvfb xdotool glxgears; do
  command -v "$tool" >/dev/null || { echo "window-fps.sh: needs $tool (bash tools/packages.sh test)" >&2; exit 1; }
done

screen_width=2048
screen_height=1536
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-fps.XXXXXX")

# Whatever fails here, the rest still runs.
finish() {
  set +e
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; fi
  if [ -n "${WINEPREFIX:-}" ]; then end_wine_server; fi
  stop_virtual_screen
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

start_virtual_screen "$screen_width" "$screen_height" "$work" || exit 1
# The cursor at the screen's centre, the centre of every centred window.
xdotool mousemove $((screen_width / 2)) $((screen_height / 2))

minimum() { sort -g | head -n 1; }

# Waits until a visible window named exactly $1 is w x h, and prints its id.
window_of_size() {
  local name=$1 width=$2 height=$3 id geometry
  for _ in $(seq 400); do
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | tr '\n' ' ')  || continue  # gone meanwhile
      case "$geometry" in *"WIDTH=$width HEIGHT=$height "*) echo "$id"; return 0 ;; esac
    done
    sleep 0.05
  done
  echo "window-fps.sh: no window \"$name\" of ${width}x$height" >&2
  return 1
}

# kytcube opens at scale 3: a scale key held until the window has reopened
# at the scale's size sets another.
set_kytcube_scale() {
  local name=$1 scale=$2
  window_of_size "$name" 960 720 >/dev/null
  if [ "$scale" != 3 ]; then
    xdotool keydown "F$scale"
    window_of_size "$name" $((320 * scale)) $((240 * scale)) >/dev/null
    xdotool keyup "F$scale"
  fi
}

scale_now=3
prepare_kytcube() { set_kytcube_scale KYT "$scale_now"; }
prepare_floor() { window_of_size "KYT floor" $((320 * scale_now)) $((240 * scale_now)) >/dev/null; }
prepare_gears() { window_of_size glxgears $((320 * scale_now)) $((240 * scale_now)) >/dev/null; }
prepare_held_f3() { window_of_size KYT 960 720 >/dev/null; xdotool keydown F3; }
prepare_reopening_floor() { sleep 0.2; }

ratios() { # label, then the A and B files of the rounds
  local label=$1 a=$2 b=$3
  paste "$a" "$b" | awk '{ printf "%.3f\n", $1 / $2 }' >"$work/ratios"
  printf '  %-26s min %s  median %s\n' "$label" "$(minimum <"$work/ratios")" "$(median <"$work/ratios")"
}

row() { # label, file of frames per second in each round, file of faults a frame in each
  printf '  %-26s %s  (median %s)  minor faults a frame %.2f\n' "$1" "$(tr '\n' ' ' <"$2")" "$(median <"$2")" \
    "$(median <"$3")"
}

echo "kytcube in a window against its floors, on Xvfb ${screen_width}x${screen_height}x24 with Mesa's llvmpipe"
echo "LP_NUM_THREADS=$LP_NUM_THREADS (0: llvmpipe renders on the program's own thread, which gives steadier ratios)"
echo "$rounds rounds per scale, the programs in turn in each round; a run measures $((2 * frames)) frames after a 1 s warm-up"
echo "frames, round trips and allocations counted by a preloaded probe, the programs unchanged"
echo "GLIBC_TUNABLES=$GLIBC_TUNABLES for every program"
echo "$(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the start: other work on the machine moves the figures"
echo

for scale in $scales; do
  scale_now=$scale
  width=$((320 * scale))
  height=$((240 * scale))
  x=$((screen_width / 2 - width / 2))
  y=$((screen_height / 2 - height / 2))
  for name in kytcube floor present gears; do : >"$work/$name.fps"; : >"$work/$name.faults"; done
  : >"$work/kytcube.trips"
  : >"$work/kytcube.gltrips"
  : >"$work/floor.gltrips"
  for round in $(seq "$rounds"); do
    probe_run "$work/run" prepare_kytcube "$frames" "$build/kytcube"
    field fps "$work/run" >>"$work/kytcube.fps"
    field minor_faults_per_frame "$work/run" >>"$work/kytcube.faults"
    field round_trips_per_frame "$work/run" >>"$work/kytcube.trips"
    field gl_round_trips_per_frame "$work/run" >>"$work/kytcube.gltrips"
    allocations="$(field allocations_first_n "$work/run") and $(field allocations_second_n "$work/run")"
    probe_run "$work/run" prepare_floor "$frames" "$floor" frame "$scale"
    field fps "$work/run" >>"$work/floor.fps"
    field minor_faults_per_frame "$work/run" >>"$work/floor.faults"
    field gl_round_trips_per_frame "$work/run" >>"$work/floor.gltrips"
    probe_run "$work/run" prepare_floor "$frames" "$floor" present "$scale"
    field fps "$work/run" >>"$work/present.fps"
    field minor_faults_per_frame "$work/run" >>"$work/present.faults"
    # glxgears shows the pointer, which the X server would redraw over its
    # window in every frame: the pointer waits in a corner meanwhile.
    xdotool mousemove 0 0
    probe_run "$work/run" prepare_gears "$frames" glxgears -geometry "${width}x${height}+$x+$y"
    xdotool mousemove $((screen_width / 2)) $((screen_height / 2))
    field fps "$work/run" >>"$work/gears.fps"
    field minor_faults_per_frame "$work/run" >>"$work/gears.faults"
  done
  echo "scale $scale, ${width}x$height: frames per second in each round"
  row kytcube "$work/kytcube.fps" "$work/kytcube.faults"
  row floor "$work/floor.fps" "$work/floor.faults"
  row "present floor" "$work/present.fps" "$work/present.faults"
  row glxgears "$work/gears.fps" "$work/gears.faults"
  ratios "kytcube / floor" "$work/kytcube.fps" "$work/floor.fps"
  ratios "kytcube / present floor" "$work/kytcube.fps" "$work/present.fps"
  ratios "kytcube / glxgears" "$work/kytcube.fps" "$work/gears.fps"
  echo "  X round trips a frame: kytcube $(median <"$work/kytcube.trips") outside GL + $(median <"$work/kytcube.gltrips") in the GL driver; floor $(median <"$work/floor.gltrips") in the GL driver"
  echo "  allocations outside the GL driver, kytcube's last round: $allocations over the first and the second $frames frames"
  echo
done

# A held scale key reopens the window in every frame.
reopen_frames=$((frames / 4))
for name in kytcube floor; do : >"$work/$name.reopen"; : >"$work/$name.reopen-faults"; done
for round in $(seq "$rounds"); do
  probe_run "$work/run" prepare_held_f3 "$reopen_frames" "$build/kytcube"
  xdotool keyup F3
  field contexts_per_s "$work/run" >>"$work/kytcube.reopen"
  field minor_faults_per_frame "$work/run" >>"$work/kytcube.reopen-faults"
  probe_run "$work/run" prepare_reopening_floor "$reopen_frames" "$floor" reopen 3
  field contexts_per_s "$work/run" >>"$work/floor.reopen"
  field minor_faults_per_frame "$work/run" >>"$work/floor.reopen-faults"
done
echo "reopenings per second at scale 3, $((2 * reopen_frames)) in a run"
row "kytcube, F3 held" "$work/kytcube.reopen" "$work/kytcube.reopen-faults"
row "GLX create, draw, destroy" "$work/floor.reopen" "$work/floor.reopen-faults"
ratios "kytcube / GLX loop" "$work/kytcube.reopen" "$work/floor.reopen"

# The Windows program under Wine, against the Windows floor.
if [ "$wine_part" = 0 ]; then exit 0; fi
if [ ! -e "$windows_build/kytcube.exe" ] || [ ! -e "$windows_build/kytcube-wgl-floor.exe" ] || ! command -v wine >/dev/null; then
  [ "$wine_part" = 1 ] && { echo "window-fps.sh: needs Wine and $windows_build/kytcube.exe and kytcube-wgl-floor.exe (cmake --build --preset windows)" >&2; exit 1; }
  echo
  echo "(no Wine part: build the Windows programs with cmake --preset windows && cmake --build --preset windows)"
  exit 0
fi
# Its first window is slow and unlike the later ones: opened before any run.
export WINEDEBUG=-all
make_wine_prefix "$work/wine" || exit 1
warm_wine_prefix "$work/wine" "$windows_build/kytcube.exe" KYT || exit 1

# Runs a Windows program, counts its window's frames from outside, ends it.
wine_run() {
  local out=$1 prepare=$2 name=$3
  shift 3
  wine "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  $prepare
  # A reopening under Wine takes a while, and a scale key seen once more
  # reopens the window again: the window is looked for once things settle.
  sleep 2
  local id
  id=$(window_of_size "$name" $((320 * scale_now)) $((240 * scale_now)))
  # Wine names the process that runs the program as the window's owner.
  "$counter" "$id" $((2 * frames)) "$(xdotool getwindowpid "$id")" >"$out" \
    || { echo "window-fps.sh: no frames from $*" >&2; exit 1; }
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  end_wine_server
}

prepare_kytcube_exe() { set_kytcube_scale KYT "$scale_now"; }
prepare_nothing() { :; }

echo
echo "kytcube.exe under $(wine --version) against kytcube-wgl-floor.exe, frames counted from the window's damage"
for scale in $scales; do
  scale_now=$scale
  for name in kytcube floor present; do : >"$work/$name.fps"; : >"$work/$name.faults"; done
  for round in $(seq "$wine_rounds"); do
    wine_run "$work/run" prepare_kytcube_exe KYT "$windows_build/kytcube.exe"
    field fps "$work/run" >>"$work/kytcube.fps"
    field minor_faults_per_frame "$work/run" >>"$work/kytcube.faults"
    wine_run "$work/run" prepare_nothing "KYT floor" "$windows_build/kytcube-wgl-floor.exe" frame "$scale"
    field fps "$work/run" >>"$work/floor.fps"
    field minor_faults_per_frame "$work/run" >>"$work/floor.faults"
    wine_run "$work/run" prepare_nothing "KYT floor" "$windows_build/kytcube-wgl-floor.exe" present "$scale"
    field fps "$work/run" >>"$work/present.fps"
    field minor_faults_per_frame "$work/run" >>"$work/present.faults"
  done
  echo "scale $scale: frames per second in each round"
  row kytcube.exe "$work/kytcube.fps" "$work/kytcube.faults"
  row "floor .exe" "$work/floor.fps" "$work/floor.faults"
  row "present floor" "$work/present.fps" "$work/present.faults"
  ratios "kytcube.exe / floor .exe" "$work/kytcube.fps" "$work/floor.fps"
  ratios "kytcube.exe / present floor" "$work/kytcube.fps" "$work/present.fps"
done
