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

# Works out the keys as the game's focus moves: reading order by rows (centres
# closer than half the smaller height share a row), then left to right; a key
# after the focused card was turned only brings the focus to the nearest card
# left (ties to the first in reading order).
python3 - "$WORK/preview.json" >"$WORK/route.txt" <<'PY'
import json, math, sys

buttons = {b["name"]: b for b in json.load(open(sys.argv[1]))["buttons"]}
cards = {n: b for n, b in buttons.items() if n.startswith("Card")}
if len(cards) != 6 or "Btn_Start" not in buttons or "Btn_Home" not in buttons:
    sys.exit("the preview does not show six cards, Btn_Start and Btn_Home: %s" % sorted(buttons))

def reading_order(names):
    placed = sorted(names, key=lambda n: buttons[n]["y"])
    rows, row = [], 0
    for i, n in enumerate(placed):
        if i:
            above = buttons[placed[i - 1]]
            here = buttons[n]
            if not here["y"] - above["y"] < 0.5 * min(here["height"], above["height"]):
                row += 1
        rows.append(row)
    return [n for _, _, n in sorted(zip(rows, [buttons[n]["x"] for n in placed], placed))]

def nearest(place, names):
    best, best_d = None, None
    for n in reading_order(names):
        d = math.hypot(buttons[n]["x"] - place[0], buttons[n]["y"] - place[1])
        if best is None or d < best_d - 0.5:
            best, best_d = n, d
    return best

keys, t = [], 2.5
def press(key, wait=0.7):
    global t
    keys.append("%s@%.2f" % (key, t))
    t += wait

# The preview: the first key shows the focus on the first button (home),
# the next moves it to start, Enter ends the preview.
shown = ["Btn_Home", "Btn_Start"]
if reading_order(shown) != shown:
    sys.exit("home is not first in reading order during the preview")
press("tab"); press("tab"); press("enter", 1.5)

face_down = set(cards)
lost_at = (buttons["Btn_Start"]["x"], buttons["Btn_Start"]["y"])
pairs = sorted({n.replace("_Match", "") for n in cards})
for pair in pairs:
    for i, target in enumerate((pair, pair + "_Match")):
        focusable = ["Btn_Home"] + sorted(face_down)
        focus = nearest(lost_at, focusable)
        press("tab" if i == 0 else "shift+tab")  # only finds the focus again
        order = reading_order(focusable)
        steps = (order.index(target) - order.index(focus)) % len(order)
        for _ in range(steps):
            press("tab", 0.5)
        press("enter", 1.0 if i == 0 else 2.5)
        face_down.discard(target)
        lost_at = (buttons[target]["x"], buttons[target]["y"])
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
