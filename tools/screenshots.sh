#!/usr/bin/env bash
# Renders the README's screenshots: the game plays headless on fixed seeds,
# as a child would, and every scene is photographed at a moment worth
# showing, in a portrait phone's window and then the menus, boards and
# cupboard again in a 1600 x 900 landscape one ("wide-*.png"). Frames are
# rendered large and scaled down, so text stays crisp, and kept small enough
# to live in the repository.
#
#   tools/screenshots.sh [MEMORY_MEADOW_BINARY] [OUTPUT_FOLDER]
#
# Defaults: build/memory-meadow and docs/screenshots. The build target
# `meadow-screenshots` runs it with its own build's binary. The moments are
# game times in seconds; a change to an animation's timing may call for a
# change here, so look at the pictures after running it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

binary=$(realpath "${1:-$root/build/memory-meadow}")
out=${2:-$root/docs/screenshots}

# Rendered at twice the window's size, then scaled to these widths.
portrait_size=1080x1920
portrait_width=432
landscape_size=3200x1800
landscape_width=768

if [[ ! -x $binary ]]; then
  echo "screenshots: no game at $binary; build it first (bash tools/play.sh builds it)" >&2
  exit 1
fi
if ! command -v convert >/dev/null; then
  echo "screenshots: ImageMagick's convert is missing (bash tools/setup.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/raw"

# play SIZE NAME ARGS...: one headless run in a window of SIZE; its --shot
# files land in raw/.
play() {
  local size=$1 name=$2
  shift 2
  if ! (cd "$work/raw" && "$binary" --headless --window "$size" "$@") >"$work/$name.log" 2>&1; then
    echo "screenshots: the $name run failed:" >&2
    tail -20 "$work/$name.log" >&2
    exit 1
  fi
}

# Progress with coins to spare, so every won level buys a bonus visit and
# the cupboard fills up within one run.
rich() {
  rm -rf "$work/rich"
  mkdir -p "$work/rich"
  printf 'RemainCoins=500\nEasyLevelNum=1\nNormalLevelNum=1\nHardLevelNum=1\n' >"$work/rich/progress.txt"
}

# Progress with six stickers won, for the sticker book.
collector() {
  rm -rf "$work/collector"
  mkdir -p "$work/collector"
  printf 'StickerIndex=6\nStickerPlaces=63\n' >"$work/collector/progress.txt"
}

p=$portrait_size
# The start-up scene, the fade into the difficulty screen (the play button
# is tapped at 2 s), the difficulty screen with Easy chosen, and the
# picture menu behind its go button.
play $p menus --seed 1 --run 9 \
  --shot 01-startup.png@1.9 \
  --tap Btn_Play@2 --shot 02-fade.png@2.25 \
  --shot 03-difficulty.png@4.5 \
  --tap Btn_Go@5 --shot 04-categories.png@8.5

# The settings panel, and the rate-us dialog with the grown-ups' check that
# guards the store page (a page of the game's own, so the star shows).
store=https://store.invalid/memory-meadow
play $p settings --seed 1 --run 6 --tap Btn_Play@2 --tap Btn_Settings@4 --shot 05-settings.png@5.5
play $p rate --seed 1 --store-url $store --run 8 --tap Btn_Play@2 --tap Btn_Rate@4 --shot 06-rate-us.png@5.2 \
  --tap Btn_Review@5.5 --shot 07-grown-ups.png@7

