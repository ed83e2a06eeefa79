#!/usr/bin/env bash
# A headless run told to stop by the system ends at once and cleanly, and
# keeps what the child earned, as closing the window does:
#  - a run paced to the wall clock, with the perfect autoplay on a data
#    folder, gets SIGTERM (a machine shutting down, a script's time limit)
#    once it has saved the coins of a pair: it exits 0 within a few seconds,
#    its log says it ended on SIGTERM, and progress.txt holds the coins and
#    levels of the last "progress saved:" line of the log;
#  - a run that gets SIGINT (Ctrl+C) as it starts ends the same way.
#
#   signal_quit_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: signal_quit_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")

# The first pair is found after about 6 s of play.
readonly FIRST_SAVE_SECONDS=30
readonly END_SECONDS=5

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
  if [[ -s run.log ]]; then grep -v 'autoplay taps' run.log | tail -n 15 | sed 's/^/    /' >&2; fi
  exit 1
}

# Whether the game is still running (an ended one waits as a zombie until
# it is reaped).
running() {
  local state
  state=$(ps -o stat= -p "$game_pid" 2>/dev/null || true)
  [[ -n $state && $state != Z* ]]
}

# Waits, in tenths of a second, for the log to say $1.
wait_for_log() {
  local text=$1 tenths=$(($2 * 10))
  until grep -qF -- "$text" run.log; do
    running || fail "the game ended before its log said \"$text\""
    ((tenths-- > 0)) || fail "no \"$text\" in the log after $2 s"
    sleep 0.1
  done
}

# Sends SIG$1 and checks that the game ends promptly, with status 0, saying why.
end_with() {
  local signal=$1 tenths=$((END_SECONDS * 10))
  kill -s "$signal" "$game_pid"
  while running; do
    ((tenths-- > 0)) || fail "the game still runs $END_SECONDS s after SIG$signal"
    sleep 0.1
  done
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  ((status == 0)) || fail "the game exited with $status after SIG$signal"
  grep -qF "headless run ended on SIG$signal" run.log || fail "the log does not say the run ended on SIG$signal"
}

"$binary" --headless --realtime --data-dir data --start GameScene_Easy --category 2 --difficulty Easy \
  --autoplay perfect >run.log 2>&1 &
game_pid=$!
wait_for_log "progress saved: " "$FIRST_SAVE_SECONDS"
end_with TERM

saved=$(grep -oE '^\[debug\] progress saved: [0-9]+ coins, levels [0-9]+/[0-9]+/[0-9]+/[0-9]+$' run.log | tail -n 1)
[[ $saved =~ ([0-9]+)\ coins,\ levels\ ([0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)$ ]] ||
  fail "no \"progress saved:\" line to compare with"
reported="RemainCoins=${BASH_REMATCH[1]} EasyLevelNum=${BASH_REMATCH[2]} NormalLevelNum=${BASH_REMATCH[3]}"
reported+=" HardLevelNum=${BASH_REMATCH[4]} TinyLevelNum=${BASH_REMATCH[5]}"
((BASH_REMATCH[1] > 0)) || fail "the run earned no coins before the signal"
[[ -f data/progress.txt ]] || fail "no progress.txt after the run"
for entry in $reported; do
  grep -qxF "$entry" data/progress.txt || fail "progress.txt lacks $entry (it holds: $(tr '\n' ' ' <data/progress.txt))"
done

"$binary" --headless --realtime --data-dir quick >run.log 2>&1 &
game_pid=$!
wait_for_log "headless run of " "$FIRST_SAVE_SECONDS"
end_with INT

echo "PASS: SIGTERM saved $reported; SIGINT ended a run as it started"
