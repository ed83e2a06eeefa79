#!/usr/bin/env bash
# Plays the real window on a virtual screen: the demo scene opens, a mouse
# click on its play button runs the button's command, and closing the game
# saves progress and exits cleanly.
#
#   windowed_click_test.sh MEMORY_MEADOW_BINARY
#   MEMORY_MEADOW_SHOT=FILE.png   also keeps a picture of the virtual screen
#                                 (needs xwd and ImageMagick's convert)
set -euo pipefail

binary=${1:?usage: windowed_click_test.sh MEMORY_MEADOW_BINARY}
scene_file="$(dirname "$binary")/scenes/Demo.json"
button=Btn_Play

# shellcheck source=tests/play/virtual_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual_screen.sh"
skip_unless_installed Xvfb xdotool python3

work=$(mktemp -d)
cleanup() {
  stop_virtual_screen
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $work/game.log ]]; then
    echo "--- game log ---" >&2
    cat "$work/game.log" >&2
  fi
  exit 1
}

[[ -f $scene_file ]] || fail "no demo scene at $scene_file"
start_xvfb || fail "could not start Xvfb on any free display"

# In a sanitizer build, memory errors still stop the game, but leak checks
# are off for it: the system's GL driver and D-Bus library leak at exit, and
# SDL unloads them before the report, so their leaks cannot be suppressed by
# name. The unit tests check our own code for leaks. The video driver is
# named because a test run may have chosen an off-screen one for the unit
# tests.
DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$binary" --start Demo --data-dir "$work/data" 2>"$work/game.log" &
game_pid=$!

window=$(DISPLAY=":$display" timeout 20 xdotool search --sync --name "Memory Meadow" | head -n 1) ||
  fail "the game window did not appear"
wait_for 200 log_has 'scene "Demo" loaded' || fail "the demo scene did not load"

read -r width height < <(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
[[ -n $width && -n $height ]] || fail "could not read the window's size"

# The button's world position, through its parents' transforms, then the
# camera's rule: the 7.5 x 10 design area fits the window, origin at the
# centre, y up.
read -r click_x click_y < <(python3 - "$scene_file" "$button" "$width" "$height" <<'PY'
import json, math, sys

path, wanted, width, height = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])

def vec(value, default):
    v = list(value) if value is not None else list(default)
    return (v + [0.0])[:3] if len(v) == 2 else v

def find(objects, parent):
    px, py, psx, psy, prot = parent
    for o in objects:
        lx, ly, _ = vec(o.get("position"), [0, 0, 0])
        sx, sy, _ = vec(o.get("scale"), [1, 1, 1])
        r = math.radians(prot)
        x, y = lx * psx, ly * psy
        world = (px + math.cos(r) * x - math.sin(r) * y, py + math.sin(r) * x + math.cos(r) * y,
                 psx * sx, psy * sy, prot + o.get("rotation", 0))
        if o.get("name") == wanted:
            return world
        found = find(o.get("children", []), world)
        if found:
            return found
    return None

with open(path) as f:
    scene = json.load(f)
found = find(scene.get("objects", []), (0.0, 0.0, 1.0, 1.0, 0.0))
if not found:
    sys.exit(f"no object {wanted} in {path}")
ppu = min(width / 7.5, height / 10)
print(round(width / 2 + found[0] * ppu), round(height / 2 - found[1] * ppu))
PY
) || fail "could not place $button from $scene_file"
[[ -n ${click_x:-} ]] || fail "could not place $button from $scene_file"

# The button may still be growing in with the scene's entrance, so a click
# that lands too early is tried again.
clicked=no
for attempt in 1 2 3 4 5; do
  DISPLAY=":$display" xdotool mousemove --window "$window" "$click_x" "$click_y" click 1
  if wait_for 10 log_has "PlayClip: playing"; then
    clicked=yes
    break
  fi
done
[[ $clicked == yes ]] || fail "a click on $button at ($click_x, $click_y) of ${width}x${height} ran no command"

if command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1 && [[ -n ${MEMORY_MEADOW_SHOT:-} ]]; then
  xwd -root -display ":$display" | convert xwd:- "$MEMORY_MEADOW_SHOT" || echo "note: screenshot failed"
fi

# SDL turns SIGTERM into the same quit as closing the window.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[[ $status -eq 0 ]] || fail "the game exited with status $status"
log_has "progress saved" || fail "the game did not say it saved progress"
[[ -f $work/data/progress.txt ]] || fail "no progress file in the data folder"

echo "PASS: clicked $button at ($click_x, $click_y) in a ${width}x${height} window; the game quit and saved"
