#!/usr/bin/env bash
# Runs the README's commands on a machine that has nothing installed: a
# minimal Debian 12 root made with debootstrap from this machine's own apt
# sources, with a clean clone of the project in it. A package missing from
# tools/packages.sh makes it fail, which a machine that already has
# everything installed would hide.
#
#   tools/fresh-machine-check.sh [demo] [test] [package KYTCUBE.deb]
#
#   demo     bash tools/demo.sh, with no display: it must exit 0 and save
#            its screenshot
#   test     bash tools/test.sh, in a second fresh root: every test must pass
#   package  apt-get install ./kytcube_*.deb, then kytcube-render from PATH,
#            and kytcube on a virtual X server until Esc ends it
#
# With no argument it runs demo, then test. It needs root (debootstrap,
# chroot, mount) and debootstrap. The roots are made under
# KYTCUBE_FRESH_ROOTS (default /var/tmp) and removed at the end; whatever
# it mounted is unmounted, also on failure. The clone is of the committed
# HEAD: uncommitted changes are not in it. KYTCUBE_FRESH_KEEP=1 keeps the
# roots, unmounted, for a look after a failure.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

fail() {
  echo "fresh-machine-check: $*" >&2
  exit 1
}

checks=()
deb=""
while [ $# -gt 0 ]; do
  case "$1" in
    demo | test) checks+=("$1") ;;
    package)
      [ $# -ge 2 ] || fail "package needs the .deb to install"
      deb="$(realpath "$2")"
      [ -f "$deb" ] || fail "no package at $2"
      checks+=(package)
      shift
      ;;
    *) fail "usage: tools/fresh-machine-check.sh [demo] [test] [package KYTCUBE.deb]" ;;
  esac
  shift
