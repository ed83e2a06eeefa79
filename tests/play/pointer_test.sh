#!/usr/bin/env bash
# A real window and a real pointer on a virtual screen: the mouse clicks
# through the menus (play, Normal, go on, animals) to a board, presses start
# to end the preview, and turns two cards that make a pair. Where to click
# comes from a headless run of the same seed with the same presses: one seed
# deals the same board, so its state dumps show where every button and card
# sits in a window of the same size. The game then quits on SIGTERM, exits
# cleanly and keeps the coins the pair earned.
#
#   pointer_test.sh MEMORY_MEADOW_BINARY
#
# The window runs on the wall clock, so the script waits for the game's own
# log lines (each scene says when it has loaded) and gives each entrance
# time to settle before it clicks.
set -euo pipefail

binary=$(realpath "${1:?usage: pointer_test.sh MEMORY_MEADOW_BINARY}")
readonly seed=5 width=540 height=960
# The pair to turn: a card and its match carry the same picture.
readonly first_card=Card1 second_card=Card1_Match

# shellcheck source=tests/play/virtual_screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/virtual_screen.sh"
skip_unless_installed Xvfb xdotool
for tool in import convert compare python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is needed beside Xvfb" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  stop_virtual_screen
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in plan.log game.log; do
    [[ -s $log ]] || continue
    echo "--- $log (last lines) ---" >&2
    grep -v 'state dump' "$log" | tail -n 30 >&2
  done
  exit 1
}

# --- The plan: the same presses, headless, at moments the menus have settled.
# Each dump is written just before the press it is named after.
plan_taps=(--tap Btn_Play@1.5 --tap Btn_Normal@3 --tap Btn_Go@4 --tap 2@7.5 --tap Btn_Start@10.5
  --tap "$first_card@12" --tap "$second_card@13.5")
plan_dumps=(--dump-state play.json@1.4 --dump-state normal.json@2.9 --dump-state go.json@3.9
  --dump-state category.json@7.4 --dump-state start.json@10.4 --dump-state cards.json@11.9
  --dump-state end.json@16)
status=0
"$binary" --headless --seed "$seed" --window "${width}x${height}" --data-dir plan-data \
  "${plan_taps[@]}" --run 16.5 "${plan_dumps[@]}" >plan.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the headless plan exited with $status"
if grep -E 'did nothing|never came' plan.log; then fail "a press of the headless plan missed"; fi

# "NAME X Y" for each press, from the dump taken just before it, and the
# coins the pair earned; also checks the plan reached a matched pair.
places=$(python3 - "$first_card" "$second_card" <<'PY'
import json, sys
first, second = sys.argv[1], sys.argv[2]
presses = [("play.json", "Btn_Play"), ("normal.json", "Pill_Normal"), ("go.json", "Btn_Go"),
           ("category.json", "2"), ("start.json", "Btn_Start"), ("cards.json", first), ("cards.json", second)]
for dump_file, name in presses:
    dump = json.load(open(dump_file))
    button = next((b for b in dump["buttons"] if b["name"] == name and b["enabled"]), None)
    if not button:
        sys.exit(f"{name} is not pressable in {dump_file} ({dump['scene']})")
    print(name, round(button["x"]), round(button["y"]), round(button["width"]), round(button["height"]))
end = json.load(open("end.json"))
if end["scene"] != "GameScene_Normal" or end["config"]["SpriteListName"] != "2":
    sys.exit(f"the plan ended on {end['scene']} with category {end['config']['SpriteListName']!r}")
if end["config"]["CoinsCount"] <= 0:
    sys.exit("the two cards of the plan made no pair")
print("coins", end["config"]["CoinsCount"], 0, 0, 0)
PY
) || fail "the headless plan did not reach a matched pair"
declare -A at_x at_y size_w size_h
while read -r name x y w h; do
  at_x[$name]=$x at_y[$name]=$y size_w[$name]=$w size_h[$name]=$h
