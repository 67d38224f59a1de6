#!/usr/bin/env bash
# Runs a test when the build it tests is there. Without it the test cannot
# say anything, so it is reported as skipped (exit 77), with the reason,
# rather than failed: a machine that never made that build still gets a
# clean ctest run. tools/test.sh sets KYTCUBE_REQUIRE_WEB_BUILD=1,
# KYTCUBE_REQUIRE_WINDOWS_BUILD=1 and KYTCUBE_REQUIRE_FUZZ_BUILD=1, and then
# a missing build fails.
#
#   tests/support/with_build.sh KIND BUILD_DIR FILE... -- COMMAND [ARGS...]
#
# KIND is "web", "Windows" or "fuzz"; the build's preset is its name in
# lower case.
set -euo pipefail
kind=$1 build_dir=$2
shift 2
preset=${kind,,}
require=KYTCUBE_REQUIRE_${kind^^}_BUILD
while [[ $1 != -- ]]; do
  if [[ ! -f $build_dir/$1 ]]; then
    echo "No $kind build: $build_dir/$1 is missing; build it with:" \
      "cmake --preset $preset && cmake --build --preset $preset" >&2
    [[ ${!require:-0} == 1 ]] && exit 1
    echo "Skipped." >&2
    exit 77
  fi
  shift
done
shift
exec "$@"
