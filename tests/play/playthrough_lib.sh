# A whole play-through as a family meets the game, shared by the scripts of
# the four difficulties. Sourced, never run:
#
#   source playthrough_lib.sh
#   play_through MEMORY_MEADOW_BINARY DIFFICULTY SEED FIRST_CATEGORY SECOND_CATEGORY
#
# First run, in a fresh data folder: the play button, the difficulty, go on,
# the first category; the perfect autoplay plays levels until the coins buy
# a bonus visit and the bonus scene brings the child back to the board; home,
# the second category, one more level won there, home, quit. Second run, same
# folder: the coins, the four levels and the sticker cupboard are as they
# were, and Easy is chosen again.
#
# The menus are pressed at fixed moments after their entrances have settled.
# How long the boards take depends on the deal and the autoplay's pauses, so
# the two visits home are placed by looking first: a run with the same
# seed and the same earlier taps replays the same frames, so a look-ahead run
# shows when the child is back on a board, and the real run presses home then.

set -euo pipefail

# Before the autoplay's first press: its pause is at least 0.6 s, and the
# play button has grown in enough to be hit from 0.52 s.
readonly PLAY_AT=0.56
readonly DIFFICULTY_AT=2.5
readonly GO_AT=3.5
readonly FIRST_CATEGORY_AT=6.5
# The category buttons fly in for about 2 s after the menu's fade.
readonly CATEGORY_AFTER_HOME=4
# Home on a board asks first; the second press, which goes, comes this long
# after the first.
readonly HOME_AGAIN=0.5
# Generous bounds for a bonus visit and for one more level.
readonly LONGEST_TO_BONUS=240
readonly LONGEST_LEVEL=90
readonly DUMP_EVERY=0.5

_playthrough_work=
_playthrough_cleanup() {
  if [[ -n $_playthrough_work ]]; then rm -rf "$_playthrough_work"; fi
}

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$_playthrough_work"/*.log; do
    [[ -s $log ]] || continue
    echo "--- $(basename "$log") (last lines) ---" >&2
    grep -v 'state dump' "$log" | tail -n 25 >&2
  done
  exit 1
}

# --dump-state arguments into folder $1, every DUMP_EVERY seconds from $2 up
# to $3, as "t-SECONDS.json".
dumps_into() {
  local folder=$1 from=$2 to=$3 t
  mkdir -p "$folder"
  for t in $(seq "$from" "$DUMP_EVERY" "$to"); do
    printf -- '--dump-state\n%s/t-%s.json@%s\n' "$folder" "$t" "$t"
  done
}

# Runs the headless game; its log goes to $1.log. Fails on a non-zero exit.
run_game() {
  local name=$1
  shift
  local status=0
  "$_playthrough_binary" --headless "$@" >"$name.log" 2>&1 || status=$?
  [[ $status -eq 0 ]] || fail "run \"$name\" exited with $status"
}

# Reads a folder of dumps and checks or measures one thing about it; the
# Python below says what each mode does.
timeline() {
  python3 -c "$_playthrough_timeline" "$@"
}

read -r -d '' _playthrough_timeline <<'PY' || true
import json, os, pathlib, sys

GO_AT = float(os.environ["GO_AT"])
FIRST_CATEGORY_AT = float(os.environ["FIRST_CATEGORY_AT"])

def load(folder):
    dumps = [json.loads(p.read_text()) for p in pathlib.Path(folder).glob("t-*.json")]
    return sorted(dumps, key=lambda d: d["time"])

def shown(dump, name):
    return any(b["name"] == name and b["enabled"] for b in dump["buttons"])

def counter_key(difficulty):
    return difficulty + "levelCount"

def kept_values(c):
    """What the progress file must hold for a dump's shared state."""
    places = sum(1 << i for i, filled in enumerate(c["StickerStatus"]) if filled)
    return {"RemainCoins": c["CoinsCount"], "EasyLevelNum": c["EasylevelCount"],
            "NormalLevelNum": c["NormallevelCount"], "HardLevelNum": c["HardlevelCount"],
            "TinyLevelNum": c["TinylevelCount"], "StickerIndex": c["StickerIndex"], "StickerPlaces": places, "EggPaid": int(c["EggPaid"]),
            "MusicOn": int(c["MusicOn"]), "VoicesOn": int(c["VoicesOn"])}

