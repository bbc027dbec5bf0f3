#!/usr/bin/env bash
# Exec to first full frame (bench/first_frame: the whole screen read back every half
# millisecond and compared with the settled frame) of the editor, the viewer on the sample
# picture, a bare SDL window, a plain Xlib window and, where installed, other programs that show
# a picture (mtPaint, GrafX2, nsxiv, feh, each on the sample as a PNG), one after the other in
# turn, RUNS rounds, the order turned each round so that none always meets the same moment of
# the machine:
#   first_frames.sh BUILD_DIR RUNS
# on an X display (run it through tests/e2e/with_xvfb.sh). Prints a line a run:
# "program milliseconds page-faults peak-memory-KiB"; a run that failed prints "program failed".
set -euo pipefail
[[ -n "${ZED_TRACE:-}" ]] && set -x
build=$(cd "$1" && pwd)
runs=$2
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../doc/HOUSE.ZED" "$work/"
cd "$work"
"$build/zedconv/zedconv" HOUSE.ZED house.png
# Every program runs as an ordinary user would run it, with a home of its own for the whole
# bench (root's Xlib keeps no caches, and other programs behave differently for root): as root,
# a plain numeric user; otherwise the user running the bench.
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XCOMPOSECACHE
mkdir -p "$HOME"
as_user=()
if (($(id -u) == 0)); then
  user=47103
  chown -R "$user:$user" "$work"
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)
fi

programs=(editor viewer bare_sdl bare_xlib)
declare -A cmdline=(
  [editor]="$build/editor/ZEDcells"
  [viewer]="$build/viewer/ZEDshow HOUSE.ZED"
  [bare_sdl]="$build/bench/bare_sdl_window"
  [bare_xlib]="$build/bench/bare_xlib_window"
  [mtpaint]="mtpaint house.png"
  [grafx2]="grafx2 house.png"
  [nsxiv]="nsxiv house.png"
  [feh]="feh house.png"
)
for peer in mtpaint grafx2 nsxiv feh; do
  command -v "$peer" >/dev/null && programs+=("$peer")
done

measure() {
  local name=$1 out
  # shellcheck disable=SC2086
  if out=$("${as_user[@]}" "$build/bench/first_frame" ${cmdline[$name]} 2>"$work/err"); then
    echo "$name $(awk '$1 == "first_frame_ms" || $1 == "page_faults" || $1 == "peak_memory_kib" { printf "%s ", $2 }' <<<"$out")"
  else
    echo "$name failed: $(head -c 200 "$work/err")"
  fi
}
# A first round that is not counted: the files every program reads come into the page cache,
# and whatever a program keeps for its next start (a settings file, a cache) is made.
for name in "${programs[@]}"; do measure "$name" >/dev/null; done
for ((round = 0; round < runs; ++round)); do
  n=${#programs[@]}
  for ((i = 0; i < n; ++i)); do
    measure "${programs[(i + round) % n]}"
  done
done
