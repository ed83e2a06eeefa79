#!/usr/bin/env bash
# How much of one processor core the windowed game uses while it sits on a
# still screen. A tablet left on the menu should not warm up or drain its
# battery, so anything from 1 % up counts as a failure.
#
#   bench/idle_cpu.sh [MEMORY_MEADOW_BINARY]   (default: build/memory-meadow)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=${1:-$repo/build/memory-meadow}
settle_seconds=3
measure_seconds=10
limit_percent=1

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "idle_cpu: $tool not installed (tools/setup.sh installs it)" >&2
    exit 2
  fi
done
[[ -x $binary ]] || { echo "idle_cpu: no game at $binary" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  if [[ -n $game_pid ]]; then kill -TERM "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  local n i
  for ((n = 90; n < 190; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=$n
    for ((i = 0; i < 100; i++)); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}

# User plus system time of the whole process (every thread), in clock ticks.
# The fields are counted after the command name, which may hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$game_pid/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}

start_xvfb || { echo "idle_cpu: could not start Xvfb" >&2; exit 2; }
# The real X11 window, whatever driver the shell may have chosen for tests.
DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --start Demo --data-dir "$work/data" 2>"$work/game.log" &
game_pid=$!

if ! DISPLAY=":$display" timeout 20 xdotool search --sync --name "Memory Meadow" >/dev/null; then
  echo "idle_cpu: the game window did not appear" >&2
  cat "$work/game.log" >&2
  exit 2
fi
sleep "$settle_seconds"  # the scene's entrance plays out
kill -0 "$game_pid" 2>/dev/null || { echo "idle_cpu: the game ended early" >&2; cat "$work/game.log" >&2; exit 2; }

before=$(cpu_ticks)
sleep "$measure_seconds"
after=$(cpu_ticks)
ticks_per_second=$(getconf CLK_TCK)

percent=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$measure_seconds" \
  'BEGIN { printf "%.2f", 100 * t / hz / s }')
echo "idle_cpu: $percent % of one core over ${measure_seconds} s on a still screen (limit ${limit_percent} %)"
awk -v p="$percent" -v l="$limit_percent" 'BEGIN { exit !(p < l) }' || {
  echo "idle_cpu: the game is busy while nothing moves" >&2
  exit 1
}
