#!/usr/bin/env bash
# A power cut just after a run has said success must leave every target
# whole: its old file or its new one, never an empty or a torn one. The
# run writes into a file system image mounted through a loop device; then,
# once the file system has committed the run's renames but with nothing
# else flushed, the image is copied as it is, which is what the disk holds
# if the power goes at that instant, and the copy is read as the next mount
# would read it. On ext4 (its journal replayed by e2fsck) and on btrfs
# where the machine can make one.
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
# A chroot whose root is no mount point cannot make its mounts private.
unshare -m --propagation private true 2>/dev/null || skip "no mount namespace of its own here (unshare -m failed)"
file_systems=ext4
if command -v mkfs.btrfs >/dev/null && grep -qw btrfs /proc/filesystems; then
  file_systems+=" btrfs"
else
  echo "btrfs left out: this machine has no btrfs (Debian's btrfs-progs, the kernel's driver)"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-power-cut.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/mnt" "$work/new" "$work/old" "$work/read"

# The new files, as the run will write them.
"$render" --count "$targets" --format ppm --out "$work/new/f%02d.ppm"

# In a mount namespace of its own, so that the mount is never seen outside
# and goes, with its loop device, whatever happens to the script.
export render runs targets work file_systems
status=0
unshare -m --propagation private bash -euo pipefail -c '
  # The generation of the btrfs in the image, which each commit raises.
  generation() { od -An -tu8 -j 65608 -N 8 "$work/disk.img" | tr -d " "; }
  # Waits until the file system has committed what the run did, and no more:
  # on ext4, a file of its own made durable commits the journal, with the
  # run'"'"'s renames and removals, but no one else'"'"'s data; btrfs, mounted
  # to commit each second, is waited for (at most a minute).
  commit() {
    if [[ $1 == ext4 ]]; then
      echo "$run" >"$work/mnt/stamp"
      sync "$work/mnt/stamp"
    else
      local start=$(generation)
      for i in $(seq 1200); do [[ $(generation) -gt $start ]] && return; sleep 0.05; done
      echo "btrfs made no commit in a minute" >&2
      exit 1
    fi
  }
  # The targets as the next mount would find them, into $work/read.
  read_cut() {
    rm -rf "$work/read"/*
    if [[ $1 == ext4 ]]; then
      e2fsck -fy "$work/cut.img" >/dev/null 2>&1 || [[ $? -le 1 ]]
      for i in $(seq -f %02g "$targets"); do
        debugfs -R "dump /f$i.ppm $work/read/f$i.ppm" "$work/cut.img" 2>/dev/null
      done
    else
      btrfs restore "$work/cut.img" "$work/read" >/dev/null 2>&1 || true
    fi
  }
  whole_runs=0 tried=0
  for fs in $file_systems; do
    # A file system that cannot be mounted after another was tried must not
    # turn that one'"'"'s torn targets into a skip.
    [[ $tried == 0 ]] || [[ $whole_runs == $((tried * runs)) ]] || exit 1
    tried=$((tried + 1))
    rm -f "$work/disk.img"
    truncate -s 256M "$work/disk.img"
    if [[ $fs == ext4 ]]; then
      mkfs.ext4 -q -F "$work/disk.img"
      mount -o loop "$work/disk.img" "$work/mnt" 2>/dev/null || exit 77
    else
      mkfs.btrfs -q -f "$work/disk.img" >/dev/null
      mount -o loop,commit=1 "$work/disk.img" "$work/mnt" 2>/dev/null || exit 77
    fi
    for run in $(seq "$runs"); do
      # Old files, several blocks each, on the disk for certain.
      for i in $(seq -f %02g "$targets"); do
        { head -c 100000 /dev/zero | tr "\0" "o"; echo "old $fs $run $i"; } >"$work/old/f$i.ppm"
        cp "$work/old/f$i.ppm" "$work/mnt/f$i.ppm"
      done
      sync -f "$work/mnt"
      "$render" --count "$targets" --format ppm --out "$work/mnt/f%02d.ppm"
      commit "$fs"
      cp --sparse=always "$work/disk.img" "$work/cut.img"
      read_cut "$fs"
      new=0 old=0 torn=""
      for i in $(seq -f %02g "$targets"); do
        after=$work/read/f$i.ppm
        if cmp -s "$after" "$work/new/f$i.ppm"; then
          new=$((new + 1))
        elif cmp -s "$after" "$work/old/f$i.ppm"; then
          old=$((old + 1))
        else
          torn+=" f$i.ppm ($(stat -c %s "$after" 2>/dev/null || echo no) bytes)"
        fi
      done
      echo "$fs, run $run: $((new + old)) of $targets targets whole after the cut ($new new, $old old)${torn:+; neither:$torn}"
      [[ $((new + old)) == "$targets" ]] && whole_runs=$((whole_runs + 1))
      rm -f "$work/cut.img"
    done
    umount "$work/mnt"
  done
  [[ $whole_runs == $((tried * runs)) ]]
' || status=$?
[[ $status == 77 ]] && skip "this machine allows no loop mount (mount -o loop failed)"
[[ $status == 0 ]] || fail "a power cut after a successful run left targets that are neither old nor new"
echo "every target whole after the cut in every run ($file_systems; $runs runs each)"
