#!/usr/bin/env bash
# The Windows renderer, run under Wine, keeps a failed run's targets as they
# were, replaces existing files in a run that succeeds, and writes into the
# NUL device rather than over it.
#
#   tests/wine/files_under_wine.sh WINDOWS_RENDER_EXE
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 WINDOWS_RENDER_EXE" >&2; exit 1; }
windows_render=$(realpath -m "$1")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v wine >/dev/null || fail "wine is not installed (Debian: wine, wine32:i386)"
[[ -f $windows_render ]] ||
  fail "no Windows renderer at $windows_render; build it with: cmake --preset windows && cmake --build --preset windows"

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-wine-files.XXXXXX")
source "$(dirname "$(realpath "$0")")/../../tools/lib/wine-prefix.sh"
unset DISPLAY
export WINEDEBUG=-all # the renderer's messages alone in the log
cleanup() {
  end_wine_server || true
  rm -rf "$work"
}
trap cleanup EXIT
make_wine_prefix "$work/prefix" || fail "no Wine prefix to run the Windows renderer in"

render() { timeout 120 wine "$windows_render" "$@" </dev/null >/dev/null 2>>"$work/log"; }

mkdir "$work/out" && cd "$work/out"
echo OLD1 >f1.ppm
echo OLD2 >f2.ppm
mkdir f3.ppm
status=0
render --count 5 --format ppm --out 'f%d.ppm' || status=$?
[[ $status -eq 2 ]] || fail "a run with a folder in the way exited with $status, not 2"
[[ $(cat f1.ppm f2.ppm) == $'OLD1\nOLD2' ]] || fail "a failed run changed f1.ppm or f2.ppm"
[[ $(ls -A | tr '\n' ' ') == "f1.ppm f2.ppm f3.ppm " ]] || fail "a failed run left files: $(ls -A)"

rmdir f3.ppm
render --count 3 --format raw --out 'f%d.ppm' || fail "a run over existing files failed: $(cat "$work/log")"
for frame in 1 2 3; do
  [[ $(stat -c %s "f$frame.ppm") -eq 230400 ]] || fail "f$frame.ppm does not hold the new frame"
done
[[ $(ls -A | tr '\n' ' ') == "f1.ppm f2.ppm f3.ppm " ]] || fail "a run left files: $(ls -A)"
render --format raw --out NUL || fail "writing into the NUL device failed: $(cat "$work/log")"
[[ $(ls -A | tr '\n' ' ') == "f1.ppm f2.ppm f3.ppm " ]] || fail "writing into NUL left files: $(ls -A)"
echo "the Windows renderer under Wine keeps a failed run's files and replaces them in a run that succeeds"
