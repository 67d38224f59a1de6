#!/usr/bin/env bash
# Another build's renderer must write the same bytes as the Linux renderer:
# the vertex lists and the raw frames of a whole 361-frame spin cycle, for
# cursor positions at the corners, the centre and in between; and png
# frames, ppm frames and gif spins, byte for byte. The web
# build's renderer runs under Node, the Windows build's under Wine.
#
#   tests/support/compare_renderers.sh web LINUX_RENDER NODE_RENDER_JS
#   tests/support/compare_renderers.sh windows LINUX_RENDER WINDOWS_RENDER_EXE
#
# Exit status 0 when every output matches; 1 on a difference, a missing tool
# or a run that fails or hangs (every run has a time limit). It never skips:
# without Node or Wine it fails.
set -euo pipefail

if [[ $# -ne 3 || ($1 != web && $1 != windows) ]]; then
  echo "usage: $0 web|windows LINUX_RENDER OTHER_RENDER" >&2
  exit 1
fi
kind=$1
linux_render=$(realpath -m "$2")
other_render=$(realpath -m "$3")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ $kind == web ]]; then
  label=web name="web renderer" runner=(node) tools=(node) packages="nodejs"
else
  label=Windows name="Windows renderer" runner=(wine) tools=(wine wineboot wineserver) packages="wine, wine32:i386"
fi
for tool in "${tools[@]}" timeout cmp diff awk python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (Debian: $packages, coreutils, diffutils, python3)"
done
[[ -x $linux_render ]] || fail "no Linux renderer at $linux_render"
[[ -f $other_render ]] ||
  fail "no $name at $other_render; build it with: cmake --preset $kind && cmake --build --preset $kind"

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-$kind-compare.XXXXXX")
cleanup() {
  [[ $kind == windows ]] && { end_wine_server || true; }
  rm -rf "$work"
}
trap cleanup EXIT

if [[ $kind == windows ]]; then
  # A private Wine prefix, made once for this run and removed with the rest.
  source "$(dirname "$(realpath "$0")")/../../tools/lib/wine-prefix.sh"
  make_quiet_wine_prefix "$work/prefix" || fail "no Wine prefix to run the Windows renderer in"
fi

# Cursor positions in frame pixels: the four corners, the centre, points next
# to the edges and a few in between.
mice=(0,0 320,0 0,240 320,240 160,120 1,239 319,1 37,211 250,180 213,77)
frames=361

# render BUILD FORMAT MOUSE: all frames of one cycle into the directory
# BUILD-FORMAT-MOUSE, one file per frame, and the messages beside it.
render() {
  local build=$1 format=$2 mouse=$3
  local program=("$linux_render")
  [[ $build == "$kind" ]] && program=("${runner[@]}" "$other_render")
  mkdir -p "$work/$build-$format-$mouse" && cd "$work/$build-$format-$mouse"
  timeout 120 "${program[@]}" --frame 1 --count "$frames" --mouse "$mouse" --format "$format" --out '%03d' \
    </dev/null >/dev/null 2>"$work/$build-$format-$mouse.log"
}

# All runs at once, each with its own time limit; then the checks.
pids=() names=()
for mouse in "${mice[@]}"; do
  for format in vertices raw; do
    for build in linux "$kind"; do
      render "$build" "$format" "$mouse" &
      pids+=("$!")
      names+=("$build-$format-$mouse")
    done
  done
done
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  [[ $status -eq 0 ]] || fail "${names[$i]}: exit status $status: $(head -c 300 "$work/${names[$i]}.log")"
done

# count_differences FORMAT LINUX_FILE OTHER_FILE: differing vertex lines, or
# differing pixels (cmp -l lists each differing byte, counted from 1; three
# bytes make a pixel).
count_differences() {
  if [[ $1 == vertices ]]; then
    diff "$2" "$3" | grep -c '^<' || true
  else
    cmp -l "$2" "$3" | awk '{print int(($1 - 1) / 3)}' | uniq | wc -l || true
  fi
}

