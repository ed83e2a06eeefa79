#!/usr/bin/env bash
# A child plays Easy fruit boards until the coins buy a bonus visit: the egg
# cracks, a sticker is won, and the game is back on a board by itself.
#   $1: the memory-meadow binary
set -euo pipefail
binary=$(realpath "${1:?memory-meadow binary}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$binary" --headless --seed 2 --start GameScene_Easy --category 5 --autoplay perfect --run 111 \
  --dump-state s.json@110 --data-dir data >game.log 2>&1 || { tail -20 game.log; exit 1; }

python3 - <<'PY'
import json, sys
state = json.load(open("s.json"))
config = state["config"]
problems = []
if config["StickerIndex"] < 1: problems.append(f"no sticker won (StickerIndex {config['StickerIndex']})")
if config["EggsIndex"] < 0: problems.append("no egg shown (EggsIndex -1)")
if config["EggPaid"]: problems.append("the egg paid for is still waiting after the visit")
# Every won Easy level pays 15 to 25 coins, and so may the board under way;
# a visit costs 100.
won = config["EasylevelCount"] - 1
if config["CoinsCount"] > 25 * (won + 1) - 100 * config["StickerIndex"]:
    problems.append(f"coins not spent: {config['CoinsCount']} after {won} levels")
if not state["scene"].startswith("GameScene_"): problems.append(f"ended on {state['scene']}, not a board")
print("\n".join(problems) if problems else
      f"bonus visits: {config['StickerIndex']}, egg design {config['EggsIndex']}, back on {state['scene']}")
sys.exit(1 if problems else 0)
PY
