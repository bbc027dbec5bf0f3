#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR STATE_DIR
# The Debian package as a user gets it: CPack builds it from BUILD_DIR, lintian finds no error
# and no warning, its fields and AppStream data are sound; then (as root) it is installed into
# this machine with dpkg, the installed programs run (the editor and the viewer in real windows
# on a private Xvfb, zedconv converting), the installed entries validate, the thumbnailer and
# the image loaders work as installed (gdk-pixbuf's registered by its trigger), and the package
# is purged again with nothing of it left.
#
# The machine is left as it was found. A package the test installed is marked in STATE_DIR until
# it is removed, so that a run killed halfway is cleaned up by the next one; a zedcells package
# installed by anyone else is never replaced (the install part is skipped, exit code 77).
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
state=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zed-package-XXXXXX")
marker="$state/package_test.installed"
installed_here=0
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

status_of() { dpkg-query -W -f='${db:Status-Status}' zedcells 2>/dev/null || echo not-installed; }

# dpkg refuses while another dpkg or apt holds its lock (other work on a shared machine):
# wait for it rather than fail.
dpkg_waiting() {
  local out
  for _ in $(seq 120); do
    if out=$(dpkg "$@" 2>&1); then
      return 0
    fi
    if ! grep -qi 'lock' <<<"$out"; then
      echo "$out" >&2
      return 1
    fi
    sleep 5
  done
  echo "$out" >&2
  return 1
}

purge() {
  dpkg_waiting --purge --force-remove-reinstreq zedcells >/dev/null
}

cleanup() {
  if ((installed_here)) && [[ $(status_of) != not-installed ]]; then
    purge || echo "package_test: could not remove zedcells: run dpkg --purge zedcells" >&2
  fi
  [[ $(status_of) == not-installed ]] && rm -f "$marker"
  rm -rf "$work"
}
trap cleanup EXIT

# --- The package file -------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
}
version=$("$build/zedconv/zedconv" --version)
version=${version#zedconv }
deb=("$work"/cpack/zedcells_"$version"_"$(dpkg --print-architecture)".deb)
[[ -f "${deb[0]}" ]] || { ls "$work/cpack" >&2; echo "FAIL: no zedcells_${version}_ARCH.deb" >&2; exit 1; }
deb=${deb[0]}

lintian_report=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if grep -E '^[EW]: ' <<<"$lintian_report"; then
  fail "lintian reports errors or warnings (above)"
fi
grep -q '^I: ' <<<"$lintian_report" || [[ -z "$lintian_report" ]] ||
  fail "lintian said something unexpected: $lintian_report"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == zedcells ]] || fail "the package is not called zedcells"
[[ $(field Version) == "$version" ]] || fail "package version $(field Version), zedconv says $version"
[[ -z $(field Homepage) ]] || fail "the package names a homepage the project does not have"
for lib in libsdl2 libpng16 libgif7 libc6; do
  grep -q "$lib" <<<"$(field Depends)" || fail "Depends lacks $lib: $(field Depends)"
done
# The image loaders go into programs that have their toolkits: the package needs none of them.
grep -qE 'qt|gdk-pixbuf' <<<"$(field Depends)" && fail "Depends names a toolkit: $(field Depends)"
[[ $(field Description | wc -l) -gt 3 ]] || fail "the description has no long text"

# The data as unpacked: the licence in Debian's format, the AppStream data and desktop entries
# in agreement (validate-tree checks the launchable against the entry and its icon).
dpkg-deb -x "$deb" "$work/root"
copyright="$work/root/usr/share/doc/zedcells/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "copyright does not name the MIT licence"
[[ $(zcat "$work/root/usr/share/doc/zedcells/MANUAL.md.gz" 2>/dev/null | sed -n 1p) == '# ZEDcells user manual' ]] ||
  fail "the user manual is not installed"
zcat "$work/root/usr/share/doc/zedcells/changelog.gz" | head -n 1 | grep -q "^zedcells ($version) " ||
  fail "the changelog's newest entry is not $version"
