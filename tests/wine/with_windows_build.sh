#!/usr/bin/env bash
# Runs a Wine test when the Windows build it tests is there. Without it the
# test cannot say anything, so it is reported as skipped (exit 77), with
# the reason, rather than failed: a machine that never built for Windows
# still gets a clean ctest run. tools/test.sh sets
# KYTCUBE_REQUIRE_WINDOWS_BUILD=1, and then a missing build fails.
#
#   tests/wine/with_windows_build.sh WINDOWS_BUILD_DIR COMMAND [ARGS...]
set -euo pipefail
build_dir=$1
shift
for program in kytcube.exe kytcube-render.exe; do
  if [[ ! -f $build_dir/$program ]]; then
    echo "No Windows build: $build_dir/$program is missing; build it with:" \
      "cmake --preset windows && cmake --build --preset windows" >&2
    [[ ${KYTCUBE_REQUIRE_WINDOWS_BUILD:-0} == 1 ]] && exit 1
    echo "Skipped." >&2
    exit 77
  fi
done
exec "$@"
