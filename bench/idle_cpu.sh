#!/usr/bin/env bash
# What a program costs in a real window:
#   bench/idle_cpu.sh [--wayland] [--seconds N] [--held] [--motion] PROGRAM [ARGS...]
#
# Starts PROGRAM in a window on a private virtual X server (with --wayland: as a client of a
# private weston on it, tests/e2e/with_weston.sh, through SDL's Wayland driver) and reports:
#   first frame  the milliseconds from its exec to its first full frame (bench/first_frame: the
#                screen read back every half millisecond, the first look equal to the settled one);
#   memory       its peak resident memory (VmHWM) and its resident memory now, a second later;
#   idle         its CPU time (utime + stime of all its threads) over N seconds (default 5)
#                without input, as a percentage of one core;
#   button held  (--held) the same with the mouse captured and the left button held still;
#   motion       (--motion) the same while the pointer crosses 17 editor cells a second (10
#                pixels a step at the start-up cursor speed), back and forth, with the CPU time
#                per step.
# Ends the program. Needs the first_frame tool built next to the benchmarks.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
first_frame="${FIRST_FRAME:-$here/../build/bench/first_frame}"
settle=1

if [[ "${1:-}" == "--wayland" ]]; then
  shift
  exec "$here/../tests/e2e/with_xvfb.sh" --screen 2560x2048x24 "$here/../tests/e2e/with_weston.sh" \
    "$0" --in-xvfb "$@"
fi
if [[ "${1:-}" != "--in-xvfb" ]]; then
  exec "$here/../tests/e2e/with_xvfb.sh" "$0" --in-xvfb "$@"
fi
shift
seconds=5 held=0 motion=0
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --held) held=1; shift ;;
    --motion) motion=1; shift ;;
    *) break ;;
  esac
done
if (($# < 1)); then
  echo "usage: $0 [--seconds N] [--held] [--motion] PROGRAM [ARGS...]" >&2
  exit 2
fi

# On weston the frame is looked for in the compositor's output window, where the program's window
# is found afterwards too.
look=()
if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
  look=(--in "$(xdotool search --classname '^weston' | head -n 1)")
fi
started=$("$first_frame" --keep "${look[@]}" "$@") || {
  echo "idle_cpu.sh: no frame from $1" >&2
  exit 1
}
pid=$(awk '/^pid/ { print $2 }' <<<"$started")
finish() {
  kill "$pid" 2>/dev/null || true
}
trap finish EXIT
echo "first frame: $(awk '/^first_frame_ms/ { print $2 }' <<<"$started") ms after exec"

if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
  window=$(xdotool search --classname '^weston' | head -n 1)
else
  window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
fi || {
  echo "idle_cpu.sh: no window from $1" >&2
  exit 1
}
xdotool windowfocus --sync "$window"
sleep "$settle"
awk '/^VmHWM|^VmRSS/ { printf "%s %d MB  ", $1, ($2 + 512) / 1024 } END { print "" }' "/proc/$pid/status"

cpu_ticks() {
  local stat rest
  stat=$(<"/proc/$pid/stat")
  rest=${stat##*) }  # past the command name, which may hold spaces
  read -ra f <<<"$rest"
  echo $((f[11] + f[12]))  # utime, stime
}

# measure WHAT [COMMAND...]: CPU over the measuring time, while COMMAND runs if one is given.
measure() {
  local what=$1 before after hz
  shift
  sleep "$settle"
  before=$(cpu_ticks)
  if (($#)); then "$@"; else sleep "$seconds"; fi
  after=$(cpu_ticks)
  hz=$(getconf CLK_TCK)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v what="$what" \
    'BEGIN { printf "%s: %.2f %% of one core (%d ticks of 1/%d s in %d s)\n", what, 100 * t / hz / s, t, hz, s }'
  last_ticks=$((after - before))
}

capture() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool key ctrl+F10
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool click 1  # takes the mouse; the program does not see this click
  sleep 0.2
}

measure "idle"

if ((held)); then
  capture
  xdotool mousedown 1
  measure "button held"
  xdotool mouseup 1
fi

# 17 steps a second for the measuring time, 30 one way and 30 back.
steps=$((17 * seconds))
cross() {
  local chain=() dx i
  for ((i = 0; i < steps; ++i)); do
    if (((i / 30) % 2)); then dx=-10; else dx=10; fi
    chain+=(mousemove_relative -- "$dx" 0 sleep 0.0588)
  done
  xdotool "${chain[@]}"
}

if ((motion)); then
  capture
  measure "motion" cross
  hz=$(getconf CLK_TCK)
  awk -v t="$last_ticks" -v hz="$hz" -v n="$steps" \
    'BEGIN { printf "motion: %.2f ms of CPU per step (%d steps)\n", 1000 * t / hz / n, n }'
fi
