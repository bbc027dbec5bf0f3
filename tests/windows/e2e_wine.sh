#!/usr/bin/env bash
# The Windows editor in a real window: ZEDcells.exe under Wine on a private Xvfb, started on the
# sample picture, driven by keys and the mouse button (xdotool) to change the colour, paint,
# save under a new name and end. What the window shows is held pixel for pixel against the same
# steps on the scripted host (zedcells_screen_dump.exe), the saved file byte for byte against the
# one the scripted host saved, and the exit code, the banners and an empty standard error against
# what the program must give.
#
#   tests/windows/e2e_wine.sh WINE_RUN PREFIX ZEDCELLS_EXE SCREEN_DUMP_EXE SAMPLE_PICTURE
#
# PREFIX is a Wine prefix for this test alone. ZED_E2E_KEEP=1 keeps the screenshots and files.
set -euo pipefail
wine_run="$1" prefix="$2" editor="$3" dump="$4" sample="$5"

work="$(mktemp -d "${TMPDIR:-/tmp}/zed-wine-e2e-XXXXXX")"
xvfb_pid="" editor_pid=""
# The prefix is this test's alone: its Wine programs go with the display they were shown on.
end_wine() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
cleanup() {
  [[ -n "$editor_pid" ]] && kill "$editor_pid" 2>/dev/null || true
  end_wine
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  if [[ -n "${ZED_E2E_KEEP:-}" ]]; then echo "e2e_wine: kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { echo "e2e_wine: $*" >&2; exit 1; }

end_wine

# A display of our own: Xvfb picks a free number and says which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

mkdir "$work/window" "$work/scripted"
cp "$sample" "$work/window/HOUSE.ZED"
cp "$sample" "$work/scripted/HOUSE.ZED"

# The reference: the same steps on the scripted host. The mouse to the top left, Down twice
# (colour 3), the left button there, Save As MYHOUSE.
(cd "$work/scripted" && "$wine_run" "$prefix" "$dump" screen.png --picture HOUSE.ZED \
  @0,0 X:80 X:80 L "K:sMYHOUSE"$'\r') >"$work/dump.log" 2>&1 || fail "the screen dump failed: $(cat "$work/dump.log")"
[[ -f "$work/scripted/MYHOUSE.ZED" ]] || fail "the scripted editor saved nothing"

# The pointer starts at the middle of the screen, where the window's centre will be: the warps
# of the window's mouse capture then give the cursor no motion of their own.
xdotool mousemove 640 512
cd "$work/window"
"$wine_run" "$prefix" "$editor" HOUSE.ZED >"$work/out.txt" 2>"$work/err.txt" </dev/null &
editor_pid=$!
window=""
for _ in $(seq 300); do
  window="$(xdotool search --name '^ZEDcells' 2>/dev/null | head -1 || true)"
  [[ -n "$window" ]] && break
  kill -0 "$editor_pid" 2>/dev/null || fail "ZEDcells.exe ended before its window came: $(cat "$work/err.txt")"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no ZEDcells window after 30 s"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 1

# Keys one at a time, each given time to arrive: the program polls, it does not queue forever.
key() { xdotool key --window "$window" "$@"; sleep 0.2; }
# The cursor to the top left cell whatever the capture's first warps moved it: the driver keeps
# it inside the picture, so motion far up and left ends there. In small steps, each taken back
# to the window's centre by the capture before the next, so the pointer never leaves the window.
for _ in $(seq 12); do xdotool mousemove_relative -- -25 -25; sleep 0.1; done
key Down
key Down
xdotool click 1
sleep 0.3
key s
for c in M Y H O U S E; do key "$c"; done
key Return
sleep 1

# The screen inside the window (no window manager: the window is centred, at scale 1).
import -window root "$work/root.png"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
position="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')"
[[ "$geometry" == "1024x768" ]] || fail "the window is $geometry, not 1024x768"
convert "$work/root.png" -crop "1024x768$position" +repage "$work/window.png"
differing="$(compare -metric AE "$work/window.png" "$work/scripted/screen.png" null: 2>&1 || true)"
[[ "$differing" == "0" ]] || fail "the window differs from the scripted host's screen in $differing pixels"

key e
for _ in $(seq 100); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor_pid" 2>/dev/null && fail "ZEDcells.exe did not end on E"
status=0
wait "$editor_pid" || status=$?
editor_pid=""
((status == 0)) || fail "exit code $status"

cmp "$work/window/MYHOUSE.ZED" "$work/scripted/MYHOUSE.ZED" || fail "MYHOUSE.ZED is not what the scripted editor saved"
cmp -s "$work/window/MYHOUSE.ZED" "$sample" && fail "MYHOUSE.ZED is the sample unchanged: nothing was painted"
[[ ! -s "$work/err.txt" ]] || fail "standard error was not empty: $(cat "$work/err.txt")"
banners="$(grep -c 'ZEDcells 2.3  Cell picture editor' "$work/out.txt" || true)"
[[ "$banners" == "2" ]] || fail "the banner came $banners times, not at start and at exit"
leftover="$(ls -A "$work/window" | tr '\n' ' ')"
[[ "$leftover" == "HOUSE.ZED MYHOUSE.ZED " ]] || fail "left in the directory: $leftover"
echo "e2e_wine: the window matched the scripted host pixel for pixel; MYHOUSE.ZED byte for byte"
