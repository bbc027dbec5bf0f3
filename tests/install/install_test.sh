#!/usr/bin/env bash
# install_test.sh BUILD_DIR PROGRAM...
# Installs the build into a fresh prefix and checks what a desktop needs: every program in bin/
# with its man page, the desktop entries accepted by desktop-file-validate with their icon, and
# the MIME type mapping both spellings of the picture extension, the icons at every size and the
# AppStream data accepted by appstreamcli; the editor offered for pictures with the viewer their
# default opener, and the image loaders of other programs.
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
  # Asked at a terminal, each says what it is, without a display.
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version 2>&1) || fail "$program --version failed"
  # The release alone on the first line; the window programs say on the next why they show 2.3.
  [[ ${version%%$'\n'*} =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says: $version"
  if [[ $program != zedconv ]]; then
    [[ $version == *$'\n'*'"ver 2.3"'* ]] || fail "$program --version does not say what 2.3 is: $version"
  fi
  usage=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help 2>&1) || fail "$program --help failed"
  [[ $usage == "usage: $program "* ]] || fail "$program --help says: ${usage%%$'\n'*}"
  page="$prefix/share/man/man1/$program.1.gz"
  if [[ -f "$page" ]]; then
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [[ -z "$warnings" ]] || fail "$program.1: $warnings"
  else
    fail "man page $program.1.gz missing"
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
grep -qx 'MimeType=image/x-zedcells-picture;' "$apps/zedcells.desktop" ||
  fail "the editor is not offered for pictures"
grep -qx 'Actions=recover;' "$apps/zedcells.desktop" &&
  sed -n '/^\[Desktop Action recover\]$/,$p' "$apps/zedcells.desktop" | grep -qx 'Exec=ZEDcells --recover' &&
  sed -n '/^\[Desktop Action recover\]$/,$p' "$apps/zedcells.desktop" | grep -qx 'Name=Open the last recovered picture' ||
  fail "the editor's entry has no action opening the last recovered picture"
# Both entries name the type: the viewer stays the default opener, for GIO (GNOME, Xfce, ...) and
# for xdg-open alike. They look for the programs on the PATH.
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$apps"
  for tool in gio xdg-mime; do
    command -v $tool >/dev/null || continue
    if [[ $tool == gio ]]; then
      default=$(PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/none" \
        XDG_CONFIG_HOME="$prefix/none" XDG_CONFIG_DIRS="$prefix/none" gio mime image/x-zedcells-picture | sed -n 1p)
    else
      default=$(PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/none" \
        XDG_CONFIG_HOME="$prefix/none" XDG_CONFIG_DIRS="$prefix/none" xdg-mime query default image/x-zedcells-picture)
    fi
    [[ $default == *zedshow.desktop* ]] || fail "$tool's default for pictures is not the viewer: $default"
  done
fi

for size in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zedcells.png"
  if [[ -f "$icon" ]]; then
    # Bytes 16..23 of a PNG are its width and height, big-endian.
    [[ $(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n') == $(printf '%08x%08x' "$size" "$size") ]] ||
      fail "the ${size} px icon is not ${size} x ${size}"
  else
    fail "${size} px icon missing"
  fi
done
for entry in zedcells.desktop zedshow.desktop; do
  grep -qx 'Icon=zedcells' "$apps/$entry" || fail "$entry names no icon"
done

# The software centre's data, and the licence beside the programs.
metainfo="$prefix/share/metainfo/io.github.zedcells.zedcells.metainfo.xml"
if [[ -f "$metainfo" ]]; then
  report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "AppStream data refused: $report"
else
  fail "AppStream data missing"
fi
grep -q '<mediatype>image/x-zedcells-picture</mediatype>' "$metainfo" 2>/dev/null ||
  fail "the AppStream data does not provide the picture type"
[[ -f "$prefix/share/doc/zedcells/copyright" ]] || fail "the licence is not installed"

# Other programs' image loaders, where the build had their libraries: gdk-pixbuf's in its
# loaders folder (and accepted by its query tool), Qt 5's and Qt 6's among their image formats.
if pkg-config --exists gdk-pixbuf-2.0; then
  loader=$(find "$prefix" -path '*/gdk-pixbuf-2.0/*/loaders/libpixbufloader-zed.so' | head -n 1)
  if [[ -n $loader ]]; then
    query=$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)
    # A loader of the sanitizer build needs their runtimes first in the query tool, built without.
    preload=$(ldd "$loader" | awk '/lib(asan|ubsan)\.so/ {print $3}' | paste -sd: -)
    LD_PRELOAD=$preload ASAN_OPTIONS=detect_leaks=0 "$query" "$loader" | grep -q '"image/x-zedcells-picture"' ||
      fail "gdk-pixbuf-query-loaders refuses the loader"
  else
    fail "the gdk-pixbuf loader is not installed"
  fi
fi
for qt in 5 6; do
  if [[ -d /usr/lib/$(gcc -print-multiarch 2>/dev/null)/cmake/Qt${qt}Gui ]]; then
    [[ -n $(find "$prefix" -path "*/qt$qt/plugins/imageformats/libzedcells.so") ]] ||
      fail "the Qt $qt image-format plugin is not installed"
  fi
done
[[ $(zcat "$prefix/share/doc/zedcells/MANUAL.md.gz" 2>/dev/null | sed -n 1p) == '# ZEDcells user manual' ]] ||
  fail "the user manual is not installed"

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

# zedconv's completions: bash completes its options and the formats of --to; zsh's file is
# one zsh reads.
bash_completion="$prefix/share/bash-completion/completions/zedconv"
if [[ -f "$bash_completion" ]]; then
  formats=$(bash -c 'source "$1"; COMP_WORDS=(zedconv --to ""); COMP_CWORD=2; _zedconv; echo "${COMPREPLY[*]}"' _ "$bash_completion")
  [[ $formats == 'png gif bmp pcx zed tmp' ]] || fail "bash completes --to with: $formats"
  options=$(bash -c 'source "$1"; COMP_WORDS=(zedconv --in); COMP_CWORD=1; _zedconv; echo "${COMPREPLY[*]}"' _ "$bash_completion")
  [[ $options == '--info' ]] || fail "bash completes --in with: $options"
else
  fail "bash completion missing"
fi
zsh_completion="$prefix/share/zsh/vendor-completions/_zedconv"
if [[ -f "$zsh_completion" ]]; then
  [[ $(head -n 1 "$zsh_completion") == '#compdef zedconv' ]] || fail "_zedconv is no zsh completion"
  if command -v zsh >/dev/null; then zsh -n "$zsh_completion" || fail "_zedconv is no zsh script"; fi
else
  fail "zsh completion missing"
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