for size in 48 64 128 256; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/zedcells.png"
  [[ -f "$icon" && $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] ||
    fail "no ${size} x ${size} icon"
done
tree_report=$(appstreamcli validate-tree --pedantic --no-net "$work/root" 2>&1) ||
  fail "appstreamcli validate-tree: $tree_report"
for page in ZEDcells ZEDshow zedconv; do
  zcat "$work/root/usr/share/man/man1/$page.1.gz" | head -n 1 | grep -q "\"ZEDcells $version\"" ||
    fail "$page.1 does not name release $version"
done
for completion in bash-completion/completions/zedconv zsh/vendor-completions/_zedconv; do
  [[ -f "$work/root/usr/share/$completion" ]] || fail "the package holds no $completion"
done

# With a screenshot address given, the AppStream data lists the screenshots and still passes.
cmake -DTEMPLATE="$source/desktop/io.github.zedcells.zedcells.metainfo.xml" \
      -DOUTPUT="$work/shots.metainfo.xml" -DVERSION="$version" -DDATE=2026-12-21 \
      -DSCREENSHOT_URL=https://downloads.test/zedcells/ -P "$source/desktop/metainfo.cmake"
grep -q '<image type="source" width="1024" height="768">https://downloads.test/zedcells/editor.png</image>' \
  "$work/shots.metainfo.xml" || fail "the screenshot address is not in the AppStream data"
shots_report=$(appstreamcli validate --pedantic --no-net "$work/shots.metainfo.xml" 2>&1) ||
  fail "appstreamcli refuses the data with screenshots: $shots_report"

if ((failures > 0)); then
  exit 1
fi

# --- Installed into this machine --------------------------------------------------------------
if [[ $(id -u) -ne 0 ]]; then
  echo "package_test: not root, so the package is not installed into this machine (checked the file only)"
  exit 77
fi
mkdir -p "$state"
if [[ $(status_of) != not-installed ]]; then
  if [[ -f "$marker" ]]; then
    echo "package_test: removing the zedcells package a previous run left installed"
    installed_here=1
    purge
  else
    echo "package_test: a zedcells package is installed on this machine, not by this test;" \
         "it is not replaced (dpkg --purge zedcells, then run again)"
    exit 77
  fi
fi
# What the package holds: its files, and the directories it will be the first to make.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; /^\/$/d' >"$work/paths"
grep -v '/$' "$work/paths" >"$work/files"
: >"$work/new_dirs"
while read -r dir; do
  [[ -d "$dir" ]] || echo "${dir%/}" >>"$work/new_dirs"
done < <(grep '/$' "$work/paths")
[[ -s "$work/files" ]] || fail "the package holds no files"
: >"$marker"
installed_here=1
dpkg_waiting -i "$deb" >/dev/null || { echo "FAIL: dpkg -i refused the package" >&2; exit 1; }
[[ $(status_of) == installed ]] || fail "dpkg says the package is $(status_of)"

for program in ZEDcells ZEDshow zedconv; do
  [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program is not /usr/bin/$program"
done
for entry in zedcells.desktop zedshow.desktop; do
  report=$(desktop-file-validate "/usr/share/applications/$entry" 2>&1) && [[ -z "$report" ]] ||
    fail "desktop-file-validate $entry: $report"
done
report=$(appstreamcli validate --pedantic --no-net /usr/share/metainfo/io.github.zedcells.zedcells.metainfo.xml 2>&1) ||
  fail "appstreamcli validate: $report"
# dpkg's triggers brought the MIME database up to date.
grep -qF ':image/x-zedcells-picture:*.ZED' /usr/share/mime/globs2 ||
  fail "the MIME database does not know *.ZED after the install"

mkdir "$work/run"
cp "$source/doc/HOUSE.ZED" "$work/run/HOUSE.ZED"

# The desktop's parts: the viewer the default opener, the editor offered; the thumbnailer entry as
# a file manager runs it; the image loaders registered (gdk-pixbuf's by its trigger) and found by
# programs that know nothing of them.
[[ $(xdg-mime query default image/x-zedcells-picture 2>&1) == zedshow.desktop ]] ||
  fail "the default opener of pictures is not the viewer: $(xdg-mime query default image/x-zedcells-picture 2>&1)"
grep -qx 'MimeType=image/x-zedcells-picture;' /usr/share/applications/zedcells.desktop ||
  fail "the editor is not offered for pictures"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/thumbnailers/zedcells.thumbnailer 2>/dev/null)
[[ $exec_line == '/usr/bin/zedconv --thumbnail %s -- %i %o' ]] || fail "the thumbnailer's Exec is: $exec_line"
mkdir -p "$work/thumb"
/usr/bin/zedconv --thumbnail 128 -- "$source/doc/HOUSE.ZED" "$work/thumb/out.png" &&
  [[ $(identify -format '%wx%h' "$work/thumb/out.png") == 96x80 ]] || fail "the installed thumbnailer made no 96 x 80 thumbnail"
pixbuf_loaders=$(find /usr/lib -path '*/gdk-pixbuf-2.0/*/loaders/libpixbufloader-zed.so' | head -n 1)
if [[ -n $pixbuf_loaders ]]; then
  grep -qF "$pixbuf_loaders" "$(dirname "$pixbuf_loaders")/../loaders.cache" ||
    fail "the trigger did not register the gdk-pixbuf loader"
fi
for probe in "$build/tests/loaders/pixbuf_probe" "$build/tests/loaders/qt5_probe" "$build/tests/loaders/qt6_probe"; do
  [[ -x $probe ]] || continue
  [[ $(env -u GDK_PIXBUF_MODULE_FILE -u QT_PLUGIN_PATH "$probe" "$work/run/HOUSE.ZED" 2>&1 | head -c 9 | tr '\n' ' ') == 'P6 48 40 ' ]] ||
    fail "$(basename "$probe") does not open a picture through the installed loader"
done

# zedconv converts there and back in a directory of its own.
(cd "$work/run" && zedconv HOUSE.ZED house.png && zedconv house.png BACK.ZED) ||
  fail "the installed zedconv does not convert"
cmp -s "$work/run/HOUSE.ZED" "$work/run/BACK.ZED" || fail "the installed zedconv changed the picture"

# The editor and the viewer in real windows: each shows the sample picture (its sky is palette
# colour 54, #007DFF), then ends on a key with exit code 0.
"$source/tests/e2e/with_xvfb.sh" "$source/tests/install/run_in_window.sh" "$work/run" \
  ZEDcells "e" HOUSE.ZED || fail "the installed ZEDcells did not run"
"$source/tests/e2e/with_xvfb.sh" "$source/tests/install/run_in_window.sh" "$work/run" \
  ZEDshow "space" HOUSE.ZED || fail "the installed ZEDshow did not run"

# --- Removed again ----------------------------------------------------------------------------
purge || fail "dpkg --purge failed"
[[ $(status_of) == not-installed ]] || fail "after the purge dpkg says the package is $(status_of)"
while read -r path; do
  [[ -e "$path" || -L "$path" ]] && fail "$path is left after the purge"
done < <(cat "$work/files" "$work/new_dirs")
grep -qF 'image/x-zedcells-picture' /usr/share/mime/globs2 &&
  fail "the MIME database still knows the picture type after the purge"
if [[ -n ${pixbuf_loaders:-} ]]; then
  grep -qF libpixbufloader-zed "$(dirname "$pixbuf_loaders")/../loaders.cache" &&
    fail "gdk-pixbuf's loaders cache still lists the loader after the purge"
fi
rm -f "$marker"

((failures == 0)) && echo "package $deb: built, lintian clean, installed, run and removed"
exit $((failures > 0))
