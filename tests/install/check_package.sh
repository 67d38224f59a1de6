#!/usr/bin/env bash
# The .deb must hold its folders and files with the modes and owner Debian
# expects: lintian only warns about others, so they are checked here. Every
# folder 0755, the programs 0755, every other file 0644, all owned by root.
#
#   tests/install/check_package.sh PACKAGE.deb
set -euo pipefail
package=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

listing=$(dpkg-deb -c "$package") || fail "$package cannot be listed"
[[ -n $listing ]] || fail "$package holds nothing"
wrong=$(awk '
  { mode = $1; owner = $2; path = $6 }
  mode ~ /^d/ { want = "drwxr-xr-x" }
  mode ~ /^-/ { want = path ~ /^\.\/usr\/bin\// ? "-rwxr-xr-x" : "-rw-r--r--" }
  mode !~ /^[d-]/ || mode != want || owner != "root/root" { print mode, owner, path }
' <<<"$listing")
[[ -z $wrong ]] || fail "$package holds entries with the wrong mode or owner:"$'\n'"$wrong"
echo "Checked the modes of $(wc -l <<<"$listing") entries of $package"