# corner SIZE NAME SHOT: the grown-ups' corner, behind the check. A first
# run reads the sum the check asks; a second on the same seed asks the same
# sum, and a grown-up types its answer.
corner() {
  local size=$1 name=$2 shot=$3 answer i
  shift 3
  local -a keys=() more=("$@")
  play "$size" "$name-sum" --seed 1 --store-url $store "${more[@]}" --run 5 --tap Btn_Play@2 --tap Btn_GrownUps@4 \
    --dump-state "$work/$name-sum.json@4.5"
  answer=$(python3 -c 'import json, re, sys
texts = json.load(open(sys.argv[1]))["texts"]
question = next(t["text"] for t in texts if t["name"] == "Gate_Question")
print(sum(map(int, re.findall(r"\d+", question))))' "$work/$name-sum.json")
  for ((i = 0; i < ${#answer}; i++)); do
    keys+=(--tap "Gate_Key${answer:i:1}@$((5 + i))")
  done
  play "$size" "$name" --seed 1 --store-url $store "${more[@]}" --run 9 --tap Btn_Play@2 --tap Btn_GrownUps@4 \
    "${keys[@]}" --tap Corner_WrongPair@8.2 --shot "$shot@8.8"
}
corner $p corner 18-corner.png

# The game in German and in Russian: "How hard?", the grown-ups' corner and
# a board of letters (Russian's are Cyrillic) with every face shown.
for language in de ru; do
  play $p "$language-menus" --seed 1 --language "$language" --run 5 --tap Btn_Play@2 \
    --shot "lang-$language-03-difficulty.png@4.5"
  corner $p "$language-corner" "lang-$language-18-corner.png" --language "$language"
  play $p "$language-letters" --seed 1 --language "$language" --start GameScene_Normal --difficulty Normal \
    --category 0 --autoplay perfect --run 3 --shot "lang-$language-11-letters.png@2"
done

# Each board: all faces shown before play, then mid-play with a lucky pair
# or a score popup; Easy goes on to the win popup.
play $p tiny --seed 1 --start GameScene_Tiny --difficulty Tiny --category 2 --autoplay perfect --run 7 \
  --shot 20-tiny-preview.png@2 --shot 21-tiny-lucky.png@5.9
play $p easy --seed 1 --start GameScene_Easy --difficulty Easy --category 2 --autoplay perfect --run 12 \
  --shot 08-easy-preview.png@2 --shot 09-easy-lucky.png@7.6 --shot 10-win.png@11.5
play $p normal --seed 1 --start GameScene_Normal --difficulty Normal --category 5 --autoplay perfect --run 13 \
  --shot 11-normal-preview.png@2 --shot 12-normal-lucky.png@11.2
play $p hard --seed 1 --start GameScene_Hard --difficulty Hard --category 3 --autoplay perfect --run 15 \
  --shot 13-hard-preview.png@2 --shot 14-hard-score.png@14

# Two children taking turns: the first turns two different cards and the
# turn passes, the second finds a pair and keeps it (the rabbit's badge is
# the large one); then the win card with both children's pairs and the
# crown for the one with more.
two() {
  rm -rf "$work/two"
  mkdir -p "$work/two"
  printf '# Memory Meadow progress\nPlayerCount=2\n' >"$work/two/progress.txt"
}
two_taps=(--tap Btn_Start@2.5 --tap Card1@4 --tap Card2@5 --tap Card1@7 --tap Card1_Match@8 --tap Card2@10
  --tap Card3@11 --tap Card2@13 --tap Card2_Match@14 --tap Card3@16 --tap Card3_Match@17)
two
play $p two --seed 1 --data-dir "$work/two" --start GameScene_Easy --difficulty Easy --category 2 --run 21 \
  "${two_taps[@]}" --shot 22-two-players.png@9.2 --shot 23-two-players-win.png@20.5

# The family's own photos: pictures drawn here stand in for a family's,
# added as a grown-up adds them, then an Easy board of them mid-play.
family() {
  rm -rf "$work/family"
  mkdir -p "$work/family/taken"
  local taken=$work/family/taken
  convert -size 480x360 -seed 4 plasma:gold-skyblue "$taken/meadow.jpg"
  convert -size 360x480 gradient:skyblue-white -fill '#FFC22E' -draw 'circle 180,160 180,230' \
    -fill '#6CC04A' -draw 'rectangle 0,380 360,480' "$taken/sunny-day.png"
  convert -size 400x400 radial-gradient:'#FFC2DA'-'#A582EA' -fill white -draw 'circle 200,200 200,260' \
    "$taken/balloon.png"
  convert -size 500x350 -seed 9 plasma:tomato-orange "$taken/autumn.jpg"
  "$binary" --data-dir "$work/family" --add-photos "$taken"/* >"$work/family.log"
}
family
play $p photos --seed 1 --data-dir "$work/family" --start GameScene_Easy --difficulty Easy --category 6 \
  --autoplay perfect --run 8 --shot 24-photos.png@7.6

# Bonus visits: the egg sliding in on the first, and on the fifth the won
# sticker at full size, then the cupboard holding all five.
rich
play $p bonus --seed 1 --data-dir "$work/rich" --start GameScene_Easy --difficulty Easy --category 2 \
  --autoplay perfect --run 111 \
  --shot 15-egg.png@13.44 --shot 16-sticker.png@108.75 --shot 17-cupboard.png@110.5

# The sticker book from the picture menu: six stickers won, and the third
# one wiggling under a tap.
collector
play $p book --seed 1 --data-dir "$work/collector" --run 11 --tap Btn_Play@2 --tap Btn_Go@5 \
  --tap Btn_Stickers@8 --shot 18-sticker-book.png@9.8 --tap Slot3@10 --shot 19-sticker-wiggle.png@10.1

# The same game in a landscape window: the menus, a panel, the four
# boards, the cupboard and the sticker book.
w=$landscape_size
play $w wide-menus --seed 1 --run 9 --shot wide-01-startup.png@1.9 --tap Btn_Play@2 \
  --shot wide-03-difficulty.png@4.5 --tap Btn_Go@5 --shot wide-04-categories.png@8.5
play $w wide-settings --seed 1 --run 6 --tap Btn_Play@2 --tap Btn_Settings@4 --shot wide-05-settings.png@5.5
play $w wide-rate --seed 1 --store-url $store --run 8 --tap Btn_Play@2 --tap Btn_Rate@4 --tap Btn_Review@5.5 \
  --shot wide-07-grown-ups.png@7
corner $w wide-corner wide-18-corner.png
play $w wide-tiny --seed 1 --start GameScene_Tiny --difficulty Tiny --category 2 --autoplay perfect --run 7 \
  --shot wide-20-tiny-lucky.png@5.9
play $w wide-easy --seed 1 --start GameScene_Easy --difficulty Easy --category 2 --autoplay perfect --run 12 \
  --shot wide-09-easy-lucky.png@7.6 --shot wide-10-win.png@11.5
play $w wide-normal --seed 1 --start GameScene_Normal --difficulty Normal --category 5 --autoplay perfect \
  --run 3 --shot wide-11-normal-preview.png@2
play $w wide-hard --seed 1 --start GameScene_Hard --difficulty Hard --category 3 --autoplay perfect --run 15 \
  --shot wide-13-hard-preview.png@2 --shot wide-14-hard-score.png@14
two
play $w wide-two --seed 1 --data-dir "$work/two" --start GameScene_Easy --difficulty Easy --category 2 --run 21 \
  "${two_taps[@]}" --shot wide-22-two-players.png@9.2
rich
play $w wide-bonus --seed 1 --data-dir "$work/rich" --start GameScene_Easy --difficulty Easy --category 2 \
  --autoplay perfect --run 111 --shot wide-16-sticker.png@108.75 --shot wide-17-cupboard.png@110.5
collector
play $w wide-book --seed 1 --data-dir "$work/collector" --run 10 --tap Btn_Play@2 --tap Btn_Go@5 \
  --tap Btn_Stickers@8 --shot wide-18-sticker-book.png@9.8

# Opaque, scaled and in 256 colours: a fraction of the rendered size, and
# the game's flat colours survive it well. No dithering: on the dimmed
# backdrops behind dialogs it draws rows of stray dots.
staged="$work/staged"
mkdir -p "$staged"
for shot in "$work"/raw/*.png; do
  width=$portrait_width
  [[ $(basename "$shot") == wide-* ]] && width=$landscape_width
  convert "$shot" -alpha off -resize "${width}x" -strip +dither -colors 256 \
    "PNG8:$staged/$(basename "$shot")"
done

# Replace the whole set, so a shot dropped from this list does not linger;
# the browser's own screenshot (web-phone.png) is made elsewhere and stays.
mkdir -p "$out"
rm -f "$out"/[0-9][0-9]-*.png "$out"/wide-*.png "$out"/lang-*.png
cp "$staged"/*.png "$out"/
count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "screenshots: $count pictures, $(du -ch "$out"/*.png | tail -1 | cut -f1) in $out"
