#!/usr/bin/env bash
# run_in_window.sh DIR PROGRAM KEY [ARG...]
# On the X display given (tests/e2e/with_xvfb.sh), starts PROGRAM with ARGs in DIR, waits for its
# window to show the sample picture (its sky colour #007DFF among the window's pixels), presses
# KEY and expects the program to end with exit code 0. (grep reads the whole histogram: one that
# stopped at the first match would end convert with SIGPIPE, which pipefail counts as not found.)
set -euo pipefail
dir=$1 program=$2 key=$3
shift 3
cd "$dir"
"$program" "$@" >"$program.out" 2>"$program.err" &
pid=$!
finish() { kill "$pid" 2>/dev/null || true; }
trap finish EXIT
# The title is the program's name, followed by the picture's once one is loaded.
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$program( - .*)?\$" | head -n 1) || {
  echo "$program: no window" >&2
  cat "$program.err" >&2
  exit 1
}
shown=0
for _ in $(seq 100); do
  if import -window "$window" "png:$program-window.png" 2>/dev/null &&
     convert "$program-window.png" -format %c histogram:info:- | grep -i '#007DFF' >/dev/null; then
    shown=1
    break
  fi
  sleep 0.1
done
((shown)) || { echo "$program: the window never showed the picture" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key --delay 20 "$key"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "$program: still running after $key" >&2
  exit 1
fi
trap - EXIT
status=0
wait "$pid" || status=$?
if ((status != 0)); then
  echo "$program ended with exit code $status" >&2
  cat "$program.err" >&2
  exit 1
fi