done
[ ${#checks[@]} -gt 0 ] || checks=(demo test)

[ "$(id -u)" -eq 0 ] || fail "needs root, for debootstrap, chroot and mount"
command -v debootstrap >/dev/null || fail "debootstrap is missing (Debian package debootstrap)"

# The archive the machine itself installs from, as apt sees it.
mirror="$(apt-cache policy | awk '$3 == "bookworm/main" { print $2; exit }')"
[ -n "$mirror" ] || fail "this machine's apt sources have no bookworm/main to build the root from"

work="$(mktemp -d "${KYTCUBE_FRESH_ROOTS:-/var/tmp}/kytcube-fresh-XXXXXX")"
ca_bundle=/etc/ssl/certs/ca-certificates.crt
mounts=() # in the order they were made

unmount_all() {
  local root pid i target status=0
  # Programs left running inside a root (a virtual X server, wineserver)
  # would keep its mounts busy.
  for root in "$work"/root-*; do
    [ -d "$root" ] || continue
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
    done
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount --lazy "${mounts[i]}" || status=1
  done
  mounts=()
  # And whatever else is mounted under the work folder, such as the /proc
  # that a failed debootstrap leaves in its root.
  for target in $(awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount --lazy "$target" || status=1
  done
  return $status
}

finish() {
  local status=$?
  if ! unmount_all; then
    echo "fresh-machine-check: could not unmount everything; left $work in place" >&2
    status=1
  elif [ -n "${KYTCUBE_FRESH_KEEP:-}" ]; then
    echo "fresh-machine-check: the roots are kept in $work" >&2
  else
    # --one-file-system: never into a mount that is somehow still there.
    rm -rf --one-file-system "$work"
  fi
  exit $status
}
trap finish EXIT
trap "exit 130" INT TERM

mount_into() {
  local target="$1"
  shift
  mount "$@" "$target"
  mounts+=("$target")
}

# One debootstrap, copied for each root: every check starts from the same
# untouched minimal system.
echo "== debootstrap: minimal Debian 12 from $mirror"
SECONDS=0
debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
echo "   took ${SECONDS} s"

# new_root NAME: sets root to a fresh copy of the base, with this machine's
# apt sources and the mounts a build and a virtual X server need.
new_root() {
  root="$work/root-$1"
  cp -a "$work/base" "$root"
  rm -f "$root/etc/apt/sources.list"
  [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
  find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.list' -o -name '*.sources' \) \
    -exec cp {} "$root/etc/apt/sources.list.d/" \;
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The certificate authorities this machine trusts beyond Debian's, as a
  # network that inspects its traffic has one of its own: with them the
  # root reaches the npm registry as the machine does. ca-certificates
  # keeps them when it is installed there and makes the bundle again.
  if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    [ -f "$ca_bundle" ] && cp "$ca_bundle" "$root$ca_bundle"
  fi
  mkdir -p "$work/tmp-$1"
  chmod 1777 "$work/tmp-$1"
  mount_into "$root/proc" -t proc proc
  mount_into "$root/dev" --bind /dev
  # Private, so that the /dev/shm mounted on it next cannot reach the
  # machine's own /dev where mounts are shared.
  mount --make-private "$root/dev"
  mount_into "$root/dev/shm" -t tmpfs -o mode=1777 tmpfs
  mount_into "$root/tmp" --bind "$work/tmp-$1"
}

# in_root ROOT COMMAND...: COMMAND as root inside ROOT, with a plain
# environment and no display. OMP_NUM_THREADS, when set, limits nproc and
# so the scripts' parallel jobs on a shared machine. Node, and so npm, is
# pointed at the bundle copied in above, whatever list its build trusts.
in_root() {
  local root="$1"
  shift
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${OMP_NUM_THREADS:+OMP_NUM_THREADS=$OMP_NUM_THREADS} \
    $([ -f "$root$ca_bundle" ] && echo "NODE_EXTRA_CA_CERTS=$ca_bundle") "$@"
}

copy_project() {
  local head
  head="$(git -C "$repo" rev-parse HEAD)"
  git clone --quiet --no-hardlinks "$repo" "$root/root/kytcube"
  git -C "$root/root/kytcube" checkout --quiet --detach "$head"
}

# is_png_of FILE WIDTH HEIGHT: the signature, then the header's size.
is_png_of() {
  [ -f "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    [ "$(od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')" = "$2 $3" ]
}

check_demo() {
  new_root demo
  copy_project
  echo "== demo: bash tools/demo.sh in a fresh root, no display"
  in_root "$root" bash -c 'cd /root/kytcube && bash tools/demo.sh' || fail "demo: tools/demo.sh failed"
  is_png_of "$root/root/kytcube/build/default/kytcube-demo.png" 960 720 ||
    fail "demo: no 960 x 720 screenshot at build/default/kytcube-demo.png"
}

check_test() {
  new_root test
  copy_project
  echo "== test: bash tools/test.sh in a fresh root"
  in_root "$root" bash -c 'cd /root/kytcube && bash tools/test.sh' || fail "test: tools/test.sh failed"
}

check_package() {
  local version
  new_root package
  cp "$deb" "$root/root/"
  mkdir "$root/root/tools"
  cp -r "$repo/tools/demo-headless.sh" "$repo/tools/lib" "$root/root/tools/"
  echo "== package: apt-get install ./$(basename "$deb") in a fresh root"
  in_root "$root" bash -c "set -e; cd /root; apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$(basename "$deb")" ||
    fail "package: apt-get could not install it"
  # The renderer with only what the package pulled in; it names the
  # package's version.
  version="$(dpkg-deb --field "$deb" Version)"
  [ "$(in_root "$root" kytcube-render --version)" = "kytcube-render $version" ] ||
    fail "package: kytcube-render --version does not say $version"
  in_root "$root" bash -c 'cd /root && kytcube-render --frame 30 --scale 2 --out frame.png' ||
    fail "package: kytcube-render failed"
  is_png_of "$root/root/frame.png" 640 480 || fail "package: kytcube-render wrote no 640 x 480 picture"
  # The virtual X server and the tools that drive it are the check's, not
  # the package's.
  in_root "$root" bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb x11-utils xdotool imagemagick' ||
    fail "package: could not install the virtual X server"
  in_root "$root" bash -c 'cd /root && bash tools/demo-headless.sh "$(command -v kytcube)" shot.png' ||
    fail "package: kytcube did not open its window and end on Esc"
}

for check in "${checks[@]}"; do
  SECONDS=0
  "check_$check"
  echo "== $check: passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
  unmount_all || fail "could not unmount the $check root"
  # A root with a whole build in it takes gigabytes: gone before the next.
  [ -n "${KYTCUBE_FRESH_KEEP:-}" ] || rm -rf --one-file-system "$root" "$work/tmp-$check"
done