def at(dumps, time):
    """The dump written at that moment (the first one at or after it)."""
    for d in dumps:
        if d["time"] >= time - 1e-6:
            return d
    sys.exit(f"no dump at {time} s")

def in_play(d, board):
    # On the board, home pressable, no win popup.
    return d["scene"] == board and shown(d, "Btn_Home") and not shown(d, "Btn_Next")

def after_bonus(folder, board, after):
    """The moment to press home: 2 s into the board the bonus visit led back to."""
    dumps = [d for d in load(folder) if d["time"] > after]
    visited = False
    for d in dumps:
        if d["scene"] == "BonusScene":
            visited = True
        elif visited and d["config"]["StickerIndex"] >= 1 and in_play(d, board):
            back = d["time"]
            for later in dumps:
                if later["time"] >= back + 2 and in_play(later, board):
                    return later["time"]
    sys.exit("no bonus visit led back to the board" if visited else "no bonus visit")

def after_level(folder, board, difficulty, after):
    """The moment to press home: 1 s into the board after one more level was won."""
    dumps = [d for d in load(folder) if d["time"] > after]
    start = next((d for d in dumps if d["scene"] == board), None)
    if not start:
        sys.exit(f"{board} did not open")
    won = start["config"][counter_key(difficulty)] + 1
    for d in dumps:
        if d["config"][counter_key(difficulty)] >= won and in_play(d, board):
            for later in dumps:
                if later["time"] >= d["time"] + 1 and in_play(later, board):
                    return later["time"]
    sys.exit("no level won on the second category")

def check_first(folder, difficulty, first, second, home1, home2, progress_file):
    dumps = load(folder)
    board = "GameScene_" + difficulty
    difficulties = ("Tiny", "Easy", "Normal", "Hard")
    problems = []
    def expect(ok, what):
        if not ok:
            problems.append(what)

    start = at(dumps, 0.5)
    c = start["config"]
    expect(start["scene"] == "Startup", f"the game opened on {start['scene']}, not Startup")
    expect(c["CoinsCount"] == 0 and all(c[counter_key(x)] == 1 for x in difficulties) and c["StickerIndex"] == 0,
           "a fresh data folder did not start at 0 coins, level 1 everywhere and no sticker")

    # Just before each next press: the choice made, the next screen settled.
    chosen = at(dumps, GO_AT - 0.5)
    c = chosen["config"]
    expect(chosen["scene"] == "CategoryScene", f"after play: {chosen['scene']}, not CategoryScene")
    expect(c["GameModeName"] == board, f"the difficulty chose {c['GameModeName']!r}, not {board}")
    expect([c[x] for x in difficulties] == [x == difficulty for x in difficulties],
           f"{difficulty} is not the one difficulty chosen")
    # The pill of the chosen difficulty shows its highlight, the others none.
    expect([shown(chosen, "Btn_" + x) for x in difficulties] == [x == difficulty for x in difficulties],
           f"the highlight is not on {difficulty} alone")

    menu = at(dumps, FIRST_CATEGORY_AT - 0.5)
    expect(menu["scene"] == "Objects_Menu", f"after go: {menu['scene']}, not Objects_Menu")
    expect(all(shown(menu, str(i)) for i in range(6)), "not all six category buttons are pressable")

    def segment(start_time, end_time):
        return [d for d in dumps if start_time < d["time"] <= end_time]

    def played(category, start_time, end_time, want_bonus):
        stretch = segment(start_time, end_time)
        boards = [d for d in stretch if d["scene"] == board]
        if not boards:
            problems.append(f"category {category}: {board} never opened")
            return
        expect(all(d["config"]["SpriteListName"] == category for d in boards),
               f"category {category}: a board showed another category")
        won = boards[-1]["config"][counter_key(difficulty)] - boards[0]["config"][counter_key(difficulty)]
        expect(won >= 1, f"category {category}: no level won")
        if not want_bonus:
            return
        visit = next((i for i, d in enumerate(stretch) if d["scene"] == "BonusScene"), None)
        if visit is None or visit == 0:
            problems.append(f"category {category}: no bonus visit")
            return
        before, during = stretch[visit - 1]["config"], stretch[visit]["config"]
        expect(before["CoinsCount"] >= 100, f"a bonus visit at {before['CoinsCount']} coins")
        expect(during["CoinsCount"] == before["CoinsCount"] - 100,
               f"the bonus visit cost {before['CoinsCount'] - during['CoinsCount']} coins, not 100")
        expect(during["PreviousScene"] == board, f"the bonus would return to {during['PreviousScene']!r}")
        back = next((d for d in stretch[visit:] if d["scene"] == board), None)
        expect(back is not None and back["config"]["StickerIndex"] >= 1 and any(back["config"]["StickerStatus"]),
               "the bonus visit did not end with a sticker in the cupboard, back on the board")

    played(first, FIRST_CATEGORY_AT, home1, want_bonus=True)
    home = at(dumps, home1 + 1)
    expect(home["scene"] == "Objects_Menu", f"home on the board led to {home['scene']}, not Objects_Menu")
    played(second, home1 + 1, home2, want_bonus=False)
    end = dumps[-1]
    expect(end["time"] > home2 + 1 and end["scene"] == "Objects_Menu",
           f"the run ended on {end['scene']}, not on the category menu")

    c = end["config"]
    for x in difficulties:
        if x != difficulty:
            expect(c[counter_key(x)] == 1, f"{x} advanced to level {c[counter_key(x)]} without being played")
    saved = dict(line.split("=", 1) for line in open(progress_file).read().splitlines() if "=" in line)
    for key, value in kept_values(c).items():
        expect(saved.get(key) == str(value), f"progress.txt has {key}={saved.get(key)}, the game {value}")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{difficulty}: categories {first} and {second}, {c[counter_key(difficulty)] - 1} levels won, "
          f"{c['StickerIndex']} bonus visit(s), {c['CoinsCount']} coins at the end")

