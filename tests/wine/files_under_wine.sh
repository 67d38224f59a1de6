#!/usr/bin/env bash
# The Windows renderer, run under Wine, keeps a failed run's targets as they
# were, replaces existing files in a run that succeeds, also read-only ones,
# which stay read-only, and writes into the NUL device rather than over it.
# A run whose last move fails after the old file was moved aside puts it
# back; a full disk and a file another program holds are told in Windows'
# words. An old file that another program holds open, sharing its
# deletion, is replaced, and the run leaves no staging folder behind.
#
#   tests/wine/files_under_wine.sh WINDOWS_RENDER_EXE [SERVER_FAULTS]
#
# SERVER_FAULTS is tests/tools/render_faults.c built for Wine's file server;
# without it the failing move is not tried. The holder is the tests' own
# program, in the Windows build's wine-tests folder.
set -euo pipefail

[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 WINDOWS_RENDER_EXE [SERVER_FAULTS]" >&2; exit 1; }
windows_render=$(realpath -m "$1")
server_faults=${2:+$(realpath -m "$2")}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v wine >/dev/null || fail "wine is not installed (Debian: wine, wine32:i386)"
[[ -f $windows_render ]] ||
  fail "no Windows renderer at $windows_render; build it with: cmake --preset windows && cmake --build --preset windows"

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-wine-files.XXXXXX")
source "$(dirname "$(realpath "$0")")/../../tools/lib/wine-prefix.sh"
cleanup() {
  end_wine_server || true
  cd /
  if mountpoint -q "$work/small" 2>/dev/null; then umount "$work/small"; fi
  rm -rf "$work"
}
trap cleanup EXIT
make_quiet_wine_prefix "$work/prefix" || fail "no Wine prefix to run the Windows renderer in"

render() { timeout 120 wine "$windows_render" "$@" </dev/null >/dev/null 2>>"$work/log"; }
# The one line of the last failed run.
message() { tail -n 1 "$work/log" | tr -d '\r'; }
# What a folder holds, on one line.
listing() { ls -A "${1:-.}" | tr '\n' ' '; }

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

# Wine shows the read-only attribute as a file without write permission.
mkdir "$work/read-only" && cd "$work/read-only"
echo OLD >keep.png
chmod a-w keep.png
render --format raw --out keep.png || fail "replacing a read-only file failed: $(message)"
[[ $(stat -c %s keep.png) -eq 230400 ]] || fail "the read-only keep.png does not hold the new frame"
[[ $(stat -c %a keep.png) == 444 ]] || fail "keep.png lost its read-only attribute: $(stat -c %a keep.png)"
[[ $(listing) == "keep.png " ]] || fail "replacing a read-only file left: $(listing)"

# Two read-only targets: the first is replaced, then the move of the
# second fails after its old file was moved aside. Both old files must come
# back, still read-only, the first over the new file, read-only too. The
# file server makes the renames, so it is started anew with the fault
# library, failing the first move onto moved2.png.
if [[ -n $server_faults ]]; then
  mkdir "$work/moved" && cd "$work/moved"
  echo OLD1 >moved1.png
  echo OLD2 >moved2.png
  chmod a-w moved1.png moved2.png
  timeout 30 wineserver -k || true
  LD_PRELOAD=$server_faults KYTCUBE_FAULT_RENAME_TO=moved2.png KYTCUBE_FAULT_ONCE=$work/moved.failed \
    timeout 30 wineserver -p 2>/dev/null
  status=0
  render --count 2 --format raw --out 'moved%d.png' || status=$?
  timeout 30 wineserver -k || true
  [[ -e $work/moved.failed ]] || fail "the file server's fault never fired"
  [[ $status -eq 2 ]] || fail "a run whose last move failed exited with $status, not 2"
  [[ $(message) == "kytcube-render: cannot write 'moved2.png' ("* ]] || fail "the failed move said: $(message)"
  [[ $(cat moved1.png moved2.png) == $'OLD1\nOLD2' ]] || fail "the old files did not come back"
  [[ $(stat -c %a moved1.png moved2.png | tr '\n' ' ') == "444 444 " ]] || fail "the old files lost their read-only attribute"
  [[ $(listing) == "moved1.png moved2.png " ]] || fail "the failed move left: $(listing)"
else
  echo "the failing move is not tried: no fault library for the file server"
fi

# A full disk: a file system of 100 KB, which only root can mount.
mkdir "$work/small"
if mount -t tmpfs -o size=100k kytcube-full "$work/small" 2>/dev/null; then
  cd "$work/small"
  status=0
  render --format ppm --out full.ppm || status=$?
  [[ $status -eq 2 ]] || fail "a run onto a full disk exited with $status, not 2"
  [[ $(message) == "kytcube-render: cannot write 'full.ppm' (There is not enough space on the disk)" ]] ||
    fail "a full disk was told as: $(message)"
  [[ -z $(listing) ]] || fail "a run onto a full disk left: $(listing)"
  cd "$work" && umount "$work/small"
else
  echo "the full disk is not tried: mounting a small file system needs root"
fi

# A file that another program holds open without sharing it. The holder
# stays until the file server is stopped at the end.
mkdir "$work/busy" && cd "$work/busy"
echo OLD >busy.png
timeout 120 wine cmd /c "ping -n 100 127.0.0.1 >nul <busy.png" >/dev/null 2>&1 &
for _ in $(seq 2000); do
  descriptors=$(ls -l /proc/[0-9]*/fd 2>/dev/null || true)
  [[ $descriptors == *"-> $work/busy/busy.png"* ]] && break
  sleep 0.01
done
status=0
render --format raw --out busy.png || status=$?
[[ $status -eq 2 ]] || fail "a run over a file in use exited with $status, not 2"
[[ $(message) == "kytcube-render: cannot write 'busy.png' (The process cannot access the file because it is being used by another process)" ]] ||
  fail "a file in use was told as: $(message)"
[[ $(cat busy.png) == OLD && $(listing) == "busy.png " ]] || fail "a run over a file in use left: $(listing)"

# A file that another program holds open for reading, sharing its deletion,
# as a viewer may. It is replaced; the old file, which Windows deletes only
# once the holder closes it, must not keep the staging folder: it may stay
# as a hidden name beside the target while it is held, and not after.
holder=$(dirname "$windows_render")/wine-tests/kytcube-test-hold-file.exe
[[ -f $holder ]] || fail "no $holder; build it with: cmake --build --preset windows"
mkdir "$work/shared" && cd "$work/shared"
echo OLD >shared.png
timeout 300 wine "$holder" shared.png "$work/release" </dev/null >"$work/holder.out" 2>&1 &
holder_pid=$!
for _ in $(seq 6000); do
  [[ $(cat "$work/holder.out") == held* ]] && break
  kill -0 $holder_pid 2>/dev/null || break
  sleep 0.02
done
[[ $(cat "$work/holder.out") == held* ]] || fail "the holder did not open shared.png: $(cat "$work/holder.out")"
render --format raw --out shared.png || fail "replacing a file held with delete sharing failed: $(message)"
[[ $(stat -c %s shared.png) -eq 230400 ]] || fail "shared.png does not hold the new frame"
held_listing=$(listing)
[[ -z $(find . -mindepth 1 -type d) ]] || fail "a run over a held file left its staging folder: $held_listing"
touch "$work/release"
wait $holder_pid || fail "the holder of shared.png failed"
[[ $(listing) == "shared.png " ]] || fail "a run over a held file left, after the holder closed it: $(listing)"
echo "while held: $held_listing"
echo "the Windows renderer under Wine keeps a failed run's files and replaces them in a run that succeeds"
