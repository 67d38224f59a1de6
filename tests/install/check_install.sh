#!/usr/bin/env bash
# cmake --install into an empty prefix must put exactly the programs, the
# desktop entry, the icons and the man pages there, each one usable: the
# entry valid, every icon the picture of the cube at its size, the man
# pages with the sections a user looks for, the copyright file with the
# project's licence; and every folder and file with the usual modes.
#
#   tests/install/check_install.sh BUILD_DIR
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
top=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-install.XXXXXX")
prefix=$top/usr
work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-install-check.XXXXXX")
trap 'rm -rf "$top" "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

icon_sizes="16 22 24 32 48 64 128 256"
expected=$(
  {
    echo bin/kytcube
    echo bin/kytcube-render
    echo share/applications/kytcube.desktop
    for size in $icon_sizes; do echo "share/icons/hicolor/${size}x${size}/apps/kytcube.png"; done
    echo share/man/man6/kytcube.6.gz
    echo share/man/man1/kytcube-render.1.gz
    echo share/doc/kytcube/copyright
    echo share/doc/kytcube/changelog.gz
  } | sort
)

# Folders as any user may enter them, programs as any user may run them,
# everything else readable by all and written only by its owner, whatever
# the umask of the one who installs: one that takes too much (077), one
# that lets the group write (002), and the usual one, installed last, into
# a prefix that is not there yet, as a package's staging is.
for mask in 077 002 022; do
  rm -rf "$prefix"
  (umask $mask && cmake --install "$build_dir" --prefix "$prefix" >/dev/null)
  installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  [[ $installed == "$expected" ]] || fail "under umask $mask, installed files differ from the expected ones:$(
    diff <(echo "$expected") <(echo "$installed") | grep '^[<>]')"
  wrong_modes=$(cd "$top" && find . -mindepth 1 \( -type d -o -path './usr/bin/*' \) ! -perm 755 -printf '%m %P\n'
    find . -type f ! -path './usr/bin/*' ! -perm 644 -printf '%m %P\n')
  [[ -z $wrong_modes ]] || fail "under umask $mask, installed with the wrong modes:"$'\n'"$wrong_modes"
done

# A folder that was there before keeps its mode, as a group's shared
# /usr/local/share does.
rm -rf "$prefix" && mkdir -p "$prefix/share" && chmod 2775 "$prefix/share"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
[[ $(stat -c %a "$prefix/share") == 2775 ]] || fail "the install changed the mode of a folder that was there"

[[ -x $prefix/bin/kytcube && -x $prefix/bin/kytcube-render ]] || fail "the programs are not executable"
desktop-file-validate "$prefix/share/applications/kytcube.desktop" || fail "the desktop entry is not valid"
# A dock ties the running window to the entry by the window's WM_CLASS
# instance, which the X11 layer sets to kytcube (the window tests hold it to
# this file's value).
grep -qx 'StartupWMClass=kytcube' "$prefix/share/applications/kytcube.desktop" ||
  fail "the desktop entry's StartupWMClass is not the window's instance name, kytcube"


# Each icon is the 300 x 300 square around the cube in the picture of the
# README (frame 30, the cursor at 200,80, scale 3), scaled to its size: the
# installed renderer draws the frame again here, and the pixels must match.
convert=$(command -v convert) || fail "checking the icons needs ImageMagick's convert"
"$prefix/bin/kytcube-render" --frame 30 --mouse 200,80 --scale 3 --out "$work/frame.png"
for size in $icon_sizes; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kytcube.png
  [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
  [[ $(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }') == "$size $size" ]] ||
    fail "$icon is not $size x $size"
  "$convert" "$work/frame.png" -crop 300x300+320+215 +repage -resize "${size}x${size}" -depth 8 "rgba:$work/expected"
  "$convert" "$icon" -depth 8 "rgba:$work/installed"
  [[ $(stat -c %s "$work/installed") == $((size * size * 4)) ]] || fail "$icon does not decode to $size x $size pixels"
  cmp -s "$work/installed" "$work/expected" || fail "$icon does not show the cube as frame 30 does"
done

for page in man6/kytcube.6.gz man1/kytcube-render.1.gz; do
  text=$(gzip -dc "$prefix/share/man/$page") || fail "$page is not gzip"
  for section in NAME SYNOPSIS OPTIONS "EXIT STATUS" FILES; do
    grep -q "^\.SH $section\$" <<<"$text" || fail "$page has no $section section"
  done
  grep -q '@VERSION@' <<<"$text" && fail "$page still holds @VERSION@"
done
# The two pages name the controls and every option the renderer's help gives.
grep -q '^\.SH CONTROLS$' <(gzip -dc "$prefix/share/man/man6/kytcube.6.gz") || fail "kytcube.6 has no CONTROLS section"
render_page=$(gzip -dc "$prefix/share/man/man1/kytcube-render.1.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/kytcube-render" --help | grep -oE '^ +--[a-z]+' | tr -d ' '); do
  grep -qE "^\.(B|BI) $option( |\$)" <<<"$render_page" || fail "kytcube-render.1 does not describe $option"
done
# The copyright file is machine-readable: it gives the licence by Debian's
# name for it and then its whole text, which must be LICENSE's, word for word.
copyright=$prefix/share/doc/kytcube/copyright
grep -q '^Files: \*$' "$copyright" && grep -q '^License: Expat$' "$copyright" ||
  fail "the copyright file does not license every file under Expat"
licence_in_copyright=$(sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//')
licence_text=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")
[[ -n $licence_text && $licence_in_copyright == "$licence_text" ]] ||
  fail "the copyright file's licence text differs from LICENSE"
echo "Installed and checked: $(wc -l <<<"$installed") files"
