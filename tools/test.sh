#!/usr/bin/env bash
# Builds kytcube and runs every test: the 32-bit Windows build (its program
# and renderer are tested under Wine), the normal build, and the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/packages.sh test

# Here every test must run: a missing package or Windows build is an error,
# not a part left out or a test skipped.
export KYTCUBE_REQUIRE_WINDOWS_BUILD=1
jobs=$(nproc)
echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DKYTCUBE_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
