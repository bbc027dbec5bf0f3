#!/usr/bin/env bash
# Exec to first frame of the editor, the viewer (on the sample picture) and a bare SDL window,
# one after the other, RUNS times: first_frames.sh BUILD_DIR RUNS, on an X display (run it
# through tests/e2e/with_xvfb.sh). Prints "program milliseconds page-faults" a line.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=$2
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../doc/HOUSE.ZED" "$work/"
cd "$work"
measure() {
  local name=$1
  shift
  local out pid
  out=$("$build/bench/first_frame" 0 0 "$@")
  pid=$(awk '/^pid/ { print $2 }' <<<"$out")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$name $(awk '/^first_frame_ms/ { print $2 }' <<<"$out") $(awk '/^page_faults/ { print $2 }' <<<"$out")"
  sleep 0.2
}
for _ in $(seq "$runs"); do
  measure editor "$build/editor/ZEDcells"
  measure viewer "$build/viewer/ZEDshow" HOUSE.ZED
  measure bare "$build/bench/bare_sdl_window"
done
