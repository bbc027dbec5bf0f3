#!/usr/bin/env bash
# What a program costs while the user does nothing: bench/idle_cpu.sh [--held] PROGRAM [ARGS...]
#
# Starts PROGRAM in a window on a private virtual X server, gives the window the focus, lets it
# settle, and measures the process's own CPU time (utime + stime of all its threads) over 5
# seconds without input; prints it as a percentage of one core. With --held it then captures
# the mouse, holds the left button down without moving and measures again. Ends the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds=5
settle=1

if [[ "${1:-}" != "--in-xvfb" ]]; then
  exec "$here/../tests/e2e/with_xvfb.sh" "$0" --in-xvfb "$@"
fi
shift
held=0
if [[ "${1:-}" == "--held" ]]; then
  held=1
  shift
fi
if (($# < 1)); then
  echo "usage: $0 [--held] PROGRAM [ARGS...]" >&2
  exit 2
fi

"$@" >/dev/null 2>&1 &
pid=$!
finish() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
trap finish EXIT

window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) || {
  echo "idle_cpu.sh: no window from $1" >&2
  exit 1
}
xdotool windowfocus --sync "$window"

cpu_ticks() {
  local stat rest
  stat=$(<"/proc/$pid/stat")
  rest=${stat##*) }  # past the command name, which may hold spaces
  read -ra f <<<"$rest"
  echo $((f[11] + f[12]))  # utime, stime
}

measure() {
  local what=$1 before after hz
  sleep "$settle"
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$what" \
    'BEGIN { printf "%s: %.2f %% of one core (%d ticks of 1/%d s in %d s)\n", what, 100 * t / hz / s, t, hz, s }'
}

measure "idle"

if ((held)); then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool key ctrl+F10
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool click 1        # takes the mouse; the program does not see this click
  xdotool mousedown 1
  measure "button held"
  xdotool mouseup 1
fi