def check_second(folder, progress_file):
    dumps = load(folder)
    saved = dict(line.split("=", 1) for line in open(progress_file).read().splitlines() if "=" in line)
    problems = []
    # On the start-up scene, once it has read the progress, and on the
    # difficulty screen.
    for d in (dumps[0], dumps[-1]):
        c = d["config"]
        for key, value in kept_values(c).items():
            if saved.get(key) != str(value):
                problems.append(f"on {d['scene']}: {key} is {value}, saved {saved.get(key)}")
        if c["StickerIndex"] < 1 or not any(c["StickerStatus"]):
            problems.append(f"on {d['scene']}: the sticker won before is not in the cupboard")
    menu = dumps[-1]
    c = menu["config"]
    if menu["scene"] != "CategoryScene":
        problems.append(f"play led to {menu['scene']}, not CategoryScene")
    if c["GameModeName"] != "GameScene_Easy" or not c["Easy"] or c["Normal"] or c["Hard"] or c["Tiny"]:
        problems.append(f"Easy is not chosen again ({c['GameModeName']})")
    if not shown(menu, "Btn_Easy") or any(shown(menu, "Btn_" + x) for x in ("Normal", "Hard", "Tiny")):
        problems.append("the highlight is not on Easy")
    if problems:
        sys.exit("\n".join(problems))
    print(f"second run: {saved['RemainCoins']} coins, levels {saved['TinyLevelNum']}/{saved['EasyLevelNum']}/"
          f"{saved['NormalLevelNum']}/{saved['HardLevelNum']} and {saved['StickerIndex']} sticker(s) kept, Easy chosen")

mode, args = sys.argv[1], sys.argv[2:]
if mode == "after-bonus":
    print(f"{after_bonus(args[0], args[1], float(args[2])):.3f}")
elif mode == "after-level":
    print(f"{after_level(args[0], args[1], args[2], float(args[3])):.3f}")
elif mode == "check-first":
    check_first(args[0], args[1], args[2], args[3], float(args[4]), float(args[5]), args[6])
elif mode == "check-second":
    check_second(args[0], args[1])
else:
    sys.exit(f"unknown mode {mode}")
PY

