#!/usr/bin/env bash
# What Windows itself reads from the Windows programs' resources, under
# Wine: the version strings Explorer's Details tab shows, through
# GetFileVersionInfoW and VerQueryValueW, and the manifest's settings and
# supported versions, through an activation context made from it as the
# loader makes one. Programs of the tests' own ask (tests/wine/programs).
#
#   tests/wine/resources_under_wine.sh WINDOWS_BUILD_DIR VERSION
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 WINDOWS_BUILD_DIR VERSION" >&2; exit 1; }
build=$(realpath -m "$1")
version=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v wine >/dev/null || fail "wine is not installed (Debian: wine, wine32:i386)"
for program in version-info manifest-settings; do
  [[ -f $build/wine-tests/kytcube-test-$program.exe ]] ||
    fail "no $build/wine-tests/kytcube-test-$program.exe; build it with: cmake --preset windows && cmake --build --preset windows"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kytcube-wine-resources.XXXXXX")
source "$(dirname "$(realpath "$0")")/../../tools/lib/wine-prefix.sh"
cleanup() {
  end_wine_server || true
  rm -rf "$work"
}
trap cleanup EXIT
make_quiet_wine_prefix "$work/prefix" || fail "no Wine prefix to run the test programs in"

ask() { (cd "$build" && timeout 120 wine "wine-tests/kytcube-test-$1.exe" "$2" </dev/null 2>&1 | tr -d '\r'); }

declare -A description=(
  [kytcube]="kytcube, a wireframe cube among stars drawn in software"
  [kytcube-render]="kytcube-render, frames of kytcube as image files"
)
copyright=$(grep -m 1 '^Copyright ' "$(dirname "$(realpath "$0")")/../../LICENSE")
for program in kytcube kytcube-render; do
  expected="FILEVERSION $version.0
PRODUCTVERSION $version.0
Translation 0409 1200
FileDescription: ${description[$program]}
FileVersion: $version
ProductName: kytcube
ProductVersion: $version
LegalCopyright: $copyright
OriginalFilename: $program.exe
CompanyName: kytcube developers"
  said=$(ask version-info "$program.exe") || fail "no version information in $program.exe: $said"
  [[ $said == "$expected" ]] || fail "$program.exe's version information reads:
$said
instead of:
$expected"

  # Vista, 7, 8, 8.1, and 10 and 11.
  expected="dpiAware: true
dpiAwareness: PerMonitorV2
longPathAware: true
supportedOS: {e2011457-1546-43c5-a5fe-008deee3d3f0}
supportedOS: {35138b9a-5d96-4fbd-8e2d-a2440225f93a}
supportedOS: {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
supportedOS: {1f676c76-80e1-4239-95bb-83d0f6d0da78}
supportedOS: {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
  said=$(ask manifest-settings "$program.exe") || fail "Windows reads no manifest from $program.exe: $said"
  [[ $said == "$expected" ]] || fail "Windows reads $program.exe's manifest as:
$said
instead of:
$expected"
done
echo "Windows reads the version information and the manifest of kytcube.exe and kytcube-render.exe"
