#!/usr/bin/env bash
# The Debian packages that building and testing kytcube need.
#   tools/packages.sh build   packages to build kytcube and kytcube-render
#                             and run the demo, also without a display
#   tools/packages.sh test    those, and the packages every test, benchmark
#                             and package check needs
#   tools/packages.sh web     what tools/web-demo.sh needs to build and serve
#                             the web page
#   tools/packages.sh web-headless
#                             those, and what shows the page where there is
#                             no display
# Missing packages are installed when run as root; otherwise the exact
# apt-get line is printed and the script fails.
#
# One line per purpose, with its reason: add a line rather than lengthen
# another's.
set -euo pipefail

build_packages=(
  g++ cmake make pkg-config                    # compiler and build
  libgl-dev libglu1-mesa-dev libx11-dev        # what the programs link
  libgl1-mesa-dri                              # Mesa's software OpenGL, for the window
  libxi-dev                                    # key and pointer state from X Input events
  libxrandr-dev                                # the monitors, for the primary one as the screen
  xvfb x11-utils xdotool imagemagick           # the demo where there is no display
)

web_packages=(
  cmake make emscripten                        # the web build
  imagemagick                                  # the web build cuts the page's app icons from frames the renderer draws
  python3                                      # the page's server
)
web_headless_packages=(
  nodejs chromium                              # the page in a headless browser
)

test_packages=(
  libgtest-dev libbenchmark-dev                # unit tests and benchmarks
  libpng-dev libgif-dev                        # the renderer's tests decode its png and gif files
  libxdamage-dev mesa-utils                    # bench/window-fps.sh: Wine's frames, glxgears
  libxtst-dev libxres-dev libxfixes-dev x11-apps  # the window tests' harness
  python3 python3-mpmath                       # the maths tables' generator and rounding check
  # Wine runs the cross-built Windows program; its 32-bit OpenGL comes from
  # Mesa's i386 libraries, which Debian only recommends.
  g++-mingw-w64-i686 wine wine32:i386 libgl1:i386 libgl1-mesa-dri:i386
  python3-pefile                               # the check of the Windows programs' resources
  openbox                                      # Wine reopens a window at once with a window manager
  i3-wm                                        # the window tests under a tiling window manager
  x11-xserver-utils x11-xkb-utils              # the window tests' monitors (xrandr) and layouts (setxkbmap)
  desktop-file-utils dpkg-dev file lintian     # the install rules and the .deb
  debootstrap                                  # the fresh-machine check
  clang libclang-rt-dev                        # the libFuzzer target on the renderer's options
  emscripten nodejs chromium                   # the web build, its renderer under Node, its page tests
  netpbm gifsicle ffmpeg                       # bench/file-sizes.sh: the tools its png and gif sizes are held against
  optipng pngcrush advancecomp zopfli          # bench/file-sizes.sh: the png optimisers it is held against
  time                                         # bench/file-sizes.sh: every tool's CPU time, its children's included
  firefox-esr                                  # the page tests in Firefox, over WebDriver BiDi
  webkit2gtk-driver                            # the page tests in WebKitGTK: WebKitWebDriver with MiniBrowser
  dosfstools exfatprogs fusefat exfat-fuse     # the renderer on FAT and exFAT images, where the kernel has no driver
  e2fsprogs btrfs-progs                        # the renderer's power-cut test: ext4 and btrfs images read after a cut
  npm                                          # the page tests' axe-core, from the npm registry by tests/web's lock file
)

case "${1:-}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-headless) wanted=("${web_packages[@]}" "${web_headless_packages[@]}") ;;
  *) echo "usage: tools/packages.sh build|test|web|web-headless" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  # A Node from outside Debian brings an npm of its own and refuses Debian's.
  if [ "$package" = npm ] && command -v npm >/dev/null; then continue; fi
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
