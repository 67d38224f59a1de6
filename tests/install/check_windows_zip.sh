#!/usr/bin/env bash
# The Windows zip as a Windows user meets it: everything inside one folder
# named with the version, the two programs and the two texts, and the texts
# with Windows' line ends (CR LF) on every line. The version is the one in
# the top CMakeLists.txt.
#
#   tests/install/check_windows_zip.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
version=$(sed -n 's/^project(kytcube VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
folder=kytcube-$version
# Folders may be listed as entries of their own, with a slash at the end.
files=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
wanted="$folder/LICENSE.txt $folder/README.txt $folder/kytcube-render.exe $folder/kytcube.exe "
[[ $files == "$wanted" ]] || fail "the Windows zip holds: $files; it should hold: $wanted"
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
for text in README.txt LICENSE.txt; do
  file=$work/$folder/$text
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [[ $lines -gt 1 && $crlf -eq $lines && $(tail -c 2 "$file" | od -An -c | tr -d ' ') == '\r\n' ]] ||
    fail "$text in the zip has $crlf of its $lines lines ending in CR LF"
  grep -q $'\r\r' "$file" && fail "$text in the zip has doubled CRs"
done
echo "the Windows zip holds one folder, $folder, and its texts end their lines in CR LF"
