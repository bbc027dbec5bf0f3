#!/usr/bin/env bash
# thumbnailer_test.sh BUILD_DIR
# The installed thumbnailer entry run as the file managers run it: its Exec line split and
# expanded (%s the size, %i the file, %o the output) and run directly, as Thunar's tumbler and
# an unsandboxed GNOME Files do, then in GNOME Files' sandbox (bwrap with a read-only /usr and
# nothing else of the machine, the file at /tmp/gnome-desktop-file-to-thumbnail.ZED), at 128,
# 256 and 512 px on good and damaged pictures; and Thunar's own thumbnailing service, tumbler,
# asked over a private session bus for the thumbnail of a picture.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zed-thumbnailer-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
entry=$prefix/share/thumbnailers/zedcells.thumbnailer
[[ -f $entry ]] || { echo "FAIL: no thumbnailer entry in share/thumbnailers" >&2; exit 1; }
[[ $(sed -n 1p "$entry") == '[Thumbnailer Entry]' ]] || fail "the entry has no [Thumbnailer Entry] group"
# Our type only: a thumbnailer that claims other types takes their thumbnails away.
[[ $(grep '^MimeType=' "$entry") == 'MimeType=image/x-zedcells-picture;' ]] || fail "MimeType is not our type alone"
# GNOME Files checks a TryExec outside its sandbox, where the program may differ: none.
! grep -q '^TryExec=' "$entry" || fail "the entry has a TryExec"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -ra words <<<"$exec_line"
[[ ${words[0]} == "$prefix/bin/zedconv" && -x ${words[0]} ]] || fail "Exec does not name the installed zedconv: ${words[0]}"
[[ " $exec_line " == *' -- %i %o '* ]] || fail "the names may be read as options: $exec_line"

