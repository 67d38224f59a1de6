#!/usr/bin/env bash
# Runs a web test when the web build it tests is there. Without it the test
# cannot say anything, so it is reported as skipped (exit 77), with the
# reason, rather than failed. tools/test.sh sets KYTCUBE_REQUIRE_WEB_BUILD=1,
# and then a missing build fails.
#
#   tests/web/with_web_build.sh WEB_BUILD_DIR COMMAND [ARGS...]
set -euo pipefail
build_dir=$1
shift
for file in index.html kytcube.js kytcube.wasm kytcube-render.js; do
  if [[ ! -f $build_dir/$file ]]; then
    echo "No web build: $build_dir/$file is missing; build it with:" \
      "cmake --preset web && cmake --build --preset web" >&2
    [[ ${KYTCUBE_REQUIRE_WEB_BUILD:-0} == 1 ]] && exit 1
    echo "Skipped." >&2
    exit 77
  fi
done
exec "$@"
