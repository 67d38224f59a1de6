#!/usr/bin/env bash
# kytcube-render's png and gif files against other tools' from the same
# frames: a whole spin cycle at each scale, sizes and times side by side in
# one run, and every file checked to show exactly the frames drawn.
#
#   bench/file-sizes.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/default. Settings:
#   FRAMES=361      frames from frame 1; 361 is a whole spin
#   SCALES="1 3 5"  scales
#   MOUSE=160,120   the cursor, held still
#
# png: kytcube-render --count FRAMES, against pnmtopng run on each of the
# renderer's ppm frames in turn (netpbm). gif: kytcube-render --format gif,
# against gifsicle -O3 of that gif (gifsicle rebuilds every frame from the
# file and optimises anew, so what it is given does not change its result)
# and against ffmpeg's palettegen and paletteuse on the ppm frames. Every png
# is decoded by netpbm's pngtopnm and every gif by ffmpeg, and each frame
# must equal the renderer's ppm frame byte for byte.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
frames=${FRAMES:-361}
scales=${SCALES:-1 3 5}
mouse=${MOUSE:-160,120}
render=$build/kytcube-render

fail() {
  echo "file-sizes.sh: $*" >&2
  exit 1
}
[ -x "$render" ] || fail "$render is missing; build first (cmake --build --preset default)"
for tool in pnmtopng pngtopnm gifsicle ffmpeg cmp; do
  command -v "$tool" >/dev/null || fail "needs $tool (bash tools/packages.sh test: netpbm, gifsicle, ffmpeg)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-file-sizes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# seconds COMMAND...: runs it, and prints its wall-clock time in seconds.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

bytes() { cat "$@" | wc -c; }

pnmtopng_each() {
  local ppm
  for ppm in "$1"/*.ppm; do pnmtopng "$ppm" >"$2/$(basename "$ppm" .ppm).png" 2>/dev/null; done
}

ffmpeg_gif() {
  ffmpeg -v error -y -framerate 25 -i "$1/%03d.ppm" -filter_complex \
    "[0:v]split[a][b];[a]palettegen=max_colors=256:reserve_transparent=0[p];[b][p]paletteuse=dither=none" "$2"
}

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

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

rows=()
for scale in $scales; do
  ppm=$work/ppm-$scale ours=$work/ours-$scale theirs=$work/pnmtopng-$scale
  mkdir "$ppm" "$ours" "$theirs"
  "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --format ppm --out "$ppm/%03d.ppm"

  # Each pair in turn, the renderer first.
  our_png_time=$(seconds "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --out "$ours/%03d.png")
  their_png_time=$(seconds pnmtopng_each "$ppm" "$theirs")
  same_pngs "$ours"
  same_pngs "$theirs"
  our_png=$(bytes "$ours"/*.png) their_png=$(bytes "$theirs"/*.png)
  rows+=("$(printf '| %d | png | %s B | %s s | `pnmtopng` | %s B | %s s | %s | %s |' "$scale" "$our_png" \
    "$our_png_time" "$their_png" "$their_png_time" "$(ratio "$our_png" "$their_png")" \
    "$(ratio "$our_png_time" "$their_png_time")")")

  our_gif_time=$(seconds "$render" --count "$frames" --mouse "$mouse" --scale "$scale" --format gif \
    --out "$work/ours-$scale.gif")
  gifsicle_time=$(seconds gifsicle -O3 --no-warnings "$work/ours-$scale.gif" -o "$work/gifsicle-$scale.gif")
  ffmpeg_time=$(seconds ffmpeg_gif "$ppm" "$work/ffmpeg-$scale.gif")
  for gif in ours gifsicle ffmpeg; do same_gif "$work/$gif-$scale.gif"; done
  our_gif=$(bytes "$work/ours-$scale.gif")
  gifsicle_gif=$(bytes "$work/gifsicle-$scale.gif") ffmpeg_gif=$(bytes "$work/ffmpeg-$scale.gif")
  rows+=("$(printf '| %d | gif | %s B | %s s | `gifsicle -O3` | %s B | %s s | %s | %s |' "$scale" "$our_gif" \
    "$our_gif_time" "$gifsicle_gif" "$gifsicle_time" "$(ratio "$our_gif" "$gifsicle_gif")" \
    "$(ratio "$our_gif_time" "$gifsicle_time")")")
  rows+=("$(printf '| %d | gif | | | `ffmpeg` palettegen, paletteuse | %s B | %s s | %s | %s |' "$scale" \
    "$ffmpeg_gif" "$ffmpeg_time" "$(ratio "$our_gif" "$ffmpeg_gif")" "$(ratio "$our_gif_time" "$ffmpeg_time")")")
  rm -rf "$ppm" "$ours" "$theirs" "$work"/*.gif
done

echo "$frames frames from frame 1, cursor at $mouse; every file decodes to the renderer's own frames"
echo
echo "| Scale | Format | kytcube-render | Time | Other tool | Its size | Its time | Size ratio | Time ratio |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
