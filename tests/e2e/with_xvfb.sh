#!/usr/bin/env bash
# Runs a command on a private virtual X server: with_xvfb.sh [--screen WxHxD] command [args...]
# The server picks a free display itself (-displayfd), so tests running side by side never
# collide over a display number.
set -euo pipefail
screen=1280x1024x24
if [[ "${1:-}" == "--screen" ]]; then
  screen=$2
  shift 2
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [[ -s "$work/display" ]] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with_xvfb.sh: Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s "$work/display" ]]; then
  echo "with_xvfb.sh: Xvfb gave no display number" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
# The programs' notifications reach a test's own bus, never the desktop of whoever runs the
# tests: without an address they look for the runtime directory's bus, which is left out too.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
status=0
"$@" || status=$?
exit "$status"
