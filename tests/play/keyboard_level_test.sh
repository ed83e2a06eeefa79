#!/usr/bin/env bash
# A child who cannot point wins a level of Easy with the keyboard alone:
# Tab moves the focus, Enter presses, no taps at all. A first run looks at
# the preview to learn which card shows which picture and where; the keys
# that turn each pair in turn are worked out from that, and a second run of
# the same seed plays them at a child's pace.
# Usage: keyboard_level_test.sh path/to/memory-meadow
set -euo pipefail

BIN="${1:?usage: keyboard_level_test.sh path/to/memory-meadow}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

BOARD=(--headless --start GameScene_Easy --category 2 --seed 1)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$BIN" "${BOARD[@]}" --data-dir "$WORK/look" --run 2.5 --dump-state "$WORK/preview.json@2" \
    >"$WORK/look.log" 2>&1 || { cat "$WORK/look.log" >&2; fail "the look at the preview did not run"; }

# Works out the keys as the game's focus moves: reading order is row by row,
# left to right, with home, the screen's tool, after the cards. A turned card
# keeps its place in that order, so the next Tab goes to the next card still
# face down after it (or home, or round to the first).
python3 - "$WORK/preview.json" >"$WORK/route.txt" <<'PY'
import json, math, sys

buttons = {b["name"]: b for b in json.load(open(sys.argv[1]))["buttons"]}
cards = {n: b for n, b in buttons.items() if n.startswith("Card")}
if len(cards) != 6 or "Btn_Start" not in buttons or "Btn_Home" not in buttons:
    sys.exit("the preview does not show six cards, Btn_Start and Btn_Home: %s" % sorted(buttons))

# The dealt cards lie on a grid: a row shares its height exactly.
order = sorted(cards, key=lambda n: (round(buttons[n]["y"]), buttons[n]["x"])) + ["Btn_Home"]

keys, t = [], 2.5
def press(key, wait=0.7):
    global t
    keys.append("%s@%.2f" % (key, t))
    t += wait

# The preview: the first Tab shows the focus on Play! (before home, which is
# read last), Enter ends the preview.
press("tab"); press("enter", 1.5)

face_down = set(cards)
place = -1  # Play!, in the top row, stands before every card
pairs = sorted({n.replace("_Match", "") for n in cards})
for pair in pairs:
    for i, target in enumerate((pair, pair + "_Match")):
        pressable = face_down | {"Btn_Home"}
        steps, at = 0, place
        while True:
            at = (at + 1) % len(order)
            if order[at] in pressable:
                steps += 1
                if order[at] == target:
                    break
        for _ in range(steps):
            press("tab", 0.5)
        press("enter", 1.0 if i == 0 else 2.5)
        face_down.discard(target)
        place = order.index(target)
        print("# %s shows %s" % (target, buttons[target]["picture"]))

for k in keys:
    print("--key")
    print(k)
print("END %d" % math.ceil(t + 8))
PY

mapfile -t ROUTE < <(grep -v -e '^#' -e '^END' "$WORK/route.txt")
END="$(sed -n 's/^END //p' "$WORK/route.txt")"
grep '^#' "$WORK/route.txt"
echo "keys: ${ROUTE[*]}"

"$BIN" "${BOARD[@]}" --data-dir "$WORK/play" "${ROUTE[@]}" --run "$END.5" --dump-state "$WORK/won.json@$END" \
    >"$WORK/play.log" 2>&1 || { tail -40 "$WORK/play.log" >&2; fail "the keyboard run did not run"; }

python3 - "$WORK/won.json" <<'PY' || { tail -40 "$WORK/play.log" >&2; fail "the level was not won with the keyboard"; }
import json, sys
config = json.load(open(sys.argv[1]))["config"]
print("after the keys: EasylevelCount %s, CoinsCount %s" % (config["EasylevelCount"], config["CoinsCount"]))
sys.exit(0 if config["EasylevelCount"] == 2 else 1)
PY
echo "PASS: a level of Easy won with the keyboard alone"