# The lines of a log that show a run went wrong: a scripted tap that missed
# or never came, a press of the play button by the autoplay (ours must be
# the one), or any warning or error.
check_log() {
  local log=$1 bad
  bad=$(grep -E '^\[(warning|error)\]|autoplay taps "Btn_Play"' "$log" || true)
  [[ -z $bad ]] || fail "the game's log of $(basename "$log") says:"$'\n'"$bad"
}

play_through() {
  _playthrough_binary=$(realpath "${1:?memory-meadow binary}")
  local difficulty=${2:?difficulty} seed=${3:?seed} first=${4:?first category} second=${5:?second category}
  local board="GameScene_$difficulty"
  _playthrough_work=$(mktemp -d)
  trap _playthrough_cleanup EXIT
  cd "$_playthrough_work"
  export GO_AT FIRST_CATEGORY_AT

  local menus=(--seed "$seed" --autoplay perfect --data-dir data
    --tap "Btn_Play@$PLAY_AT" --tap "Btn_$difficulty@$DIFFICULTY_AT" --tap "Btn_Go@$GO_AT"
    --tap "$first@$FIRST_CATEGORY_AT")
  local end dumps=()

  # Look ahead: when is the child back on the board after a bonus visit?
  end=$LONGEST_TO_BONUS
  mapfile -t dumps < <(dumps_into look1 "$DUMP_EVERY" "$((end - 1))")
  rm -rf data
  run_game look1 "${menus[@]}" --run "$end" "${dumps[@]}"
  local home1 home1_again
  home1=$(timeline after-bonus look1 "$board" "$FIRST_CATEGORY_AT") ||
    fail "$difficulty, category $first: no bonus visit in $LONGEST_TO_BONUS s of play"
  home1_again=$(python3 -c "print($home1 + $HOME_AGAIN)")

  # Look ahead: home, the second category, and when one more level is won.
  local second_at
  second_at=$(python3 -c "print($home1_again + $CATEGORY_AFTER_HOME)")
  local with_second=("${menus[@]}" --tap "Btn_Home@$home1" --tap "Btn_Home@$home1_again" --tap "$second@$second_at")
  end=$(python3 -c "print(int($second_at) + $LONGEST_LEVEL)")
  mapfile -t dumps < <(dumps_into look2 "$home1" "$((end - 1))")
  rm -rf data
  run_game look2 "${with_second[@]}" --run "$end" "${dumps[@]}"
  local home2 home2_again
  home2=$(timeline after-level look2 "$board" "$difficulty" "$second_at") ||
    fail "$difficulty, category $second: no level won in $LONGEST_LEVEL s"
  home2_again=$(python3 -c "print($home2 + $HOME_AGAIN)")

  # The play-through itself, from a fresh data folder, looked at throughout.
  end=$(python3 -c "print(int($home2_again) + 4)")
  mapfile -t dumps < <(dumps_into first "$DUMP_EVERY" "$((end - 1))")
  rm -rf data
  run_game first "${with_second[@]}" --tap "Btn_Home@$home2" --tap "Btn_Home@$home2_again" --run "$end" "${dumps[@]}"
  grep -q "no saved progress" first.log || fail "the first run did not start from a fresh data folder"
  check_log first.log
  [[ -f data/progress.txt ]] || fail "the first run saved no progress"
  # Checked from the second press of each visit home, the one that goes.
  timeline check-first first "$difficulty" "$first" "$second" "$home1_again" "$home2_again" data/progress.txt ||
    fail "the $difficulty play-through went wrong (home pressed at $home1 and $home1_again s, $home2 and $home2_again s)"
  cp data/progress.txt saved-progress.txt

  # Coming back: the same data folder, the play button, the difficulty screen.
  mapfile -t dumps < <(dumps_into second 0.5 3)
  run_game second --seed "$seed" --data-dir data --tap "Btn_Play@$PLAY_AT" --run 4 "${dumps[@]}"
  check_log second.log
  timeline check-second second saved-progress.txt || fail "the second run did not find the game as it was left"
  cmp -s saved-progress.txt data/progress.txt || fail "the second run changed the saved progress without play"
  echo "PASS: $difficulty play-through, categories $first and $second, and the game as it was left"
}