differences=0
for mouse in "${mice[@]}"; do
  for format in vertices raw; do
    linux_dir=$work/linux-$format-$mouse other_dir=$work/$kind-$format-$mouse
    written=$(find "$other_dir" -type f | wc -l)
    [[ $written -eq $frames ]] ||
      fail "the $name wrote $written of $frames frames (--format $format --mouse $mouse)"
    diff -rq "$linux_dir" "$other_dir" >/dev/null && continue
    differing_frames=0 differing_items=0
    for ((frame = 1; frame <= frames; frame++)); do
      printf -v file %03d "$frame"
      [[ -f $other_dir/$file ]] || fail "the $name wrote no frame $frame (--format $format --mouse $mouse)"
      cmp -s "$linux_dir/$file" "$other_dir/$file" && continue
      if [[ $differing_frames -eq 0 && $format == vertices ]]; then
        echo "mouse $mouse, frame $frame, first vertex lines that differ (< Linux, > $label):" >&2
        { diff "$linux_dir/$file" "$other_dir/$file" | head -n 6 >&2 || true; }
      fi
      differing_frames=$((differing_frames + 1))
      differing_items=$((differing_items + $(count_differences "$format" "$linux_dir/$file" "$other_dir/$file")))
    done
    if [[ $differing_frames -ne 0 ]]; then
      what=$([[ $format == vertices ]] && echo "vertex lines" || echo "pixels")
      echo "mouse $mouse, $format: $differing_frames of $frames frames differ, $differing_items $what" >&2
      differences=$((differences + 1))
    fi
  done
done

cases=$((${#mice[@]} * 2))
[[ $differences -eq 0 ]] || fail "$differences of $cases cases differ between the Linux and the $name"

# PNG: every build has the same writer and deflate, so the bytes must match,
# for both ways of compressing, at a few frames of every scale.
png_pixels=$(dirname "$(realpath "$0")")/png_pixels.py
for shot in 1,0,0,1,fast 77,30,200,2,fast 180,160,120,3,fast 361,319,1,4,fast 250,213,77,5,fast 120,200,90,1,smallest \
  40,17,33,3,smallest; do
  IFS=, read -r frame x y scale compress <<<"$shot"
  for build in linux "$kind"; do
    program=("$linux_render")
    [[ $build == "$kind" ]] && program=("${runner[@]}" "$other_render")
    timeout 120 "${program[@]}" --frame "$frame" --mouse "$x,$y" --scale "$scale" --compress "$compress" \
      --out "$work/$build.png" </dev/null >/dev/null 2>"$work/$build-png.log" ||
      fail "$build, --format png --frame $frame --scale $scale: $(head -c 300 "$work/$build-png.log")"
  done
  cmp -s "$work/linux.png" "$work/$kind.png" ||
    fail "frame $frame at ($x, $y), scale $scale, --compress $compress: the $name's png differs from the Linux one's"
done
# The last one, written by the other build, shows the frame drawn: the
# pixels of the Linux renderer's ppm of it.
timeout 120 "$linux_render" --frame 40 --mouse 17,33 --scale 3 --format ppm --out "$work/linux.ppm" </dev/null \
  >/dev/null 2>&1 || fail "linux, --format ppm did not run"
drawn=$(python3 -c 'import hashlib, sys; d = open(sys.argv[1], "rb").read(); print(960, 720, hashlib.sha256(d[d.index(b"255\n") + 4:]).hexdigest())' "$work/linux.ppm")
[[ $(python3 "$png_pixels" "$work/$kind.png") == "$drawn" ]] || fail "the $name's png does not show the frame drawn"

# GIF: every build writes the whole file itself, so the bytes must match: a
# whole spin at a few cursors and scales, and a delay of its own.
for shot in 160,120,1,40 0,240,2,40 213,77,3,40 320,0,5,40 37,211,1,650; do
  IFS=, read -r x y scale delay <<<"$shot"
  for build in linux "$kind"; do
    program=("$linux_render")
    [[ $build == "$kind" ]] && program=("${runner[@]}" "$other_render")
    timeout 120 "${program[@]}" --count "$frames" --mouse "$x,$y" --scale "$scale" --format gif --delay "$delay" \
      --out "$work/$build.gif" </dev/null >/dev/null 2>"$work/$build-gif.log" ||
      fail "$build, --format gif --mouse $x,$y --scale $scale: $(head -c 300 "$work/$build-gif.log")"
  done
  cmp -s "$work/linux.gif" "$work/$kind.gif" ||
    fail "--format gif --mouse $x,$y --scale $scale --delay $delay: the $name's gif differs from the Linux one's" \
      "($(cmp "$work/linux.gif" "$work/$kind.gif" 2>&1 | head -n 1))"
done

echo "the $name under ${runner[0]^} matches the Linux renderer: ${#mice[@]} cursor positions x $frames frames," \
  "vertices and raw frames, png and ppm frames at scales 1 to 5, and gif spins, byte for byte"
