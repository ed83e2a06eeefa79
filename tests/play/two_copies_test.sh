#!/usr/bin/env bash
# Two copies of the game on one data folder, as a child's double click on
# the menu entry starts them. The README's rule: the copy that opened the
# folder first plays on and keeps the progress; a second copy started while
# it is open touches nothing there. A headless second copy says so in one
# line and exits with code 3; a windowed one shows "Memory Meadow is already
# open" and closes from its button. So after the first copy's minute of play
# the file holds every level it completed (its last --dump-state), and the
# next start, or one after a copy was killed, plays on from there.
#
# The first copy is held still (SIGSTOP) once it has read the progress, so
# it is surely open while the second copies start, however fast this
# machine plays a minute of game time.
#
#   two_copies_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

binary=${1:?usage: two_copies_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")

readonly RUN=60
# After the start-up frame has read the progress, before anything is won.
readonly LOADED_AT=0.1
# The last frame of the run (frames are 1/60 s): what it shows is what the
# quit saves.
readonly LAST_FRAME_AT=59.975
readonly ALREADY_OPEN_EXIT=3
readonly HEADER="# Memory Meadow progress"
# Easy level 4, Normal 2, Hard 3 and 35 coins: something to lose.
readonly START="$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=35\n"
# Wall-clock seconds for a copy to read its progress.
readonly START_DEADLINE=20

# shellcheck source=tests/play/virtual_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual_screen.sh"
work=$(mktemp -d)
held_pid=
cleanup() {
  if [[ -n $held_pid ]]; then kill -KILL "$held_pid" 2>/dev/null || true; fi
  stop_virtual_screen
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in *.log; do
    [[ -s $log && $log != xvfb.log ]] || continue
    echo "--- $log (without debug lines, last lines) ---" >&2
    grep -v '^\[debug\]' "$log" | tail -n 15 >&2
  done
  echo "--- the data folder ---" >&2
  ls -la data >&2 2>/dev/null || true
  exit 1
}

# A headless copy on the data folder, playing Easy for a minute; its log is
# NAME.log and its dumps NAME-loaded.json and NAME-end.json.
copy_arguments() {
  local name=$1 seed=$2
  args=(--headless --seed "$seed" --run "$RUN" --data-dir data --start GameScene_Easy --category "$((seed % 6))"
    --difficulty Easy --autoplay perfect --dump-state "$name-loaded.json@$LOADED_AT"
    --dump-state "$name-end.json@$LAST_FRAME_AT")
}

# Starts a copy and stops it (SIGSTOP) the moment it has read the progress:
# it holds the folder for as long as it stays stopped. The wait is a busy
# one, as a whole minute of play can take less than a tenth of a second.
hold_copy() {
  local name=$1 seed=$2 attempt
  for attempt in 1 2 3; do
    rm -f "$name-loaded.json" "$name-end.json"
    copy_arguments "$name" "$seed"
    "$binary" "${args[@]}" >"$name.log" 2>&1 &
    held_pid=$!
    local deadline=$((${EPOCHREALTIME/[.,]/} + START_DEADLINE * 1000000))
    while [[ ! -e $name-loaded.json ]] && kill -0 "$held_pid" 2>/dev/null; do
      ((${EPOCHREALTIME/[.,]/} < deadline)) || fail "$name did not read its progress within $START_DEADLINE s"
    done
    kill -STOP "$held_pid" 2>/dev/null || true
    # Stopped before the end of its run: it is open, and plays on when let go.
    if ! grep -q 'headless run ended' "$name.log" && kill -0 "$held_pid" 2>/dev/null; then return 0; fi
    kill -CONT "$held_pid" 2>/dev/null || true
    wait "$held_pid" || true
    held_pid=
    echo "note: $name ended before it could be held still (attempt $attempt)"
  done
  fail "$name always ended before it could be held still"
}

# Everything in the data folder, with each file's identity, size, time and bytes.
folder_state() {
  local entry
  for entry in data/* data/.[!.]*; do
    [[ -e $entry || -L $entry ]] || continue
    stat -c '%n %i %s %y' "$entry"
    if [[ -f $entry ]]; then md5sum <"$entry"; fi
  done
}

# The coins and levels a state dump shows, as "COINS EASY NORMAL HARD".
dump_values() {
  python3 -c 'import json, sys
c = json.load(open(sys.argv[1]))["config"]
print(c["CoinsCount"], c["EasylevelCount"], c["NormallevelCount"], c["HardlevelCount"])' "$1"
}

# The coins and levels progress.txt holds, in the same order.
file_values() {
  python3 -c 'import sys
v = dict(line.strip().split("=") for line in open(sys.argv[1]) if "=" in line)
print(v["RemainCoins"], v["EasyLevelNum"], v["NormalLevelNum"], v["HardLevelNum"])' data/progress.txt
}

# Checks the progress file is exactly what the game writes for a dump's values.
check_file_holds() {
  python3 "$here/progress_file.py" data/progress.txt "$1"
}

mkdir data
printf '%b' "$START" >data/progress.txt

hold_copy first 11
first_pid=$held_pid
[[ $(dump_values first-loaded.json) == "35 4 2 3" ]] || fail "the first copy did not start from the saved progress"
before=$(folder_state)

# The second copy, headless: one line, exit code 3, nothing touched.
copy_arguments second 12
status=0
"$binary" "${args[@]}" >second.log 2>&1 || status=$?
((status == ALREADY_OPEN_EXIT)) || fail "the second copy exited with $status, not $ALREADY_OPEN_EXIT"
[[ $(grep -c 'another copy of the game is using the data folder "data"' second.log) == 1 ]] ||
  fail "the second copy did not say once that another copy is using the folder"
[[ ! -e second-loaded.json ]] || fail "the second copy played"
[[ $(folder_state) == "$before" ]] || fail "the second copy changed the data folder"

# The second copy, windowed, where a virtual screen can be had: its page
# says the game is already open, and its button closes it.
windowed=skipped
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  start_xvfb || fail "could not start Xvfb on any free display"
  DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$binary" --data-dir data >game.log 2>&1 &
  game_pid=$!
  window=$(DISPLAY=":$display" timeout 20 xdotool search --sync --name "Memory Meadow" | head -n 1) ||
    fail "the second copy's window did not appear"
  wait_for 200 log_has 'scene "(already open)" loaded' || fail "the second copy's window does not say the game is open"
  read -r width height < <(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" |
    awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
  # The button sits 2.8 units below the middle of the 7.5 x 10 design area,
  # which the camera fits into the window.
  read -r click_x click_y < <(python3 -c 'import sys
w, h = float(sys.argv[1]), float(sys.argv[2])
ppu = min(w / 7.5, h / 10)
print(round(w / 2), round(h / 2 + 2.8 * ppu))' "$width" "$height")
  gone() { kill -0 "$game_pid" 2>/dev/null && return 1; return 0; }
  for attempt in 1 2 3 4 5; do
    DISPLAY=":$display" xdotool mousemove --window "$window" "$click_x" "$click_y" click 1 || true
    if wait_for 20 gone; then break; fi
  done
  gone || fail "a click on the button at ($click_x, $click_y) did not close the second copy's window"
  status=0
  wait "$game_pid" || status=$?
  game_pid=
  ((status == 0)) || fail "the second copy's window exited with $status"
  grep -q 'goodbye; the copy of the game already open keeps the progress' game.log ||
    fail "the second copy's window did not say goodbye"
  [[ $(folder_state) == "$before" ]] || fail "the second copy's window changed the data folder"
  windowed=closed
fi

# The first copy plays its minute to the end and keeps every level it won.
kill -CONT "$first_pid"
status=0
wait "$first_pid" || status=$?
held_pid=
((status == 0)) || fail "the first copy exited with $status"
if grep -E '^\[(warning|error)\]' first.log; then fail "the first copy's log has warnings or errors"; fi
read -r coins easy normal hard < <(dump_values first-end.json)
((easy > 4)) || fail "the first copy won no level in a minute (Easy level $easy)"
check_file_holds first-end.json || fail "the file does not hold the first copy's progress"

# The next start plays on from there.
copy_arguments next 14
status=0
"$binary" "${args[@]}" >next.log 2>&1 || status=$?
((status == 0)) || fail "the next copy exited with $status"
[[ $(dump_values next-loaded.json) == "$coins $easy $normal $hard" ]] ||
  fail "the next copy did not start from the first copy's progress"
check_file_holds next-end.json || fail "the file does not hold the next copy's progress"

# A copy killed while it holds the folder keeps no one out: the one after
# plays, from what the killed one saved.
hold_copy killed 15
kill -KILL "$held_pid"
wait "$held_pid" 2>/dev/null || true
held_pid=
left=$(file_values)
copy_arguments after-kill 16
status=0
"$binary" "${args[@]}" >after-kill.log 2>&1 || status=$?
((status == 0)) || fail "the copy after the killed one exited with $status"
[[ $(dump_values after-kill-loaded.json) == "$left" ]] ||
  fail "the copy after the killed one did not start from what it left ($left)"

echo "PASS: the first copy played a minute and kept Easy level $easy and $coins coins; the second copy left the folder alone (headless: exit $ALREADY_OPEN_EXIT; window: $windowed); a killed copy kept no one out"
