#!/usr/bin/env bash
# What making the renderer's files durable costs: a whole spin cycle of
# pngs (361 files) written by two renderers in turn, one that does not wait
# for the disk and one that does, on an ext4 image through a loop device
# and on tmpfs, in interleaved rounds so that the machine's load falls on
# both alike.
#
#   bench/flush-cost.sh BEFORE_RENDERER AFTER_RENDERER
#
# Settings: ROUNDS=5. Needs root for the loop mount; run in a mount
# namespace of its own, so the mounts go when it ends.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: bench/flush-cost.sh BEFORE_RENDERER AFTER_RENDERER" >&2; exit 2; }
before=$(realpath "$1")
after=$(realpath "$2")
rounds=${ROUNDS:-5}
[ "$(id -u)" -eq 0 ] || { echo "flush-cost.sh: mounting the ext4 image needs root" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kytcube-flush-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
truncate -s 256M "$work/disk.img"
mkfs.ext4 -q -F "$work/disk.img"
mkdir "$work/ext4" "$work/tmpfs"
export before after rounds work
# Not exec'd: this shell's trap removes the image when the namespace ends.
unshare -m --propagation private bash -euo pipefail -c '
  mount -o loop "$work/disk.img" "$work/ext4"
  mount -t tmpfs -o size=256M tmpfs "$work/tmpfs"
  # Milliseconds for one spin into a fresh folder on the file system given.
  spin() {
    rm -rf "$2/spin" && mkdir "$2/spin" && sync -f "$2"
    local start=$(date +%s%N)
    "$1" --count 361 --out "$2/spin/frame%03d.png"
    echo $((($(date +%s%N) - start) / 1000000))
  }
  median() { tr " " "\n" | sort -n | sed -n "$(((rounds + 1) / 2))p"; }
  for fs in ext4 tmpfs; do
    times_before="" times_after=""
    for round in $(seq "$rounds"); do
      times_before+="$(spin "$before" "$work/$fs") "
      times_after+="$(spin "$after" "$work/$fs") "
    done
    b=$(echo $times_before | median) a=$(echo $times_after | median)
    printf "%-6s before %-28s (median %5d ms)  after %-28s (median %5d ms)  ratio %s\n" "$fs" "$times_before" "$b" \
      "$times_after" "$a" "$(awk -v a="$a" -v b="$b" "BEGIN { printf \"%.2f\", a / b }")"
  done
'
