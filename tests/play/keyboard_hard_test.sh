#!/usr/bin/env bash
# A child on a switch or the arrow keys turns every card of a Hard board in
# turn, row by row: Right and Enter along each row, Tab to the start of the
# next. After each Enter the card just turned keeps the focus, so Right goes
# on to its right-hand neighbour, never back, never to home; the board is
# never left. A first run looks at the dealt cards; a second plays the keys
# and is looked at a moment after every Enter, when the pressed card is the
# one halfway through its turn.
# Usage: keyboard_hard_test.sh path/to/memory-meadow
set -euo pipefail

BIN="${1:?usage: keyboard_hard_test.sh path/to/memory-meadow}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

BOARD=(--headless --start GameScene_Hard --category 3 --difficulty Hard --seed 5)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$BIN" "${BOARD[@]}" --data-dir "$WORK/look" --run 2.5 --dump-state "$WORK/preview.json@2" \
    >"$WORK/look.log" 2>&1 || { cat "$WORK/look.log" >&2; fail "the look at the dealt board did not run"; }

# The keys, and a look 0.15 s after each Enter: "--key"/"--dump-state" lines,
# then one "# CARD@SECONDS" line for each card in the order it must turn.
python3 - "$WORK/preview.json" "$WORK" >"$WORK/route.txt" <<'PY'
import json, math, sys

buttons = {b["name"]: b for b in json.load(open(sys.argv[1]))["buttons"]}
work = sys.argv[2]
cards = [n for n in buttons if n.startswith("Card")]
if len(cards) != 16:
    sys.exit("the Hard board does not show sixteen cards: %s" % sorted(buttons))
rows = {}
for n in cards:
    rows.setdefault(round(buttons[n]["y"]), []).append(n)
rows = [sorted(row, key=lambda n: buttons[n]["x"]) for _, row in sorted(rows.items())]

t = 2.5
def key(name, wait):
    global t
    print("--key\n%s@%.2f" % (name, t))
    t += wait

key("tab", 0.5)      # Play!, the first in reading order while the faces show
key("enter", 1.8)    # the cards turn face down and can be pressed
turned = 0
for row in rows:
    for column, card in enumerate(row):
        key("tab" if column == 0 else "right", 0.4)
        look = t + 0.15
        key("enter", 0.6 if turned % 2 == 0 else 2.2)  # a pair is looked at and turned back
        print("--dump-state\n%s/turn%02d.json@%.2f" % (work, turned, look))
        print("# %s@%02d" % (card, turned))
        turned += 1
print("END %d" % math.ceil(t + 1))
PY

mapfile -t ROUTE < <(grep -v -e '^#' -e '^END' "$WORK/route.txt")
END="$(sed -n 's/^END //p' "$WORK/route.txt")"

"$BIN" "${BOARD[@]}" --data-dir "$WORK/play" "${ROUTE[@]}" --run "$END" --dump-state "$WORK/end.json@$((END - 1))" \
    >"$WORK/play.log" 2>&1 || { tail -40 "$WORK/play.log" >&2; fail "the keyboard run did not run"; }

python3 - "$WORK" "$WORK/route.txt" <<'PY' || fail "the cards were not turned in turn on the board"
import json, sys

work, route = sys.argv[1], sys.argv[2]
wanted = [line[2:].strip().split("@") for line in open(route) if line.startswith("# ")]
ok = True
for card, turn in wanted:
    dump = json.load(open("%s/turn%s.json" % (work, turn)))
    if dump["scene"] != "GameScene_Hard":
        sys.exit("after Enter %s the child was taken to %s" % (turn, dump["scene"]))
    cards = [b for b in dump["buttons"] if b["name"].startswith("Card")]
    full = max(b["width"] for b in cards)
    turning = [b["name"] for b in cards if b["width"] < 0.9 * full]
    if turning != [card]:
        print("Enter %s turned %s, not %s" % (turn, turning or "nothing", card))
        ok = False
end = json.load(open("%s/end.json" % work))
if end["scene"] != "GameScene_Hard":
    sys.exit("the board was left: the game ended on %s" % end["scene"])
sys.exit(0 if ok else 1)
PY
echo "PASS: all sixteen cards of a Hard board turned in turn with Right, Tab and Enter, and the board kept"
