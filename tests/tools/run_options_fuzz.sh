#!/usr/bin/env bash
# A short, bounded pass of the libFuzzer target on the renderer's options,
# when the preset "fuzz" has built it. Without it the pass is reported as
# skipped (exit 77), with the reason; tools/test.sh sets
# KYTCUBE_REQUIRE_FUZZ_BUILD=1, and then a missing build fails.
#
#   tests/tools/run_options_fuzz.sh FUZZER DICTIONARY SECONDS
set -euo pipefail
fuzzer=$1 dictionary=$2 seconds=$3
if [[ ! -x $fuzzer ]]; then
  echo "No fuzzing build: $fuzzer is missing; build it with: cmake --preset fuzz && cmake --build --preset fuzz" >&2
  [[ ${KYTCUBE_REQUIRE_FUZZ_BUILD:-0} == 1 ]] && exit 1
  echo "Skipped." >&2
  exit 77
fi
# A failing input is kept where the message says, outside the source tree.
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-fuzz.XXXXXX")
status=0
"$fuzzer" -dict="$dictionary" -max_total_time="$seconds" -seed=1 -print_final_stats=1 \
  -artifact_prefix="$work/" 2>&1 | grep -E '^(Done|stat::|broken promise|SUMMARY|==[0-9]+==ERROR)' || true
status=${PIPESTATUS[0]}
if [[ $status -ne 0 ]]; then
  echo "FAIL: the fuzzer stopped with status $status; the input is in $work" >&2
  exit 1
fi
rm -rf "$work"
