#!/usr/bin/env bash
# The web build's renderer, run by Node, must write the same bytes as the
# Linux renderer: the vertex lists and the raw frames of a whole 361-frame
# spin cycle, for cursor positions at the corners, the centre and in between.
#
#   tests/web/compare_node_with_linux.sh LINUX_RENDER NODE_RENDER_JS
#
# Exit status 0 when every output matches; 1 on a difference, a missing tool
# or a run that fails or hangs (every run has a time limit).
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 LINUX_RENDER NODE_RENDER_JS" >&2
  exit 1
fi
linux_render=$(realpath -m "$1")
node_render=$(realpath -m "$2")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v node >/dev/null || fail "node is not installed (Debian: nodejs)"
[[ -x $linux_render ]] || fail "no Linux renderer at $linux_render"
[[ -f $node_render ]] ||
  fail "no web renderer at $node_render; build it with: cmake --preset web && cmake --build --preset web"

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-node-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

mice=(0,0 320,0 0,240 320,240 160,120 1,239 319,1 37,211 250,180 213,77)
frames=361

# render BUILD FORMAT MOUSE: all frames of one cycle into BUILD-FORMAT-MOUSE.
render() {
  local build=$1 format=$2 mouse=$3
  local program=("$linux_render")
  [[ $build == node ]] && program=(node "$node_render")
  mkdir -p "$work/$build-$format-$mouse" && cd "$work/$build-$format-$mouse"
  timeout 120 "${program[@]}" --frame 1 --count "$frames" --mouse "$mouse" --format "$format" --out '%03d' \
    </dev/null >/dev/null 2>"$work/$build-$format-$mouse.log"
}

pids=() names=()
for mouse in "${mice[@]}"; do
  for format in vertices raw; do
    for build in linux node; do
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

differences=0
for mouse in "${mice[@]}"; do
  for format in vertices raw; do
    linux_dir=$work/linux-$format-$mouse node_dir=$work/node-$format-$mouse
    [[ $(find "$node_dir" -type f | wc -l) -eq $frames ]] ||
      fail "the web renderer wrote $(find "$node_dir" -type f | wc -l) of $frames frames (--format $format --mouse $mouse)"
    if ! diff -rq "$linux_dir" "$node_dir" >"$work/differing" 2>&1; then
      echo "mouse $mouse, $format: $(wc -l <"$work/differing") of $frames frames differ, first: $(head -n 1 "$work/differing")" >&2
      differences=$((differences + 1))
    fi
  done
done

cases=$((${#mice[@]} * 2))
[[ $differences -eq 0 ]] || fail "$differences of $cases cases differ between the Linux and the web renderer"
echo "the web renderer under Node matches the Linux renderer: ${#mice[@]} cursor positions x $frames frames," \
  "vertices and raw frames"
