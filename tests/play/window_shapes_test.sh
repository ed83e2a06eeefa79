#!/usr/bin/env bash
# Every scene in windows of every shape: a 9:16 phone, the 7-inch tablet
# held both ways, a 16:9 and a 21:9 monitor, and a square. The headless game
# plays to each moment a family meets (the start-up screen, both menus, the
# three boards with their faces shown and in play, the win card, a board
# and its win card for two children taking turns, both
# panels, the grown-ups' check and corner, the bonus scene, the sticker book
# with stickers in it), and each moment's state
# dump and picture must show:
#
#   - every button and card wholly inside the window, at least 3 % of its
#     short side from every edge;
#   - no two things a finger can press overlapping (a pill over its own
#     highlight is one button);
#   - the cards no smaller than on a 9:16 phone of the same area, the shape
#     the portrait layouts are drawn for (a 1600 x 900 monitor against a
#     900 x 1600 phone);
#   - the background covering every pixel: none of the clear colour the
#     renderer fills the window with before the scene is drawn.
#
#   window_shapes_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: window_shapes_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The phone first: it is the measure of the others' cards.
readonly sizes=(540x960 800x1280 1280x800 1600x900 2560x1080 900x900)
# What the game's screenshots are cleared with before the scene is drawn
# (SdlShotTarget::kBareColor), a colour none of its pictures has.
readonly clear_colour="#FF00FF"
# A store page of the game's own, so the rate-us star is there to press.
readonly store=https://store.invalid/memory-meadow

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v convert >/dev/null || fail "ImageMagick's convert is missing (bash tools/setup.sh installs it)"

# play SIZE NAME ARGS... -- MOMENT@SECONDS...: one headless run in folder
# SIZE; each moment becomes a shot and a dump of that frame.
play() {
  local size=$1 name=$2
  shift 2
  local args=() word
  while [[ $1 != -- ]]; do
    args+=("$1")
    shift
  done
  shift
  for word in "$@"; do
    args+=(--shot "${word%@*}.png@${word#*@}" --dump-state "${word%@*}.json@${word#*@}")
  done
  if ! (cd "$size" && "$binary" --headless --window "$size" "${args[@]}") >"$size/$name.log" 2>&1; then
    tail -20 "$size/$name.log" >&2
    fail "the $name run at $size failed"
  fi
}

