#!/usr/bin/env bash
# The resource check fails on programs built without their resources:
# copies of the Windows build's programs with the resource section taken
# out must each be told to have no version resource and no manifest, and
# kytcube.exe no icon.
#
#   tests/install/windows_resources_missing.sh WINDOWS_BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-no-resources.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$build/icons" "$work/"
for program in kytcube kytcube-render; do
  i686-w64-mingw32-objcopy --remove-section .rsrc "$build/$program.exe" "$work/$program.exe"
done
status=0
said=$(/usr/bin/python3 "$(dirname "$0")/check_windows_resources.py" "$work" "$version" 2>&1) || status=$?
expected="FAIL: kytcube.exe has no version resource
FAIL: kytcube.exe has no manifest
FAIL: kytcube.exe has no icon group
FAIL: kytcube-render.exe has no version resource
FAIL: kytcube-render.exe has no manifest"
if [[ $status -ne 1 || $said != "$expected" ]]; then
  echo "FAIL: the check of programs without resources exited with $status and said:" >&2
  echo "$said" >&2
  exit 1
fi
echo "the resource check finds the missing resources of programs built without them"
