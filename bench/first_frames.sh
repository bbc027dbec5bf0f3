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
#
#   first_frames.sh --wayland BUILD_DIR RUNS
# as a client of a Wayland compositor on that display (run it through with_xvfb.sh --screen
# 2560x2048x24 and tests/e2e/with_weston.sh): the editor, the viewer and a bare SDL window on
# Wayland (the compositor's output window read back), in turn with the editor and the bare SDL
# window on X11 (a private X server of 1280 x 1024 started here): editor_wayland, ...,
# editor_x11, bare_sdl_x11.
set -euo pipefail
[[ -n "${ZED_TRACE:-}" ]] && set -x
wayland=0
if [[ "${1:-}" == "--wayland" ]]; then
  wayland=1
  shift
fi
build=$(cd "$1" && pwd)
runs=$2
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
x11_server=
cleanup() {
  [[ -n "$x11_server" ]] && kill "$x11_server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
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
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)  # A build below a folder the user cannot enter (a checkout in /root): as root, then.
  if ! "${as_user[@]}" test -x "$build/bench/first_frame"; then
    echo "$(basename "$0"): an ordinary user cannot run $build/bench/first_frame; the programs run as root" >&2
    as_user=()
  fi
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
declare -A look=()
if ((wayland)); then
  # The X11 runs on an X server of their own, of the size the plain runs have.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  x11_server=$!
  for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  x11_display=":$(head -n 1 "$work/display")"
  output=$(xdotool search --classname '^weston' | head -n 1)
  # The private compositor's socket, open to the user the programs run as.
  if ((${#as_user[@]})); then
    chmod 0711 "$(dirname "$XDG_RUNTIME_DIR")" "$XDG_RUNTIME_DIR"
    chmod 0666 "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
  fi
  programs=(editor_wayland viewer_wayland bare_sdl_wayland editor_x11 bare_sdl_x11)
  for p in editor viewer bare_sdl; do
    cmdline[${p}_wayland]=${cmdline[$p]}
    look[${p}_wayland]="--in $output"
  done
  for p in editor bare_sdl; do
    cmdline[${p}_x11]="env -u WAYLAND_DISPLAY DISPLAY=$x11_display SDL_VIDEODRIVER=x11 ${cmdline[$p]}"
    look[${p}_x11]="--display $x11_display"
  done
else
  for peer in mtpaint grafx2 nsxiv feh; do
    command -v "$peer" >/dev/null && programs+=("$peer")
  done
fi

measure() {
  local name=$1 out
  # shellcheck disable=SC2086
  if out=$("${as_user[@]}" "$build/bench/first_frame" ${look[$name]:-} ${cmdline[$name]} 2>"$work/err"); then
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
