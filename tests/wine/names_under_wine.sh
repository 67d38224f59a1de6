#!/usr/bin/env bash
# The Windows renderer, run under Wine, writes each file by exactly the name
# it was given, letters outside any code page and long paths included, or
# refuses the name with Windows' own reason; in no case does a run leave
# anything behind. Prints one line per name, and fails if any is wrong.
#
#   tests/wine/names_under_wine.sh WINDOWS_RENDER_EXE
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 WINDOWS_RENDER_EXE" >&2; exit 1; }
windows_render=$(realpath -m "$1")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v wine >/dev/null || fail "wine is not installed (Debian: wine, wine32:i386)"
[[ -f $windows_render ]] ||
  fail "no Windows renderer at $windows_render; build it with: cmake --preset windows && cmake --build --preset windows"

# Wine turns the command line from UTF-8 into the program's UTF-16, and the
# program's names back into UTF-8 for the files.
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-wine-names.XXXXXX")
source "$(dirname "$(realpath "$0")")/../../tools/lib/wine-prefix.sh"
cleanup() {
  end_wine_server || true
  cd /
  rm -rf "$work"
}
trap cleanup EXIT
make_quiet_wine_prefix "$work/prefix" || fail "no Wine prefix to run the Windows renderer in"

# A path of exactly LENGTH characters that begins with START: folders of
# 59 characters and one to fill (try makes them), then a short file name,
# so that the staging folder's files, 35 characters further down, are
# longer still.
#   long_path START LENGTH
long_path() {
  local length=$2 path=$1 rest
  while ((length - ${#path} > 70)); do
    path+="$(printf 'd%.0s' {1..59})/"
  done
  rest=$((length - ${#path} - 10))
  ((rest > 0)) && path+="$(printf 'e%.0s' $(seq $rest))/"
  printf '%s%s.ppm' "$path" "$(printf 'f%.0s' $(seq $((length - ${#path} - 4))))"
}
# The same in Windows' spelling, from Wine's drive Z:, which is /.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# What the listing AFTER holds that BEFORE does not, on one line.
new_entries() { comm -13 <(echo "$1") <(echo "$2") | tr '\n' ' '; }

wrong=0
case_number=0
# try LABEL OUT WRITES REASON [ARGUMENT...]: one run in a new folder, with
# --out OUT. WRITES is the file it must write, relative to that folder, or
# empty when the run must fail; REASON is then a text its message must hold.
# The folder must hold nothing else afterwards but what was there before.
try() {
  local label=$1 out=$2 writes=$3 reason=$4 status=0 outcome before after
  shift 4
  case_number=$((case_number + 1))
  local folder=$work/cases/$case_number
  mkdir -p "$folder/x"
  [[ $out == */* && $out != /* && $out != Z:* ]] && mkdir -p "$folder/${out%/*}"
  [[ $out == Z:* ]] && mkdir -p "$folder/${writes%/*}"
  before=$(cd "$folder" && find . | LC_ALL=C sort)
  (cd "$folder" && timeout 120 wine "$windows_render" --format ppm "$@" --out "$out" </dev/null >/dev/null 2>"$work/log") ||
    status=$?
  local message
  message=$(tail -n 1 "$work/log" | tr -d '\r')
  after=$(cd "$folder" && find . | LC_ALL=C sort)
  if [[ -n $writes ]]; then
    if [[ $status -eq 0 && $(head -c 2 "$folder/$writes" 2>/dev/null) == P6 &&
      $after == $(printf '%s\n./%s' "$before" "$writes" | LC_ALL=C sort) ]]; then
      outcome="ok: wrote exactly that file"
    else
      outcome="WRONG: exit $status, $message; new in the folder: $(new_entries "$before" "$after")"
    fi
  else
    if [[ $status -eq 2 && $message == *"$reason"* && $after == "$before" ]]; then
      outcome="ok: refused: $message"
    else
      outcome="WRONG: exit $status, $message; new in the folder: $(new_entries "$before" "$after")"
    fi
  fi
  [[ $outcome == ok:* ]] || wrong=$((wrong + 1))
  printf '%-36s %s\n' "$label" "$outcome"
}

# Folder x is in every case's folder, so that a separator the name does not
# hold would write into it, and show.
try "Cyrillic" "кадр.ppm" "кадр.ppm" ""
try "CJK" "画像.ppm" "画像.ppm" ""
try "emoji (beyond 16 bits)" "🧊.ppm" "🧊.ppm" ""
try "U+2215 division slash" "x∕y.ppm" "x∕y.ppm" ""
try "U+FF3C fullwidth backslash" "x＼y.ppm" "x＼y.ppm" ""
try "fullwidth digit in --count" "n.ppm" "" "--count K, a whole number" --count "１"
try "fullwidth digits in --frame" "n.ppm" "" "--frame N" --frame "１２"
mkdir -p "$work/cases"
for length in 231 245 300; do
  relative=$(long_path "" "$length")
  try "relative, $length characters" "$relative" "$relative" ""
  folder=$work/cases/$((case_number + 1))/
  absolute=$(long_path "$folder" "$length")
  try "absolute, $length characters" "$(windows_path "$absolute")" "${absolute#"$folder"}" ""
done
# One name longer than any file system takes: Wine tells Linux's limit of
# 255 bytes as the name not found.
try "one name of 300 characters" "$(printf 'n%.0s' {1..296}).ppm" "" "(The system cannot find the file specified)"
# A code outside the renderer's own words, with FormatMessageW's text: Wine
# has no COM9 and says so as error 66.
try "COM9, a device not there" "COM9" "" "(Windows error 66: Bad device type)"
for character in '*' '?' '<' '|' '"'; do
  try "refused character $character" "a${character}b.ppm" "" \
    "(The filename, directory name, or volume label syntax is incorrect)"
done
[[ $wrong -eq 0 ]] || fail "$wrong of $case_number names were not written exactly or refused with Windows' reason"
echo "every name was written exactly or refused with Windows' reason, and nothing was left behind"
