#!/usr/bin/env bash
# Two children on one Easy board, tapped card by card on the virtual clock:
# two different cards pass the turn (with the swap's call), a found pair
# keeps it and counts for the child who found it, and the win card shows
# both children's pairs. Coins stay the family's.
#
#   two_players_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: two_players_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  [[ -s game.log ]] && grep -v 'state dump' game.log | tail -n 30 >&2
  exit 1
}

# Two players, as "How hard?" stores the choice.
mkdir -p data
printf '# Memory Meadow progress\nPlayerCount=2\n' >data/progress.txt

# The preview is cut short at 2.5 s. Then: child 1 turns two different
# cards (the turn passes at 5 s), child 2 finds pair 1 (8 s, kept) and then
# turns two different cards (11 s, passes back); child 1 finds pairs 2 and 3.
taps=(Btn_Start@2.5 Card1@4 Card2@5 Card1@7 Card1_Match@8 Card2@10 Card3@11
      Card2@13 Card2_Match@14 Card3@16 Card3_Match@17)
args=()
for tap in "${taps[@]}"; do args+=(--tap "$tap"); done
for t in 3 5.3 7.5 8.3 9.5 11.3 14.3 19; do args+=(--dump-state "t-$t.json@$t"); done

status=0
"$binary" --headless --seed 1 --data-dir data --start GameScene_Easy --category 2 --run 19.5 "${args[@]}" \
  >game.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the game exited with $status"

python3 - <<'PY' || fail "the turns did not go as two children take them"
import json, sys

def dump(t):
    return json.load(open(f"t-{t}.json"))

def texts(d):
    return {t["name"]: t["text"] for t in d["texts"]}

problems = []
# moment: whose turn (0 or 1), child 1's pairs, child 2's pairs
expected = [(3, 0, "0", "0"), (5.3, 1, "0", "0"), (7.5, 1, "0", "0"), (8.3, 1, "0", "1"),
            (9.5, 1, "0", "1"), (11.3, 0, "0", "1"), (14.3, 0, "1", "1")]
for t, turn, first, second in expected:
    d = dump(t)
    shown = texts(d)
    got = (d["config"]["PlayerTurn"], shown.get("PlayerPairs1"), shown.get("PlayerPairs2"))
    if got != (turn, first, second):
        problems.append(f"at {t} s: turn, pairs {got}, wanted {(turn, first, second)}")
    if d["config"]["PlayerCount"] != 2:
        problems.append(f"at {t} s: PlayerCount {d['config']['PlayerCount']}")

# The swap's call comes with each wrong pair, and never with a found one.
last = dump(19)
swaps = [round(a["time"], 2) for a in last["audio_record"] if a["clip"] == "TurnSwap"]
if len(swaps) != 2 or not (5 <= swaps[0] < 5.2) or not (11 <= swaps[1] < 11.2):
    problems.append(f"the swap's call at {swaps}, wanted once just after 5 s and once just after 11 s")

# The board is won: the win card shows 2 pairs for child 1 and 1 for child 2,
# and the family's coins grew as for one child.
shown = texts(last)
if (shown.get("WinPlayerPairs1"), shown.get("WinPlayerPairs2")) != ("2", "1"):
    problems.append(f"the win card shows {shown.get('WinPlayerPairs1')} and {shown.get('WinPlayerPairs2')} pairs")
if last["config"]["CoinsCount"] <= 0:
    problems.append("no coins for the family")
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
PY
echo "two players: the turn passed on wrong pairs and stayed on found ones"
