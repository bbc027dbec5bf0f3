#!/usr/bin/env bash
# dist_test.sh SOURCE_DIR VERSION SITE
# make dist's archives: the source archive holds the committed tree in zedcells-VERSION/; the
# web archive holds the static site and its README in zedcells-web-VERSION/, and the site
# unpacked from it, served on loopback, shows the editor in headless Chromium.
set -euo pipefail
source=$(realpath "$1")
version=$2
site=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/zed-dist-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$source/scripts/dist" source "$version" "$work/out" >/dev/null
src="$work/out/zedcells-$version.tar.gz"
if [[ -f "$src" ]]; then
  tar -tzf "$src" >"$work/src.list"
  for f in CMakeLists.txt LICENSE README.md Makefile packaging/changelog desktop/ICON.ZED; do
    grep -qx "zedcells-$version/$f" "$work/src.list" || fail "the source archive lacks $f"
  done
  grep -v "^zedcells-$version/" "$work/src.list" && fail "the source archive has files outside zedcells-$version/"
  grep -q "^zedcells-$version/build" "$work/src.list" && fail "the source archive holds a build directory"
else
  fail "no source archive zedcells-$version.tar.gz"
fi

"$source/scripts/dist" web "$version" "$site" "$work/out" >/dev/null
web="$work/out/zedcells-web-$version.tar.gz"
[[ -f "$web" ]] || { echo "FAIL: no web archive zedcells-web-$version.tar.gz" >&2; exit 1; }
top="zedcells-web-$version"
tar -tzf "$web" | grep -v "^$top/" && fail "the web archive has files outside $top/"
mkdir "$work/unpacked"
tar -C "$work/unpacked" -xzf "$web"
for f in README index.html zedcells.js zedcells.wasm; do
  [[ -f "$work/unpacked/$top/$f" ]] || fail "the web archive lacks $f"
done
grep -q 'application/wasm' "$work/unpacked/$top/README" || fail "the README does not give the .wasm type"
grep -q "version $version" "$work/unpacked/$top/README" || fail "the README does not name the version"
# Nothing but the site and its README.
[[ $(cd "$work/unpacked/$top" && find . -type f ! -name README | sort) == $(cd "$site" && find . -type f | sort) ]] ||
  fail "the web archive's files are not the site's"
# A second archive of the same site is the same file.
mkdir "$work/again"
"$source/scripts/dist" web "$version" "$site" "$work/again" >/dev/null
cmp -s "$web" "$work/again/$top.tar.gz" || fail "the web archive differs between two runs"

((failures == 0)) || exit 1
ZED_WEB_SITE="$work/unpacked/$top" node --test "$source/tests/install/dist_page_test.mjs"
