#!/usr/bin/env bash
# The Debian packages that building and testing kytcube need.
#   tools/packages.sh build   packages to build and run the demo
#   tools/packages.sh test    packages to build and run every test
# Missing packages are installed when run as root; otherwise the exact
# apt-get line is printed and the script fails.
set -euo pipefail

build_packages=(
  g++ cmake make pkg-config
  libpng-dev libgif-dev libgl-dev libglu1-mesa-dev libx11-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev
  xvfb x11-utils xdotool imagemagick
)
# Wine runs the cross-built Windows program; its 32-bit OpenGL comes from
# Mesa's i386 libraries, which Debian only recommends.
test_packages=(
  "${build_packages[@]}"
  libxtst-dev libxres-dev x11-apps
  g++-mingw-w64-i686 wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386
)

case "${1:-}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: tools/packages.sh build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=0
for package in "${missing[@]}"; do
  case "$package" in *:i386) needs_i386=1 ;; esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "kytcube needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  [ $needs_i386 -eq 1 ] && echo "  dpkg --add-architecture i386" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
