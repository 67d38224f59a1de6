#!/usr/bin/env bash
# kytcube's time to its first frame, held against floors that show a frame
# with nothing else to do: on Linux and under Wine, on an X server of its
# own, and the web page in headless Chromium.
#
#   bench/first-frame.sh [BUILD_DIR [WINDOWS_BUILD_DIR [WEB_BUILD_DIR]]]
#
# The folders default to build/default, build/windows and build/web; the
# Wine part runs when its .exe files and Wine are there, the web part when
# the web build and node are. Settings:
#   ROUNDS=11        rounds; in each, the program and its floor run once in turn
#   WINE_ROUNDS=5    the same under Wine, where each run takes seconds more
#   WINE=auto, WEB=auto   0 to skip a part, 1 to insist on it
#
# A start is timed from just before the exec to the first frame that the
# program's window shows the X server, seen in the server's damage reports
# (bench/damage_frame_counter.cpp), Linux or Wine alike, and on Linux also
# to the return of the first buffer swap, by the frame probe
# (bench/frame_probe.cpp) preloaded. Both programs open at scale 3, 960x720.
# The page's start is timed by the page itself.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/virtual-screen.sh"
source "$root/tools/lib/wine-prefix.sh"
source "$root/bench/probe-run.sh"
bench_name=first-frame.sh
build=$(cd "${1:-$root/build/default}" && pwd)
windows_build=${2:-$root/build/windows}
web_build=${3:-$root/build/web}
rounds=${ROUNDS:-11}
wine_rounds=${WINE_ROUNDS:-5}
wine_part=${WINE:-auto}
web_part=${WEB:-auto}
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export LIBGL_ALWAYS_SOFTWARE=1
# The same malloc thresholds as window-fps.sh gives every program.
export GLIBC_TUNABLES=${GLIBC_TUNABLES:-glibc.malloc.mmap_threshold=16777216:glibc.malloc.trim_threshold=33554432}

floor=$build/bench/kytcube-glx-floor
counter=$build/bench/kytcube-damage-frame-counter
probe=$build/bench/libkytcube-frame-probe.so
for needed in "$build/kytcube" "$floor" "$counter" "$probe"; do
  [ -e "$needed" ] || { echo "first-frame.sh: $needed is missing; build first (cmake --build --preset default)" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "first-frame.sh: needs $tool (bash tools/packages.sh test)" >&2; exit 1; }
done

screen_width=2048
screen_height=1536
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-first-frame.XXXXXX")
finish() {
  set +e
  if [ -n "${WINEPREFIX:-}" ]; then end_wine_server; fi
  stop_virtual_screen
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

start_virtual_screen "$screen_width" "$screen_height" "$work" || exit 1
xdotool mousemove $((screen_width / 2)) $((screen_height / 2))


# first_frame OUT NAME PROGRAM [ARGUMENT...]: one start, its milliseconds
# added to OUT.
first_frame() {
  local out=$1 name=$2
  shift 2
  if ! "$counter" first "$name" "$@" >"$work/line" 2>"$work/program.log"; then
    echo "first-frame.sh: $* showed no frame: $(tail -c 2000 "$work/program.log")" >&2
    exit 1
  fi
  awk '{ print $2 }' "$work/line" >>"$out"
}

# first_frame_probed OUT NAME PROGRAM [ARGUMENT...]: the same for a Linux
# program, with the frame probe preloaded to time its first buffer swap as
# well, added to OUT.swap.
first_frame_probed() {
  local out=$1
  rm -f "$work/swap"
  KYTCUBE_PROBE_FIRST_SWAP_OUT=$work/swap LD_PRELOAD=$probe first_frame "$@"
  if [ ! -s "$work/swap" ]; then
    echo "first-frame.sh: the probe saw no swap of $3" >&2
    exit 1
  fi
  awk '{ print $2 }' "$work/swap" >>"$out.swap"
}

row() { # label, file of each round's milliseconds
  printf '  %-22s %s  (median %s ms)\n' "$1" "$(tr '\n' ' ' <"$2")" "$(median <"$2")"
}

ratio() { # label, program's file, floor's file
  printf '  %-22s %.2f\n' "$1" "$(echo "$(median <"$2") $(median <"$3")" | awk '{ print $1 / $2 }')"
}

echo "kytcube's time to its first frame against its floors, on Xvfb ${screen_width}x${screen_height}x24 with Mesa's llvmpipe"
echo "from the exec to the window's first frame in the X server's damage reports; $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo

for name in kytcube floor; do : >"$work/$name"; : >"$work/$name.swap"; done
for _ in $(seq "$rounds"); do
  first_frame_probed "$work/kytcube" KYT "$build/kytcube"
  first_frame_probed "$work/floor" "KYT floor" "$floor" frame 3
done
echo "Linux, $rounds rounds: milliseconds to the first buffer swap's return (the preloaded probe)"
row kytcube "$work/kytcube.swap"
row "GLX floor" "$work/floor.swap"
ratio "kytcube / floor" "$work/kytcube.swap" "$work/floor.swap"
echo "and to the first frame in the X server's damage reports"
row kytcube "$work/kytcube"
row "GLX floor" "$work/floor"
ratio "kytcube / floor" "$work/kytcube" "$work/floor"

if [ "$wine_part" != 0 ]; then
  if [ -e "$windows_build/kytcube.exe" ] && [ -e "$windows_build/kytcube-wgl-floor.exe" ] && command -v wine >/dev/null; then
    export WINEDEBUG=-all
    # A new prefix's first window is slow and unlike the later ones.
    make_wine_prefix "$work/wine" || exit 1
    warm_wine_prefix "$work/wine" "$windows_build/kytcube.exe" KYT || exit 1
    : >"$work/kytcube.exe"
    : >"$work/floor.exe"
    for _ in $(seq "$wine_rounds"); do
      first_frame "$work/kytcube.exe" KYT wine "$windows_build/kytcube.exe"
      end_wine_server
      first_frame "$work/floor.exe" "KYT floor" wine "$windows_build/kytcube-wgl-floor.exe" frame 3
      end_wine_server
    done
    echo
    echo "$(wine --version), $wine_rounds rounds, each from a stopped wineserver: milliseconds to the first frame"
    row kytcube.exe "$work/kytcube.exe"
    row "WGL floor .exe" "$work/floor.exe"
    ratio "kytcube.exe / floor" "$work/kytcube.exe" "$work/floor.exe"
  elif [ "$wine_part" = 1 ]; then
    echo "first-frame.sh: needs Wine and $windows_build/kytcube.exe and kytcube-wgl-floor.exe (cmake --build --preset windows)" >&2
    exit 1
  fi
fi

if [ "$web_part" != 0 ]; then
  if [ -e "$web_build/floor/kytcube.js" ] && command -v node >/dev/null; then
    echo
    echo "the web page in headless Chromium (bench/web/frame_rate.js, its first-frame lines)"
    node "$root/bench/web/frame_rate.js" "$web_build" 1 | grep -E '^(Headless|Chrom|.*first frame)' | sed 's/^/  /'
  elif [ "$web_part" = 1 ]; then
    echo "first-frame.sh: needs node and the web build in $web_build (cmake --build --preset web)" >&2
    exit 1
  fi
fi