done <<<"$places"
planned_coins=${at_x[coins]}

# --- The real window.
click() {
  DISPLAY=":$display" xdotool mousemove --window "$window" "${at_x[$1]}" "${at_y[$1]}" click 1
}
shot() {
  DISPLAY=":$display" import -window "$window" "$1.png" || fail "could not take the screenshot $1.png"
}
# Pixels that differ between two screenshots within the named object's
# rectangle.
changed_in() {
  local name=$1 before=$2 after=$3 crop
  crop="${size_w[$name]}x${size_h[$name]}+$((at_x[$name] - size_w[$name] / 2))+$((at_y[$name] - size_h[$name] / 2))"
  convert "$before.png" -crop "$crop" +repage "$before-$name.png"
  convert "$after.png" -crop "$crop" +repage "$after-$name.png"
  compare -metric AE "$before-$name.png" "$after-$name.png" null: 2>&1 || true
}
# Clicks until the scene has loaded: a missed click is tried again, but
# only after a fade would long have ended, so a click that landed is never
# repeated on the next screen.
click_until_loaded() {
  local name=$1 scene=$2 attempt
  for attempt in 1 2 3; do
    click "$name"
    if wait_for 40 log_has "scene \"$scene\" loaded"; then return 0; fi
  done
  fail "clicks on $name at (${at_x[$name]}, ${at_y[$name]}) did not lead to $scene"
}

start_xvfb || fail "could not start Xvfb on any free display"
# Leak checks are off in a sanitizer build: the system's GL and D-Bus
# libraries leak at exit, beyond our reach (the unit tests check our code).
DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$binary" --seed "$seed" --window "${width}x${height}" --data-dir data 2>game.log &
game_pid=$!

window=$(DISPLAY=":$display" timeout 20 xdotool search --sync --name "Memory Meadow" | head -n 1) ||
  fail "the game window did not appear"
read -r real_w real_h < <(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
[[ $real_w == "$width" && $real_h == "$height" ]] ||
  fail "the window is ${real_w}x${real_h}, not the ${width}x${height} the places were measured in"

wait_for 200 log_has 'scene "Startup" loaded' || fail "the start-up scene did not load"
sleep 1.5  # the play button grows in
click_until_loaded Btn_Play CategoryScene
sleep 1.5  # the difficulty pills and go button slide in
click Pill_Normal
sleep 0.5
click_until_loaded Btn_Go Objects_Menu
sleep 2.5  # the category buttons fly in one after another
# The board of the difficulty clicked: proof that the Normal click landed.
click_until_loaded 2 GameScene_Normal

sleep 2.5  # the cards fly in and the start button appears
shot preview
click Btn_Start
sleep 1
shot covered
[[ $(changed_in "$first_card" preview covered) -gt 0 ]] || fail "start did not cover the cards"

click "$first_card"
sleep 1.5  # the card turns
shot first
[[ $(changed_in "$first_card" covered first) -gt 0 ]] || fail "a click on $first_card did not turn it"
click "$second_card"
sleep 1.5
shot second
turned=$(changed_in "$second_card" first second)
[[ $turned -gt 0 ]] || fail "a click on $second_card did not turn it"
# Coins come a second after a pair is found, and are saved as they change.
wait_for 50 log_has "progress saved: $planned_coins coins" ||
  fail "the two cards made no pair in the window, or not the $planned_coins coins of the plan"

# SDL turns SIGTERM into the same quit as closing the window.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[[ $status -eq 0 ]] || fail "the game exited with status $status on SIGTERM"
log_has "goodbye" || fail "the game did not say it saved progress on quitting"
grep -qx "RemainCoins=$planned_coins" data/progress.txt 2>/dev/null ||
  fail "the progress file does not hold the $planned_coins coins: $(cat data/progress.txt 2>/dev/null)"

echo "PASS: clicked through the menus to GameScene_Normal, turned a pair ($turned pixels of $second_card changed)," \
  "quit on SIGTERM with $planned_coins coins saved"
