#!/usr/bin/env bash
# screenshots_test.sh BUILD_DIR
# `make screenshots` keeps working: the script writes the README's three pictures (into a
# temporary directory here), the tools complain about nothing, each picture has its size, and
# both programs show the sample picture.
set -euo pipefail
build=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/zed-shots-test-XXXXXX")
trap 'rm -rf "$out"' EXIT
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

said=$("$root/scripts/screenshots" "$build" "$out" 2>&1) || fail "the script failed: $said"
[[ "$said" == "screenshots: wrote editor.png, viewer.png and house.png into $out" ]] ||
  fail "unexpected output: $said"
size() { od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'; }
for shot in editor viewer; do
  [[ -f "$out/$shot.png" && $(size "$out/$shot.png") == 0000040000000300 ]] ||
    fail "$shot.png is not a 1024 x 768 screen"
done
# Both programs show the picture: its top-left cell is sky, palette colour 54.
pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }
[[ $(pixel "$out/editor.png" 5,5) == 'srgb(0,125,255)' ]] || fail "the editor shows no picture"
[[ $(pixel "$out/viewer.png" 31,31) == 'srgb(0,125,255)' ]] || fail "the viewer shows no picture"
# doc/HOUSE.ZED is 48 x 40 cells, 6 x 6 pixels each.
[[ -f "$out/house.png" && $(size "$out/house.png") == 00000120000000f0 ]] ||
  fail "house.png is not 288 x 240"
exit $((failures > 0))
