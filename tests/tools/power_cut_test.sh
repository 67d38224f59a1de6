#!/usr/bin/env bash
# A power cut just after a run has said success must leave every target
# whole: its old file or its new one, never an empty or a torn one. The
# run writes into an ext4 image mounted through a loop device; then, with
# nothing flushed but the file system's journal, the image is copied as it
# is, which is what the disk holds if the power goes at that instant, and
# the copy's journal is replayed as the next mount would.
#
#   tests/tools/power_cut_test.sh RENDERER
#
# Exits 77 (skipped) where loop devices or mounts are not allowed.
set -euo pipefail
render=$(realpath "$1")
runs=4
targets=20

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[[ $(id -u) == 0 ]] || skip "mounting an image needs root"
for tool in mkfs.ext4 e2fsck debugfs unshare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian's e2fsprogs, util-linux)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-power-cut.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/mnt" "$work/new" "$work/old"
truncate -s 64M "$work/disk.img"
mkfs.ext4 -q -F "$work/disk.img"

# The new files, as the run will write them.
"$render" --count "$targets" --format ppm --out "$work/new/f%02d.ppm"

# In a mount namespace of its own, so that the mount is never seen outside
# and goes, with its loop device, whatever happens to the script.
export render runs targets work
status=0
unshare -m --propagation private bash -euo pipefail -c '
  mount -o loop "$work/disk.img" "$work/mnt" 2>/dev/null || exit 77
  whole=0
  for run in $(seq "$runs"); do
    # Old files, several blocks each, on the disk for certain.
    for i in $(seq -f %02g "$targets"); do
      { head -c 100000 /dev/zero | tr "\0" "o"; echo "old $run $i"; } >"$work/old/f$i.ppm"
      cp "$work/old/f$i.ppm" "$work/mnt/f$i.ppm"
    done
    sync -f "$work/mnt"
    "$render" --count "$targets" --format ppm --out "$work/mnt/f%02d.ppm"
    # A file of its own made durable commits the journal, and with it the
    # run'"'"'s renames and removals, but no one else'"'"'s data.
    echo "$run" >"$work/mnt/stamp"
    sync "$work/mnt/stamp"
    cp --sparse=always "$work/disk.img" "$work/cut.img"
    e2fsck -fy "$work/cut.img" >/dev/null 2>&1 || [[ $? -le 1 ]]
    new=0 old=0 torn=""
    for i in $(seq -f %02g "$targets"); do
      debugfs -R "dump /f$i.ppm $work/after" "$work/cut.img" 2>/dev/null
      if cmp -s "$work/after" "$work/new/f$i.ppm"; then
        new=$((new + 1))
      elif cmp -s "$work/after" "$work/old/f$i.ppm"; then
        old=$((old + 1))
      else
        torn+=" f$i.ppm ($(stat -c %s "$work/after" 2>/dev/null || echo no) bytes)"
      fi
      rm -f "$work/after"
    done
    echo "run $run: $((new + old)) of $targets targets whole after the cut ($new new, $old old)${torn:+; neither:$torn}"
    [[ $((new + old)) == "$targets" ]] && whole=$((whole + 1))
    rm -f "$work/cut.img"
  done
  [[ $whole == "$runs" ]]
' || status=$?
[[ $status == 77 ]] && skip "this machine allows no loop mount (mount -o loop failed)"
[[ $status == 0 ]] || fail "a power cut after a successful run left targets that are neither old nor new"
echo "every target whole after the cut in $runs of $runs runs"
