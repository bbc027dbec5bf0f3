#!/usr/bin/env bash
# Runs a command as a client of a private Wayland compositor:
#   with_weston.sh [--scale N] [--no-decorations] command...
# Meant to run inside with_xvfb.sh: Debian's weston with its X11 backend (a real seat, keyboard
# and pointer, fed by xdotool through the X server) and the pixman renderer (no GPU), its own
# runtime directory and socket, no panel, no animations and a plain background the tests can
# tell the windows from; its scene graph open to weston-debug, which tells the tests where each
# client's surfaces are. SDL programs started by the command use its Wayland driver, and draw
# their frames with whatever libdecor plugin is installed; --no-decorations shows them as on a
# machine without one (libdecor's plugin folder an empty one).
set -euo pipefail
scale=1
decorations=1
while (($# > 0)); do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --no-decorations) decorations=0; shift ;;
    *) break ;;
  esac
done
# The output in compositor units; at scale 2 its X window is twice as large.
width=1200
height=900
work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
require-input=false

[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
socket="zed-e2e-$$"
XDG_RUNTIME_DIR="$work/runtime" weston --debug --backend=x11-backend.so --use-pixman --socket="$socket" \
  --width="$width" --height="$height" --scale="$scale" --config="$work/weston.ini" \
  >"$work/log" 2>&1 &
weston=$!
cleanup() {
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [[ -S "$work/runtime/$socket" ]] && xdotool search --name '^Weston Compositor' >/dev/null 2>&1 && break
  if ! kill -0 "$weston" 2>/dev/null; then
    echo "with_weston.sh: weston did not start:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -S "$work/runtime/$socket" ]]; then
  echo "with_weston.sh: weston made no socket" >&2
  cat "$work/log" >&2
  exit 1
fi
# Keys go to the compositor's window whatever the pointer does.
xdotool search --name '^Weston Compositor' windowfocus --sync >/dev/null 2>&1 || true
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland
export ZED_E2E_WESTON_SCALE="$scale" ZED_E2E_WESTON_BACKGROUND=204060
if ((!decorations)); then
  mkdir "$work/no-plugins"
  export LIBDECOR_PLUGIN_DIR="$work/no-plugins"
fi
status=0
"$@" || status=$?
exit "$status"
