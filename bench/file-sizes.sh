#!/usr/bin/env bash
# kytcube-render's png and gif files against other tools' from the same
# frames: a whole spin cycle at each scale, sizes and CPU times side by side
# in one run, and every file checked to show exactly the frames drawn.
#
#   bench/file-sizes.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/default. Settings:
#   FRAMES=361      frames from frame 1; 361 is a whole spin
#   SCALES="1 3 5"  scales
#   MOUSE=160,120   the cursor, held still
#   SLOW_TOOLS=zopflipng  the tools given only some frames: zopflipng takes
#                   minutes a spin, and from scale 3 advpng and pngcrush take
#                   many minutes too (SLOW_TOOLS="pngcrush advpng zopflipng")
#   SLOW_EVERY=30   those are given every 30th frame only (frames 1, 31,
#                   61, ...), and compared with the renderer's files of
#                   those frames; 1 gives them every frame
#
# png: kytcube-render --count FRAMES, with --compress fast (the default) and
# --compress smallest, against pnmtopng on each ppm frame (netpbm), and
# against optipng -o7, pngcrush -brute, advpng -z4 (advancecomp) and
# zopflipng, each on each of pnmtopng's files: given the renderer's own,
# optipng and advpng keep a file they cannot make smaller, and would measure
# the smaller of the two. gif:
# kytcube-render --format gif, against gifsicle -O3 of that gif (gifsicle
# rebuilds every frame from the file and optimises anew, so what it is given
# does not change its result) and ffmpeg's palettegen and paletteuse on the
# ppm frames. Every png is decoded by netpbm's pngtopnm and every gif by
# ffmpeg, and each frame must equal the renderer's ppm frame byte for byte.
# A time is the CPU time (user and system) of the whole run, process starts
# included; the renderer's for a subset is its whole run's, pro rata.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
frames=${FRAMES:-361}
scales=${SCALES:-1 3 5}
mouse=${MOUSE:-160,120}
slow_every=${SLOW_EVERY:-30}
slow_tools=" ${SLOW_TOOLS:-zopflipng} "
render=$build/kytcube-render

fail() {
  echo "file-sizes.sh: $*" >&2
  exit 1
}
[ -x "$render" ] || fail "$render is missing; build first (cmake --build --preset default)"
for tool in pnmtopng pngtopnm optipng pngcrush advpng zopflipng gifsicle ffmpeg cmp /usr/bin/time; do
  command -v "$tool" >/dev/null ||
    fail "needs $tool (bash tools/packages.sh test: netpbm, optipng, pngcrush, advancecomp, zopfli, gifsicle, ffmpeg, time)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-file-sizes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# cpu COMMAND...: runs it, and prints its CPU time in seconds, its children's
# included.
cpu() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$@" >/dev/null
  awk '{ printf "%.2f", $1 + $2 }' "$work/time"
}

bytes() { cat "$@" | wc -c; }