# The words of the Exec line with %s, %i and %o put in (each inside its word, as file managers do).
expanded() {
  local size=$1 input=$2 output=$3 w
  for w in "${words[@]}"; do
    w=${w//%s/$size}
    w=${w//%i/$input}
    w=${w//%o/$output}
    printf '%s\0' "${w//%%/%}"
  done
}

# Bytes 16..23 of a PNG are its width and height, big-endian; byte 25 its colour type.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
is_png() { [[ $(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n') == 89504e470d0a1a0a ]]; }
indexed() { [[ $(od -An -tu1 -j25 -N1 "$1" | tr -d ' ') == 3 ]]; }

pictures=$work/pictures
mkdir -p "$pictures"
cp "$(dirname "$0")/../../doc/HOUSE.ZED" "$pictures/HOUSE.ZED"  # 48 x 40 cells
{ printf 'ZEDcells 256 colors picture, ver 2.3\r\n240\r\n240\r\n'; head -c 57600 /dev/urandom; } >"$pictures/Größte Zeichnung.ZED"
printf 'ZEDcells 256 colors picture, ver 2.3\r\n10\r\n8\r\n\001\002' >"$pictures/SHORT.ZED"  # cut short: colour 26
printf 'ZEDcells 256 colors picture, ver 2.3\r\n0\r\n8\r\n' >"$pictures/WIDTH0.ZED"
: >"$pictures/EMPTY.ZED"
head -c 100000 /dev/zero >"$pictures/ZEROS.ZED"

# picture -> the thumbnail's sides at 128, 256 and 512 px, or "refused"
declare -A expect=(
  [HOUSE.ZED]="96 80|240 200|480 400"
  ["Größte Zeichnung.ZED"]="120 120|240 240|480 480"
  [SHORT.ZED]="120 96|250 200|510 408"
  [WIDTH0.ZED]=refused [EMPTY.ZED]=refused [ZEROS.ZED]=refused
)
sizes=(128 256 512)

check() {  # how picture size code output
  local how=$1 picture=$2 index=$3 code=$4 out=$5
  local want=${expect[$picture]}
  if [[ $want == refused ]]; then
    ((code != 0)) || fail "$how: $picture at ${sizes[index]}: a damaged picture gave a thumbnail"
    [[ ! -s $out ]] || fail "$how: $picture at ${sizes[index]}: something was written"
    return
  fi
  IFS='|' read -ra wanted <<<"$want"
  ((code == 0)) || { fail "$how: $picture at ${sizes[index]}: exit code $code"; return; }
  is_png "$out" || { fail "$how: $picture at ${sizes[index]}: no PNG"; return; }
  indexed "$out" || fail "$how: $picture at ${sizes[index]}: not indexed in the palette"
  [[ $(png_size "$out") == "${wanted[index]}" ]] ||
    fail "$how: $picture at ${sizes[index]}: $(png_size "$out"), not ${wanted[index]}"
}

# Run directly, as tumbler and an unsandboxed GNOME Files run it.
for picture in "${!expect[@]}"; do
  for i in "${!sizes[@]}"; do
    out=$work/direct.png
    rm -f "$out"
    code=0
    (cd / && xargs -0 env -i PATH=/usr/bin:/bin < <(expanded "${sizes[i]}" "$pictures/$picture" "$out") >/dev/null 2>&1) || code=$?
    check "run directly" "$picture" "$i" "$code" "$out"
  done
done

# GNOME Files' sandbox: /usr read-only and nothing else of the machine (no /etc, no home), the
# picture bound to a fixed name, the output folder as /tmp, no network, a fresh environment.
sandbox_ok=0
if command -v bwrap >/dev/null && bwrap --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
     --symlink usr/bin /bin --proc /proc --dev /dev --unshare-all -- /usr/bin/true 2>/dev/null; then
  sandbox_ok=1
fi
if ((sandbox_ok)) && [[ $prefix != /usr/* ]]; then
  # The sandbox sees only /usr (the package's /usr/bin/zedconv, or one below /usr/local): this
  # install is elsewhere, so its zedconv is bound where its entry says it is (after /tmp, which
  # would hide it).
  bind_prefix=(--ro-bind "$prefix" "$prefix")
else
  bind_prefix=()
fi
if ((sandbox_ok)); then
  for picture in "${!expect[@]}"; do
    for i in "${!sizes[@]}"; do
      outdir=$work/sandbox-out
      rm -rf "$outdir" && mkdir "$outdir"
      code=0
      xargs -0 bwrap --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 --symlink usr/bin /bin \
        --symlink usr/sbin /sbin --proc /proc --dev /dev --chdir / --setenv GIO_USE_VFS local \
        --unshare-all --die-with-parent --clearenv --bind "$outdir" /tmp \
        --ro-bind "$pictures/$picture" /tmp/gnome-desktop-file-to-thumbnail.ZED "${bind_prefix[@]}" -- \
        < <(expanded "${sizes[i]}" /tmp/gnome-desktop-file-to-thumbnail.ZED /tmp/gnome-desktop-thumbnailer.png) \
        >/dev/null 2>&1 || code=$?
      check "in GNOME's sandbox" "$picture" "$i" "$code" "$outdir/gnome-desktop-thumbnailer.png"
    done
  done
else
  echo "thumbnailer_test: no bubblewrap sandbox here (bwrap missing or refused): the sandboxed runs are left out" >&2
fi

# Thunar's tumbler on a private session bus, asked as Thunar asks; it keeps the thumbnail in the
# cache of freedesktop thumbnails, named by the MD5 of the file's URI.
tumblerd=$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null | head -n 1 || true)
if [[ -n $tumblerd ]] && command -v dbus-daemon >/dev/null && command -v gdbus >/dev/null; then
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=$work/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --syslog-only &
  pids+=($!)
  for _ in $(seq 100); do [[ -S $work/bus ]] && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
  HOME=$work XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
    XDG_CONFIG_HOME=$work/config "$tumblerd" >"$work/tumbler.log" 2>&1 &
  pids+=($!)
  service=org.freedesktop.thumbnails.Thumbnailer1
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner "$service" 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  uri="file://$pictures/HOUSE.ZED"
  gdbus call --session --dest "$service" --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method "$service.Queue" "['$uri']" "['image/x-zedcells-picture']" normal default 0 >/dev/null ||
    fail "tumbler does not take the request"
  thumb=$work/cache/thumbnails/normal/$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png
  for _ in $(seq 200); do [[ -s $thumb ]] && break; sleep 0.05; done
  if is_png "$thumb"; then
    [[ $(png_size "$thumb") == "96 80" ]] || fail "tumbler's thumbnail is $(png_size "$thumb"), not 96 80"
  else
    fail "tumbler made no thumbnail: $(grep -i error "$work/tumbler.log" | head -n 3)"
  fi
else
  echo "thumbnailer_test: no tumbler here: Thunar's service is left out" >&2
fi

((failures == 0)) && echo "thumbnailer entry: every run as the file managers run it holds"
exit $((failures > 0))
