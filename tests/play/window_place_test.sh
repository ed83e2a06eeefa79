#!/usr/bin/env bash
# The real window on two family computers with no window manager at all, as
# in a kiosk session, where nothing but the game sizes or moves its window:
#  - a 1920 x 1080 screen and --fullscreen: the start-up screen covers the
#    whole screen, so its left and right tenths are pictures, not one flat
#    colour (a window left at its old size shows a flat band there);
#  - a 1366 x 768 laptop and the default window: it lies wholly on the
#    screen, and F11 takes it to full screen and back to where it was.
#
#   window_place_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: window_place_test.sh MEMORY_MEADOW_BINARY}

# shellcheck source=tests/play/virtual_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual_screen.sh"
skip_unless_installed Xvfb xdotool import convert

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

window=
# Starts the game on the virtual screen and waits for its first scene. Leak
# checks are off for the windowed game, as in windowed_click_test.sh.
start_game() {
  DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$binary" --data-dir "$work/data" "$@" 2>"$work/game.log" &
  game_pid=$!
  window=$(DISPLAY=":$display" timeout 20 xdotool search --sync --name "Memory Meadow" | head -n 1) ||
    fail "the game window did not appear"
  wait_for 200 log_has 'scene "Startup" loaded' || fail "the start-up scene did not load"
}

stop_game() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [[ $status -eq 0 ]] || fail "the game exited with status $status"
}

stop_screen() {
  stop_virtual_screen
  xvfb_pid=
}

# "X Y WIDTH HEIGHT" of the game's window on the screen.
geometry() {
  DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" |
    awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
             END { print x, y, w, h }'
}

geometry_is() { [[ $(geometry) == "$1" ]]; }

# True once both side tenths of a picture of the whole screen hold more
# than one colour.
sides_show_pictures() {
  DISPLAY=":$display" import -window root "$work/screen.png" 2>/dev/null || return 1
  local tenth=$((width / 10)) left right
  left=$(convert "$work/screen.png" -crop "${tenth}x${height}+0+0" +repage -format %k info:)
  right=$(convert "$work/screen.png" -crop "${tenth}x${height}+$((width - tenth))+0" +repage -format %k info:)
  [[ $left -gt 1 && $right -gt 1 ]]
}

# A kiosk's full screen.
width=1920 height=1080
screen_size=${width}x${height}x24
start_xvfb || fail "could not start Xvfb on any free display"
start_game --fullscreen
wait_for 50 geometry_is "0 0 $width $height" || fail "full screen left the window at $(geometry), not 0 0 $width $height"
wait_for 50 sides_show_pictures || fail "the start-up screen does not reach the sides of the $width x $height screen"
stop_game
stop_screen

# A laptop, and the window as it first opens there.
width=1366 height=768
screen_size=${width}x${height}x24
rm -rf "$work/data"
start_xvfb || fail "could not start Xvfb on any free display"
start_game
read -r x y w h < <(geometry)
((x >= 0 && y >= 0 && x + w <= width && y + h <= height)) ||
  fail "the window at $x,$y, ${w}x$h does not lie wholly on the $width x $height screen"
windowed="$x $y $w $h"
DISPLAY=":$display" xdotool key --window "$window" F11
wait_for 50 geometry_is "0 0 $width $height" || fail "F11 left the window at $(geometry)"
DISPLAY=":$display" xdotool key --window "$window" F11
wait_for 50 geometry_is "$windowed" || fail "a second F11 left the window at $(geometry), not back at $windowed"
stop_game
grep -qx "width=$w" "$work/data/window.txt" || fail "the window's size was not saved in window.txt"

echo "PASS: full screen covers 1920 x 1080 with no window manager; on 1366 x 768 the window opens at $windowed, F11 and back"