# each_png TOOL IN OUT: the tool on every png of IN, into OUT.
each_png() {
  local tool=$1 png name
  for png in "$2"/*.png; do
    name=$(basename "$png")
    case $tool in
      pnmtopng) pnmtopng "$2/${name%.png}.ppm" >"$3/$name" 2>/dev/null ;;
      optipng) optipng -o7 -quiet -out "$3/$name" "$png" ;;
      pngcrush) pngcrush -q -brute "$png" "$3/$name" ;;
      advpng) cp "$png" "$3/$name" && advpng -q -z -4 "$3/$name" ;;
      zopflipng) zopflipng -y "$png" "$3/$name" >/dev/null ;;
    esac
  done
}

ffmpeg_gif() {
  ffmpeg -v error -y -framerate 25 -i "$1/%03d.ppm" -filter_complex \
    "[0:v]split[a][b];[a]palettegen=max_colors=256:reserve_transparent=0[p];[b][p]paletteuse=dither=none" "$2"
}
# Timed by /usr/bin/time, which runs programs, not functions.
export -f each_png ffmpeg_gif

# same_pngs DIR: every png in DIR decodes to its ppm frame.
same_pngs() {
  local png
  for png in "$1"/*.png; do
    pngtopnm "$png" 2>/dev/null | cmp -s - "$ppm/$(basename "$png" .png).ppm" ||
      fail "$png does not show frame $(basename "$png" .png) exactly"
  done
}

# same_gif FILE: every frame of FILE, as ffmpeg draws it, is its ppm frame.
same_gif() {
  local shown=$work/shown frame
  rm -rf "$shown" && mkdir "$shown"
  ffmpeg -v error -i "$1" -vsync passthrough -f image2 "$shown/%03d.ppm"
  [ "$(ls "$shown" | wc -l)" -eq "$frames" ] || fail "$1 holds $(ls "$shown" | wc -l) frames, not $frames"
  for frame in "$ppm"/*.ppm; do
    cmp -s "$frame" "$shown/$(basename "$frame")" || fail "$1 does not show frame $(basename "$frame" .ppm) exactly"
  done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.3f", a / b }'; }

png_rows=() gif_rows=()
for scale in $scales; do
  ppm=$work/ppm-$scale fast=$work/fast-$scale small=$work/smallest-$scale
  mkdir "$ppm" "$fast" "$small"
  "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --format ppm --out "$ppm/%03d.ppm"
  fast_time=$(cpu "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --out "$fast/%03d.png")
  small_time=$(cpu "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --compress smallest \
    --out "$small/%03d.png")
  same_pngs "$fast"
  same_pngs "$small"

  # pnmtopng's files, from the ppm frames beside them, are what the others
  # are given; the slow tools' frames are a subset of them.
  cp "$ppm"/*.ppm "$fast/"
  neutral=$work/pnmtopng-$scale subset=$work/subset-$scale
  mkdir "$subset"
  for tool in pnmtopng optipng pngcrush advpng zopflipng; do
    from=$neutral share=$frames
    [ "$tool" = pnmtopng ] && from=$fast
    if [[ $slow_tools == *" $tool "* ]]; then
      rm -rf "$subset" && mkdir "$subset"
      subset_count=0
      for ((frame = 1; frame <= frames; frame += slow_every)); do
        printf -v name %03d "$frame"
        cp "$neutral/$name.png" "$subset/"
        subset_count=$((subset_count + 1))
      done
      from=$subset share=$subset_count
    fi
    out=$work/$tool-$scale
    mkdir "$out"
    their_time=$(cpu bash -c 'each_png "$@"' each_png "$tool" "$from" "$out")
    same_pngs "$out"
    our_fast=0 our_small=0
    for png in "$out"/*.png; do
      name=$(basename "$png")
      our_fast=$((our_fast + $(bytes "$fast/$name")))
      our_small=$((our_small + $(bytes "$small/$name")))
    done
    their=$(bytes "$out"/*.png)
    fast_share=$(awk -v t="$fast_time" -v s="$share" -v f="$frames" 'BEGIN { printf "%.4f", t * s / f }')
    small_share=$(awk -v t="$small_time" -v s="$share" -v f="$frames" 'BEGIN { printf "%.4f", t * s / f }')
    case $tool in
      pnmtopng) shown='`pnmtopng`' ;;
      optipng) shown='`optipng -o7`' ;;
      pngcrush) shown='`pngcrush -brute`' ;;
      advpng) shown='`advpng -z4`' ;;
      zopflipng) shown='`zopflipng`' ;;
    esac
    [ "$share" -eq "$frames" ] || shown="$shown ($share frames)"
    png_rows+=("$(printf '| %d | %s | %s B | %s s | %s (%s) | %s (%s) |' "$scale" "$shown" "$their" \
      "$their_time" "$(ratio "$our_fast" "$their")" "$(ratio "$fast_share" "$their_time")" \
      "$(ratio "$our_small" "$their")" "$(ratio "$small_share" "$their_time")")")
    [ "$tool" = pnmtopng ] || rm -rf "$out"
  done
  png_rows+=("$(printf '| %d | kytcube-render | fast %s B, smallest %s B | fast %s s, smallest %s s | | |' "$scale" \
    "$(bytes "$fast"/*.png)" "$(bytes "$small"/*.png)" "$fast_time" "$small_time")")

  our_gif_time=$(cpu "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --format gif \
    --out "$work/ours-$scale.gif")
  gifsicle_time=$(cpu gifsicle -O3 --no-warnings "$work/ours-$scale.gif" -o "$work/gifsicle-$scale.gif")
  ffmpeg_time=$(cpu bash -c 'ffmpeg_gif "$@"' ffmpeg_gif "$ppm" "$work/ffmpeg-$scale.gif")
  for gif in ours gifsicle ffmpeg; do same_gif "$work/$gif-$scale.gif"; done
  our_gif=$(bytes "$work/ours-$scale.gif")
  gifsicle_gif=$(bytes "$work/gifsicle-$scale.gif") ffmpeg_gif=$(bytes "$work/ffmpeg-$scale.gif")
  gif_rows+=("$(printf '| %d | %s B | %s s | `gifsicle -O3` | %s B | %s s | %s | %s |' "$scale" \
    "$our_gif" "$our_gif_time" "$gifsicle_gif" "$gifsicle_time" \
    "$(ratio "$our_gif" "$gifsicle_gif")" "$(ratio "$our_gif_time" "$gifsicle_time")")")
  gif_rows+=("$(printf '| %d | | | `ffmpeg` palettegen, paletteuse | %s B | %s s | %s | %s |' "$scale" \
    "$ffmpeg_gif" "$ffmpeg_time" "$(ratio "$our_gif" "$ffmpeg_gif")" \
    "$(ratio "$our_gif_time" "$ffmpeg_time")")")
  rm -rf "$ppm" "$fast" "$small" "$subset" "$neutral" "$work"/*.gif
done

echo "$frames frames from frame 1, cursor at $mouse; every file decodes to the renderer's own frames"
echo
echo "png: kytcube-render's bytes / the tool's, and its CPU time / the tool's, for --compress fast and smallest"
echo
echo "| Scale | Other tool | Its size | Its CPU | fast: size (time) | smallest: size (time) |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${png_rows[@]}"
echo
echo "| Scale | kytcube-render gif | CPU | Other tool | Its size | Its CPU | Size ratio | Time ratio |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${gif_rows[@]}"