for size in "${sizes[@]}"; do
  mkdir -p "$size/rich"
  # Coins to spare: the first won board buys a bonus visit.
  printf 'RemainCoins=500\nEasyLevelNum=1\nNormalLevelNum=1\nHardLevelNum=1\n' >"$size/rich/progress.txt"
  # A full set of stickers won, for the sticker book.
  mkdir -p "$size/collector"
  printf 'StickerIndex=16\nStickerPlaces=65535\n' >"$size/collector/progress.txt"
  # Two children taking turns.
  mkdir -p "$size/two"
  printf '# Memory Meadow progress\nPlayerCount=2\n' >"$size/two/progress.txt"
  play "$size" menus --seed 1 --run 9 --tap Btn_Play@2 --tap Btn_Go@5 -- startup@1.9 difficulty@4.5 categories@8.5
  play "$size" settings --seed 1 --run 6 --tap Btn_Play@2 --tap Btn_Settings@4 -- settings@5.5
  play "$size" rate --seed 1 --store-url "$store" --run 8 --tap Btn_Play@2 --tap Btn_Rate@4 --tap Btn_Review@5.5 \
    -- rate-us@5.2 grown-ups@7
  # The grown-ups' corner: one run reads the sum its check asks, a second
  # run on the same seed asks the same sum and a grown-up types its answer.
  play "$size" sum --seed 1 --store-url "$store" --run 5 --tap Btn_Play@2 --tap Btn_GrownUps@4 -- sum@4.5
  answer=$(python3 -c 'import json, re, sys
texts = json.load(open(sys.argv[1]))["texts"]
question = next(t["text"] for t in texts if t["name"] == "Gate_Question")
first, second = map(int, re.findall(r"\d+", question))
print(first + second)' "$size/sum.json")
  keys=()
  for ((i = 0; i < ${#answer}; i++)); do
    keys+=(--tap "Gate_Key${answer:i:1}@$((5 + i))")
  done
  play "$size" corner --seed 1 --store-url "$store" --run 10 --tap Btn_Play@2 --tap Btn_GrownUps@4 "${keys[@]}" \
    -- corner@9.5
  play "$size" tiny --seed 1 --start GameScene_Tiny --difficulty Tiny --category 2 --autoplay perfect --run 9 \
    -- tiny-preview@2 tiny-play@4.5 tiny-win@8
  play "$size" easy --seed 1 --start GameScene_Easy --difficulty Easy --category 2 --autoplay perfect --run 11 \
    -- easy-preview@2 easy-play@6 win@10
  play "$size" two --seed 1 --data-dir two --start GameScene_Easy --difficulty Easy --category 2 \
    --autoplay perfect --run 11 -- two-preview@2 two-play@6 two-win@10
  play "$size" normal --seed 1 --start GameScene_Normal --difficulty Normal --category 5 --autoplay perfect \
    --run 13 -- normal-preview@2 normal-play@12.5
  play "$size" hard --seed 1 --start GameScene_Hard --difficulty Hard --category 3 --autoplay perfect --run 15 \
    -- hard-preview@2 hard-play@14
  play "$size" bonus --seed 1 --data-dir rich --start GameScene_Easy --difficulty Easy --category 2 \
    --autoplay perfect --run 18 -- bonus-egg@14.5 bonus-sticker@17.5
  play "$size" book --seed 1 --data-dir collector --run 10 --tap Btn_Play@2 --tap Btn_Go@5 --tap Btn_Stickers@8 \
    -- sticker-book@9.8
done

# The clear colour, pixel by pixel: a shape the background does not cover
# shows it in bands or at the sides.
for size in "${sizes[@]}"; do
  for shot in "$size"/*.png; do
    bare=$(convert "$shot" -alpha off -fill black +opaque "$clear_colour" -fill white -opaque "$clear_colour" \
      -format "%[fx:round(mean*w*h)]" info:)
    [[ $bare -eq 0 ]] || fail "$shot: $bare pixels of the bare clear colour; the background does not cover the window"
  done
done

python3 - "${sizes[@]}" <<'PY' || fail "a scene does not fit its window (see above)"
import json
import math
import re
import sys

sizes = sys.argv[1:]
# Each moment, the scene it shows and a button that proves the moment came.
moments = {
    "startup": ("Startup", "Btn_Play"),
    "difficulty": ("CategoryScene", "Pic_TwoPlayers"),
    "categories": ("Objects_Menu", "5"),
    "settings": ("CategoryScene", "Btn_CloseSettings"),
    "rate-us": ("CategoryScene", "Btn_Review"),
    "grown-ups": ("CategoryScene", "Btn_CloseGate"),
    "corner": ("CategoryScene", "Btn_CloseCorner"),
    "tiny-preview": ("GameScene_Tiny", "Btn_Start"),
    "tiny-play": ("GameScene_Tiny", "Btn_Home"),
    "tiny-win": ("GameScene_Tiny", "Btn_Next"),
    "easy-preview": ("GameScene_Easy", "Btn_Start"),
    "easy-play": ("GameScene_Easy", "Btn_Home"),
    "win": ("GameScene_Easy", "Btn_Next"),
    "two-preview": ("GameScene_Easy", "Btn_Start"),
    "two-play": ("GameScene_Easy", "Btn_Home"),
    "two-win": ("GameScene_Easy", "Btn_Next"),
    "normal-preview": ("GameScene_Normal", "Btn_Start"),
    "normal-play": ("GameScene_Normal", "Btn_Home"),
    "hard-preview": ("GameScene_Hard", "Btn_Start"),
    "hard-play": ("GameScene_Hard", "Btn_Home"),
    "bonus-egg": ("BonusScene", "Egg"),
    "bonus-sticker": ("BonusScene", "Btn_Back"),
    "sticker-book": ("StickerBook", "Slot16"),
}
card = re.compile(r"^Card\d+(_Match)?$")
problems = []


def box(button):
    w, h = button["width"], button["height"]
    return button["x"] - w / 2, button["y"] - h / 2, button["x"] + w / 2, button["y"] + h / 2


def card_height(dump):
    # A card turning is squeezed across, never down.
    return max((b["height"] for b in dump["buttons"] if card.match(b["name"])), default=0)


dumps = {}
for size in sizes:
    for moment, (scene, proof) in moments.items():
        dump = json.load(open(f"{size}/{moment}.json"))
        dumps[size, moment] = dump
        where = f"{size} {moment}"
        if dump["scene"] != scene or not any(b["name"] == proof for b in dump["buttons"]):
            problems.append(f"{where}: shows {dump['scene']} without {proof}, not the moment meant")

# Two children's boards show both badges' counts in place of the level, and
# their win card both children's pairs.
shown_texts = {"two-play": {"PlayerPairs1", "PlayerPairs2"}, "two-win": {"WinPlayerPairs1", "WinPlayerPairs2"}}
for (size, moment), dump in dumps.items():
    names = {t["name"] for t in dump["texts"]}
    if moment in shown_texts and not shown_texts[moment] <= names:
        problems.append(f"{size} {moment}: shows {sorted(names)}, not both children's pairs")
    if moment == "two-play" and "LevelNum" in names:
        problems.append(f"{size} {moment}: the level badge shows beside the children's badges")

for (size, moment), dump in dumps.items():
    where = f"{size} {moment}"
    width, height = (int(n) for n in size.split("x"))
    margin = 0.03 * min(width, height)
    buttons = dump["buttons"]
    for b in buttons:
        left, top, right, bottom = box(b)
        if left < margin - 0.5 or top < margin - 0.5 or right > width - margin + 0.5 or bottom > height - margin + 0.5:
            problems.append(f"{where}: {b['name']} spans x {left:.0f}..{right:.0f}, y {top:.0f}..{bottom:.0f}, "
                            f"closer than {margin:.0f} px to an edge of the {size} window")
    for i, a in enumerate(buttons):
        for b in buttons[:i]:
            if a["parent"] == b["name"] or b["parent"] == a["name"]:
                continue
            al, at, ar, ab = box(a)
            bl, bt, br, bb = box(b)
            if min(ar, br) - max(al, bl) > 0.5 and min(ab, bb) - max(at, bt) > 0.5:
                problems.append(f"{where}: {a['name']} and {b['name']} overlap")
    phone = card_height(dumps["540x960", moment])
    if phone > 0:
        # A 9:16 phone of the same area is the 540 x 960 one scaled evenly.
        least = phone * math.sqrt(width * height / (540 * 960))
        cards = card_height(dump)
        if cards < least - 0.5:
            problems.append(f"{where}: cards {cards:.0f} px tall, smaller than the {least:.0f} px "
                            f"of a 9:16 phone of the same area")

# The first board's four cards are larger than Easy's six in every shape.
for size in sizes:
    tiny, easy = card_height(dumps[size, "tiny-play"]), card_height(dumps[size, "easy-play"])
    if tiny < 1.05 * easy:
        problems.append(f"{size}: Tiny's cards are {tiny:.0f} px tall, not larger than Easy's {easy:.0f} px")

for line in problems:
    print(line, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

echo "PASS: every scene fits windows of ${sizes[*]}"
