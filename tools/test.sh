#!/usr/bin/env bash
# Builds kytcube and runs every test: the 32-bit Windows build (its program
# and renderer are tested under Wine), the web build (tested in Chromium,
# Firefox and WebKit, and under Node), the normal build, and the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer; then makes the .deb
# and the Windows zip and checks the .deb with lintian and for its modes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/packages.sh test

# Here every test must run: a missing package or Windows build is an error,
# not a part left out or a test skipped.
export KYTCUBE_REQUIRE_WINDOWS_BUILD=1
export KYTCUBE_REQUIRE_WEB_BUILD=1
export KYTCUBE_REQUIRE_FUZZ_BUILD=1
jobs=$(nproc)
echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
echo "== web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "== the page tests' npm packages"
(cd tests/web && npm ci --no-audit --no-fund)
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DKYTCUBE_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done

# The packages, from the builds above: the .deb must have no lintian errors,
# and its folders the usual modes even when made under a strict umask.
echo "== packages"
(umask 077 && cpack --preset default)
cpack --preset windows
lintian --fail-on error build/default/kytcube_*_amd64.deb
# lintian only warns about folders and files with unusual modes.
bash tests/install/check_package.sh build/default/kytcube_*_amd64.deb
bash tests/install/check_windows_zip.sh build/windows/kytcube-*-windows-x86.zip
