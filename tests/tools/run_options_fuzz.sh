#!/usr/bin/env bash
# A short, bounded pass of the libFuzzer target on the renderer's options.
# ctest runs it through tests/support/with_build.sh, which skips it where
# the preset "fuzz" has not built it.
#
#   tests/tools/run_options_fuzz.sh FUZZER DICTIONARY SECONDS
set -euo pipefail
fuzzer=$1 dictionary=$2 seconds=$3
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
