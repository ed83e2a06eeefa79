#!/usr/bin/env bash
# Through the menus as a child would: play, Hard, go on, birds; the board of
# that difficulty and category opens, and quitting saves the four values.
#   $1: the memory-meadow binary
set -euo pipefail
binary=$(realpath "${1:?memory-meadow binary}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$binary" --headless --seed 3 --tap Btn_Play@2 --tap Btn_Hard@4 --tap Btn_Go@5 --tap 3@7 --run 10 \
  --dump-state s.json@9.5 --data-dir data >game.log 2>&1 || { tail -20 game.log; exit 1; }

python3 - <<'PY'
import json, sys
state = json.load(open("s.json"))
config = state["config"]
problems = []
if state["scene"] != "GameScene_Hard": problems.append(f"scene {state['scene']}, not GameScene_Hard")
if config["SpriteListName"] != "3": problems.append(f"category {config['SpriteListName']!r}, not '3'")
if not config["Hard"] or config["Easy"] or config["Normal"]: problems.append("Hard is not the one difficulty chosen")
keys = dict(line.split("=") for line in open("data/progress.txt").read().split("\n") if "=" in line)
for key in ("RemainCoins", "EasyLevelNum", "NormalLevelNum", "HardLevelNum"):
    if key not in keys: problems.append(f"{key} was not saved")
print("\n".join(problems) if problems else "menus lead to the Hard bird board; progress saved")
sys.exit(1 if problems else 0)
PY
