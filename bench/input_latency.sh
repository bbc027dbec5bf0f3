#!/usr/bin/env bash
# Input to pixels on X11: the editor and a bare SDL window that paints a square under a click
# (bench/bare_sdl_window), in turn, ROUNDS rounds of COUNT clicks and COUNT pointer moves each,
# timed by bench/input_latency from the XTest event to the first changed look at the window:
#   input_latency.sh BUILD_DIR ROUNDS COUNT
# on an X display (run it through tests/e2e/with_xvfb.sh). Prints one line a round and kind:
# "program clicks|moves MS MS ...". The programs run as an ordinary user, as first_frames.sh
# runs them.
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=$2
count=$3
work=$(mktemp -d)
pid=
finish() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
export HOME="$work/home"
mkdir -p "$HOME"
as_user=()
if (($(id -u) == 0)); then
  chown -R 47103:47103 "$work"
  as_user=(setpriv --reuid=47103 --regid=47103 --clear-groups)  # A build below a folder the user cannot enter (a checkout in /root): as root, then.
  if ! "${as_user[@]}" test -x "$build/bench/first_frame"; then
    echo "$(basename "$0"): an ordinary user cannot run $build/bench/first_frame; the programs run as root" >&2
    as_user=()
  fi
fi
cd "$work"

# Starts a program and leaves its window ready for input; sets pid and window.
start() {
  local out
  out=$("${as_user[@]}" "$build/bench/first_frame" --keep "$@")
  pid=$(awk '$1 == "pid" { print $2 }' <<<"$out")
  window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

stop() {
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  pid=
}

measure() {
  local name=$1 kind
  for kind in clicks moves; do
    echo "$name $kind $("$build/bench/input_latency" "--$kind" "$count" "$window" | sed 's/^latency_ms //')"
  done
}

for ((round = 0; round < rounds; ++round)); do
  for program in editor bare_sdl; do
    if [[ $program == editor ]]; then
      start "$build/editor/ZEDcells"
      # The editor takes the mouse with a click it does not paint with, and paints in colour 1
      # after one Down.
      xdotool key ctrl+F10 click 1
      sleep 0.3
      xdotool key Down
      sleep 0.2
    else
      start "$build/bench/bare_sdl_window"
    fi
    measure "$program"
    stop
  done
done
