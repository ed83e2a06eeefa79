#!/usr/bin/env bash
# How much of one processor core the windowed game uses while it sits on a
# still screen. A tablet left on the menu should not warm up or drain its
# battery, so anything from 1 % up counts as a failure.
#
#   bench/idle_cpu.sh [MEMORY_MEADOW_BINARY]   (default: build/memory-meadow)
#   IDLE_SETTLE_SECONDS=50 bench/idle_cpu.sh    measures after the quiet-down,
#                                               once the music has rested
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=${1:-$repo/build/memory-meadow}
settle_seconds=${IDLE_SETTLE_SECONDS:-3}
measure_seconds=10
limit_percent=1

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "idle_cpu: $tool not installed (tools/setup.sh installs it)" >&2
    exit 2
  fi
done
[[ -x $binary ]] || { echo "idle_cpu: no game at $binary" >&2; exit 2; }

# shellcheck source=tests/play/virtual_screen.sh
source "$repo/tests/play/virtual_screen.sh"
work=$(mktemp -d)
cleanup() {
  # A gentle stop: the game saves and says goodbye rather than being killed.
  if [[ -n $game_pid ]]; then kill -TERM "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  game_pid=
  stop_virtual_screen
  rm -rf "$work"
}
trap cleanup EXIT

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
sleep "$settle_seconds"  # the scene's entrance plays out (and the quiet-down, if asked)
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
