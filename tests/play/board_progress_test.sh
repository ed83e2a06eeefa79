#!/usr/bin/env bash
# Plays real boards with the perfect autoplay and checks what a child's
# progress becomes: levels won and the coins they earn, on Easy and on Hard,
# and progress that survives the game being killed without a quit (it is
# saved the moment it changes).
#
#   board_progress_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: board_progress_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")
work=$(mktemp -d)
game_pid=
cleanup() {
  if [[ -n $game_pid ]]; then kill -9 "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  for log in *.log; do
    [[ -s $log ]] || continue
    echo "--- $log (last lines) ---" >&2
    tail -n 40 "$log" >&2
  done
  exit 1
}

# Easy: a board is 3 pairs; the last pair is never lucky, so 15..25 coins.
# At 29 s the third board has earned nothing yet.
status=0
"$binary" --headless --seed 1 --start GameScene_Easy --category 2 --autoplay perfect --run 30 \
  --dump-state easy.json@29 --data-dir easy-data >easy.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the Easy run exited with $status"
python3 - easy.json <<'PY' || fail "Easy progress is not as expected"
import json, sys
config = json.load(open(sys.argv[1]))["config"]
won, coins = config["EasylevelCount"] - 1, config["CoinsCount"]
print(f"Easy at 29 s: EasylevelCount {config['EasylevelCount']} ({won} won), CoinsCount {coins}")
if won < 2:
    sys.exit("fewer than two levels won in 30 s")
if not 15 * won <= coins <= 25 * won:
    sys.exit(f"{coins} coins for {won} levels, not 15..25 a level")
PY

# Hard: 8 pairs, 40..75 coins a board. The balance is read while the win
# popup shows, when the level's coins are all in and the next board has
# earned none yet (and before a bonus visit could spend them).
dumps=()
for second in $(seq 10 44); do dumps+=(--dump-state "hard-$second.json@$second"); done
status=0
"$binary" --headless --seed 1 --difficulty Hard --start GameScene_Hard --category 2 --autoplay perfect --run 45 \
  "${dumps[@]}" --data-dir hard-data >hard.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the Hard run exited with $status"
python3 - hard-*.json <<'PY' || fail "Hard progress is not as expected"
import json, sys
popups = []
for name in sys.argv[1:]:
    dump = json.load(open(name))
    if any(b["name"] == "Btn_Next" for b in dump["buttons"]):
        popups.append((dump["time"], dump["config"]))
if not popups:
    sys.exit("no win popup in 45 s of Hard")
for time, config in popups:
    won, coins = config["HardlevelCount"] - 1, config["CoinsCount"]
    print(f"Hard at {time:.1f} s, win popup: HardlevelCount {config['HardlevelCount']} ({won} won), CoinsCount {coins}")
    if config["GameModeName"] != "GameScene_Hard" or not config["Hard"]:
        sys.exit("--difficulty Hard did not choose Hard")
    if won < 1 or not 40 * won <= coins <= 75 * won:
        sys.exit(f"{coins} coins for {won} levels, not 40..75 a level")
PY

# Killed without a quit: what was won must be on disk already.
"$binary" --headless --realtime --seed 1 --start GameScene_Easy --category 2 --autoplay perfect \
  --data-dir kill-data >kill.log 2>&1 &
game_pid=$!
for _ in $(seq 1 300); do
  grep -qx "EasyLevelNum=2" kill-data/progress.txt 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before it won a level"
  sleep 0.1
done
grep -qx "EasyLevelNum=2" kill-data/progress.txt 2>/dev/null || fail "no level won within 30 s of real time"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
saved_coins=$(sed -n 's/^RemainCoins=//p' kill-data/progress.txt)

status=0
"$binary" --headless --run 1 --dump-state back.json@0.5 --data-dir kill-data >back.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the run after the kill exited with $status"
python3 - back.json "$saved_coins" <<'PY' || fail "the progress did not come back after the kill"
import json, sys
config = json.load(open(sys.argv[1]))["config"]
saved = int(sys.argv[2])
print(f"after kill -9: EasylevelCount {config['EasylevelCount']}, CoinsCount {config['CoinsCount']} (file: {saved})")
if config["EasylevelCount"] != 2:
    sys.exit(f"EasylevelCount is {config['EasylevelCount']}, not 2")
if config["CoinsCount"] != saved or not 15 <= saved <= 25:
    sys.exit(f"CoinsCount {config['CoinsCount']}, saved {saved}: not the 15..25 coins of one level")
PY
echo "PASS: levels and coins on Easy and Hard, and progress kept through kill -9"
