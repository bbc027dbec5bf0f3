#!/usr/bin/env bash
# install_test.sh BUILD_DIR PROGRAM...
# Installs the build into a fresh prefix and checks what a desktop needs: every program in bin/
# with its man page, the desktop entries accepted by desktop-file-validate with their icon, and
# the MIME type mapping both spellings of the picture extension.
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zed-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in "$@"; do
  [[ -x "$prefix/bin/$program" && -f "$prefix/bin/$program" ]] || fail "bin/$program missing"
  page="$prefix/share/man/man1/$program.1"
  if [[ -f "$page" ]]; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [[ -z "$warnings" ]] || fail "$program.1: $warnings"
  else
    fail "man page $program.1 missing"
  fi
done

apps="$prefix/share/applications"
for entry in zedcells.desktop zedshow.desktop; do
  if [[ -f "$apps/$entry" ]]; then
    if report=$(desktop-file-validate "$apps/$entry" 2>&1); then
      [[ -z "$report" ]] || fail "$entry: $report"
    else
      fail "$entry refused: $report"
    fi
  else
    fail "$entry missing"
  fi
done
grep -qx 'Exec=ZEDcells %f' "$apps/zedcells.desktop" || fail "the editor's entry does not start ZEDcells"
grep -qx 'Exec=ZEDshow %f' "$apps/zedshow.desktop" || fail "the viewer's entry does not start ZEDshow"
grep -qx 'MimeType=image/x-zedcells-picture;' "$apps/zedshow.desktop" ||
  fail "the viewer does not open pictures"

icon="$prefix/share/icons/hicolor/64x64/apps/zedcells.png"
if [[ -f "$icon" ]]; then
  # Bytes 16..23 of a PNG are its width and height, big-endian.
  [[ $(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n') == 0000004000000040 ]] ||
    fail "the icon is not 64 x 64"
else
  fail "icon missing"
fi
for entry in zedcells.desktop zedshow.desktop; do
  grep -qx 'Icon=zedcells' "$apps/$entry" || fail "$entry names no icon"
done

# The MIME database built from the installed package must map *.ZED and *.zed to the type.
mime="$prefix/share/mime"
if [[ -f "$mime/packages/zedcells-picture.xml" ]]; then
  XDG_DATA_DIRS="$prefix/share" update-mime-database "$mime" >/dev/null ||
    fail "update-mime-database refused the MIME package"
  for glob in '*.ZED' '*.zed'; do
    grep -qF ":image/x-zedcells-picture:$glob" "$mime/globs2" 2>/dev/null ||
      fail "$glob is not mapped to image/x-zedcells-picture"
  done
else
  fail "MIME package missing"
fi

# The installed programs run from the prefix: zedconv converts there and back.
if [[ -x "$prefix/bin/zedconv" ]]; then
  printf 'ZEDcells 256 colors picture, ver 2.3\r\n2\r\n1\r\n\005\015' >"$prefix/PIC.ZED"
  (cd "$prefix" && bin/zedconv PIC.ZED pic.png && bin/zedconv pic.png BACK.ZED) ||
    fail "the installed zedconv does not convert"
  cmp -s "$prefix/PIC.ZED" "$prefix/BACK.ZED" || fail "the installed zedconv changed the picture"
fi

((failures == 0)) && echo "install into $prefix: all present"
exit $((failures > 0))
