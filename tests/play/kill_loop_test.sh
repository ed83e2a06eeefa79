#!/usr/bin/env bash
# A phone ends a game without warning, at any moment: this plays the real
# game with the perfect autoplay on one data folder and kills it with
# SIGKILL at random moments, again and again (during saves, scene loads and
# bonus visits alike), starting it afresh each time. After every kill the
# saved progress must read cleanly and nothing may be lost:
#   - the run started from exactly what was saved before it;
#   - the file holds the last save the run reported, or the one the kill
#     cut short of reporting;
#   - levels never go back, and the coins are explained by the pairs of the
#     levels won since and of the one under way, less 100 for each bonus
#     visit (at most one per level won);
#   - every egg paid for is either in the cupboard as a sticker or still
#     waiting to be opened, and the cupboard's places agree with the count
#     of stickers won.
# The boards of two children and of the family's photos are played too: the
# stored PlayerCount is 1 for four runs (each difficulty once), then 2 for
# four (played by the autoplay that lets each child find a pair and pass the
# turn), and the data folder holds the family's photos (some made into cards
# before the first run, one with a card already, a new one before the first
# run and after each finished run for the killed starts to make a card of,
# and a damaged one skipped with a warning at every start), so one board in
# seven deals photos. A kill never loses a photo card or leaves half of one.
# Now and then, and at the end, a run is let finish and checked against
# --dump-state; those runs take turns between photos and another set, and
# between one child and two.
#
#   kill_loop_test.sh MEMORY_MEADOW_BINARY
#
# MEADOW_KILL_SEED=N replays the same seeds, categories and delays (the
# moments the kills land still vary with the machine). MEADOW_KILLS=N kills
# N times instead of 200, for a longer run; the deadline grows with it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

binary=${1:?usage: kill_loop_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")

readonly KILLS=${MEADOW_KILLS:-200}
# Far beyond the usual run time (see the summary line); only a machine that
# starts the game many times slower than expected reaches it.
readonly DEADLINE_SECONDS=$(((110 * KILLS + 199) / 200))
readonly FINISH_EVERY=25
# Game time: far more than a killed run lives, so it is always still playing.
readonly KILLED_RUN=600
readonly FINISHED_RUN=30
# After the start-up frame has read the progress, before anything is won.
readonly LOADED_AT=0.1
# The last frame of a finished run (frames are 1/60 s): what it shows is
# what the quit saves.
readonly LAST_FRAME_AT=29.975
# Moments of a finished run at which the board is looked at as well.
readonly PLAY_DUMPS_AT="4 7.5 11 14.5 18 21.5 25"
readonly DIFFICULTIES=(Easy Normal Hard Tiny)
declare -rA PAIRS=([Easy]=3 [Normal]=6 [Hard]=8 [Tiny]=2)
# Where each difficulty's level stands in a progress string (below).
declare -rA PLACE=([Easy]=1 [Normal]=2 [Hard]=3 [Tiny]=4)
readonly HEADER="# Memory Meadow progress"
# Every stored key, in the order the file holds them (by name).
readonly KEYS=(EasyLevelNum EffectsVolume EggPaid EggsIndex HardLevelNum Language LowerCaseLetters MusicOn MusicVolume
  NormalLevelNum PlayMinutes PlayerCount PreviewSeconds RemainCoins SayEveryCard StickerIndex StickerPlaces
  TinyLevelNum VoicesOn VoicesVolume WrongPairWait)
# Progress is written as "COINS EASY NORMAL HARD TINY" below, and the cupboard
# as "STICKERS PLACES PAID" (the stickers won in the cycle of 32, the filled
# places as one bit each, and whether an egg was paid for and not opened).
readonly FRESH="0 1 1 1 1"
readonly FRESH_CUPBOARD="0 0 0"
readonly PHOTOS=6
# Made into cards before the first run, enough for a Hard board.
readonly PHOTOS_ADDED=8
# One new photo is put into the photos folder before the first run and
# after every finished run, for the killed starts that follow to make a card of.
readonly PHOTOS_MADE=$((PHOTOS_ADDED + KILLS / FINISH_EVERY + 2))
readonly DAMAGED_PHOTO_WARNING='[warning] photo "damaged.png" is skipped: '

work=$(mktemp -d)
game_pid=
cleanup() {
  if [[ -n $game_pid ]]; then kill -9 "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
shopt -s nullglob

base_seed=${MEADOW_KILL_SEED:-$((SRANDOM % 1000000))}
RANDOM=$base_seed
data=data
progress=$data/progress.txt

# The files saves write first (each save its own), into `temps`.
temps=()
find_temps() { temps=("$data"/.progress.txt.tmp*); }

# What the current run is, for the failure report.
run_what="(none yet)"
before_text="(no file)"

fail() {
  echo "FAIL: $*" >&2
  echo "--- run: $run_what (base seed $base_seed) ---" >&2
  echo "--- progress.txt before the run ---" >&2
  printf '%s\n' "$before_text" >&2
  echo "--- progress.txt after the run ---" >&2
  if [[ -f $progress ]]; then cat -A "$progress" >&2; else echo "(no file)" >&2; fi
  echo "--- the data folder ---" >&2
  ls -la "$data" >&2 2>/dev/null || true
  if [[ -s run.log ]]; then
    echo "--- the run's log (last lines) ---" >&2
    grep -v 'autoplay taps' run.log | tail -n 25 >&2
  fi
  exit 1
}

# The progress as the last check left it; a folder without a file yet
# holds the defaults.
saved=$FRESH
saved_cupboard=$FRESH_CUPBOARD
file_seen=false

# Reads progress.txt into `now` and `now_cupboard`, failing unless it is
# exactly what the game writes: the header, then every key in order, each a
# whole number within what the game can use.
now=
now_cupboard=
read_store() {
  now=$FRESH
  now_cupboard=$FRESH_CUPBOARD
  if [[ ! -f $progress ]]; then
    [[ $file_seen == false ]] || fail "progress.txt is gone"
    return
  fi
  file_seen=true
  local -a lines
  mapfile -t lines <"$progress"
  [[ ${lines[0]-} == "$HEADER" ]] || fail "progress.txt does not start with its header"
  ((${#lines[@]} == ${#KEYS[@]} + 1)) || fail "progress.txt has ${#lines[@]} lines, not the header and ${#KEYS[@]} keys"
  local i
  local -A value_of
  for i in "${!KEYS[@]}"; do
    [[ ${lines[i + 1]} =~ ^${KEYS[i]}=(-?[0-9]+)$ ]] || fail "line $((i + 2)) of progress.txt is not ${KEYS[i]}=NUMBER"
    value_of[${KEYS[i]}]=${BASH_REMATCH[1]}
  done
  # Byte for byte (a NUL byte or a missing last line end shows here).
  cmp -s "$progress" <(printf '%s\n' "$HEADER" "${lines[@]:1}") || fail "progress.txt holds stray bytes"
  now="${value_of[RemainCoins]} ${value_of[EasyLevelNum]} ${value_of[NormalLevelNum]} ${value_of[HardLevelNum]}"
  now+=" ${value_of[TinyLevelNum]}"
  now_cupboard="${value_of[StickerIndex]} ${value_of[StickerPlaces]} ${value_of[EggPaid]}"
  local stickers=${value_of[StickerIndex]} places=${value_of[StickerPlaces]} filled=0 bit
  ((stickers >= 0 && stickers <= 32)) || fail "progress.txt holds $stickers stickers won, beyond the cycle of 32"
  ((places >= 0 && places <= 65535)) || fail "progress.txt holds cupboard places $places, beyond the 16"
  ((value_of[EggsIndex] >= -1 && value_of[EggsIndex] <= 2)) || fail "progress.txt holds egg look ${value_of[EggsIndex]}"
  for key in EggPaid MusicOn VoicesOn; do
    ((value_of[$key] == 0 || value_of[$key] == 1)) || fail "progress.txt holds $key=${value_of[$key]}"
  done
  ((value_of[PlayerCount] == players)) || fail "PlayerCount went from $players to ${value_of[PlayerCount]} by itself"
  # Nobody switches the sound off here.
  ((value_of[MusicOn] == 1 && value_of[VoicesOn] == 1)) || fail "a sound switch went off by itself"
  for ((bit = 0; bit < 16; bit++)); do filled=$((filled + (places >> bit & 1))); done
  # The places of the set being filled; a full set is emptied as the next
  # visit begins, before its sticker is won.
  local wanted=$((stickers == 0 ? 0 : (stickers - 1) % 16 + 1))
  ((filled == wanted || (filled == 0 && stickers % 16 == 0))) ||
    fail "the cupboard has $filled places filled with $stickers stickers won"
}

# Whether one run of difficulty $3 can lead from progress $1 to $2 and from
# cupboard $4 to $5: only its level may move, and only forwards; the coins
# must be explained by whole levels won (each pair 5 or 10 coins), the level
# under way, and the bonus visits paid for (-100, at most one per level
# won); and those visits are exactly the stickers won and the egg left
# waiting, less an egg that was waiting already. Sets `visits` to the visits
# paid for, or `why` to what does not fit.
visits=0
why=
explains() {
  local -a from to from_cupboard to_cupboard
  read -r -a from <<<"$1"
  read -r -a to <<<"$2"
  read -r -a from_cupboard <<<"$4"
  read -r -a to_cupboard <<<"$5"
  local won_stickers=$(((to_cupboard[0] - from_cupboard[0] + 32) % 32))
  local paid=$((won_stickers + to_cupboard[2] - from_cupboard[2]))
  local difficulty=$3 i played=${PLACE[$3]}
  for i in 1 2 3 4; do
    ((i == played || from[i] == to[i])) || { why="${DIFFICULTIES[i - 1]} moved in a run of $difficulty"; return 1; }
  done
  local won=$((to[played] - from[played])) pairs=${PAIRS[$difficulty]} earned
  ((won >= 0)) || { why="$difficulty went back from level ${from[played]} to ${to[played]}"; return 1; }
  ((to[0] >= 0)) || { why="the coins are negative"; return 1; }
  ((paid >= 0 && paid <= won)) ||
    { why="$won_stickers sticker(s) won and the egg paid for went from ${from_cupboard[2]} to ${to_cupboard[2]} with $won level(s) won"; return 1; }
  visits=$paid
  earned=$((to[0] - from[0] + 100 * visits))
  ((earned % 5 == 0 && earned >= 5 * pairs * won && earned <= 10 * pairs * (won + 1))) && return 0
  why="the coins went from ${from[0]} to ${to[0]} with $won $difficulty level(s) won and $visits bonus visit(s) paid for"
  return 1
}

# Whether one save can lead from progress $1 to $2 in a run of $3: the
# frame of a save holds at most one pair's coins (5 or 10), a level won and
# a bonus visit paid for (-100).
one_save() {
  local -a from to
  read -r -a from <<<"$1"
  read -r -a to <<<"$2"
  local i played=${PLACE[$3]} change
  for i in 1 2 3 4; do ((i == played || from[i] == to[i])) || return 1; done
  ((to[played] - from[played] == 0 || to[played] - from[played] == 1)) || return 1
  change=$((to[0] - from[0]))
  case $change in 0 | 5 | 10 | -100 | -95 | -90) return 0 ;; *) return 1 ;; esac
}

# Reads the run's log: fails on any warning or error, and sets `loaded` to
# the progress the start-up scene read (if that dump was written before the
# kill) and `reported` to the last save the game reported.
loaded=
loaded_cupboard=
reported=
read_log() {
  loaded=
  loaded_cupboard=
  reported=
  local -a notes
  mapfile -t notes < <(grep -E '^\[(warning|error)\]|^\[info\] state dump "loaded.json"|^\[debug\] progress saved: ' run.log)
  # A kill in the middle of a line leaves it unfinished: not a report.
  if ((${#notes[@]} > 0)) && [[ -n $(tail -c 1 run.log) && ${notes[-1]} == "$(tail -n 1 run.log)" ]]; then
    unset 'notes[-1]'
  fi
  local note
  for note in "${notes[@]}"; do
    if [[ $note == "$DAMAGED_PHOTO_WARNING"* ]]; then
      continue
    elif [[ $note =~ ^\[(warning|error)\] ]]; then
      fail "the game's log says: $note"
    elif [[ $note =~ ^\[debug\]\ progress\ saved:\ ([0-9]+)\ coins,\ levels\ ([0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)$ ]]; then
      reported="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[5]}"
    elif [[ $note == *written ]]; then
      local -a shown
      mapfile -t shown < <(grep -oE '"(CoinsCount|EasylevelCount|NormallevelCount|HardlevelCount|TinylevelCount)": -?[0-9]+' loaded.json)
      ((${#shown[@]} == 5)) || fail "loaded.json does not show the five values"
      local -A value_of
      local entry key
      for entry in "${shown[@]}"; do
        key=${entry#\"}
        value_of[${key%%\"*}]=${entry##* }
      done
      loaded="${value_of[CoinsCount]} ${value_of[EasylevelCount]} ${value_of[NormallevelCount]} ${value_of[HardlevelCount]}"
      loaded+=" ${value_of[TinylevelCount]}"
      loaded_cupboard=$(python3 -c 'import json, sys
c = json.load(open(sys.argv[1]))["config"]
print(c["StickerIndex"], sum(1 << i for i, filled in enumerate(c["StickerStatus"]) if filled), int(c["EggPaid"]))' loaded.json)
    fi
  done
}

# After a run: the folder holds no damaged copy, nor anything but a regular
# file where saves write first; the run started from what was saved; the
# file is the last save reported, or one the kill cut short of reporting;
# and the progress moved as one run can move it.
cut_reports=0
bonus_visits=0
check_after_run() {
  local difficulty=$1
  local damaged=("$data"/progress.txt.damaged-*)
  ((${#damaged[@]} == 0)) || fail "a damaged copy appeared: ${damaged[*]}"
  find_temps
  local temp
  for temp in "${temps[@]}"; do
    [[ -f $temp && ! -L $temp ]] || fail "the temporary file $temp is not a regular file"
  done
  ((${#temps[@]} <= 1)) || fail "more than one temporary file: ${temps[*]}"
  read_log
  read_store
  if [[ -n $loaded && $loaded != "$saved" ]]; then
    fail "the run started from coins and levels $loaded, not the $saved saved before it"
  fi
  if [[ -n $loaded_cupboard && $loaded_cupboard != "$saved_cupboard" ]]; then
    fail "the run started from the cupboard $loaded_cupboard, not the $saved_cupboard saved before it"
  fi
  local last=${reported:-$saved}
  if [[ $now != "$last" ]]; then
    one_save "$last" "$now" "$difficulty" ||
      fail "progress.txt ($now) is neither the last save reported ($last) nor one save on from it"
    cut_reports=$((cut_reports + 1))
  fi
  explains "$saved" "$now" "$difficulty" "$saved_cupboard" "$now_cupboard" || fail "$why"
  check_photo_cards
  bonus_visits=$((bonus_visits + visits))
  saved=$now
  saved_cupboard=$now_cupboard
}

# The family's photo cards: none is ever lost or changed, and each new one
# is a whole PNG (ending in its IEND chunk), never half a card a kill cut off.
declare -A card_sums=()
photo_cards=0
photos_given=$PHOTOS_ADDED
check_photo_cards() {
  local -a cards=("$data"/photo-cards/*.png) sums
  ((${#cards[@]} >= photo_cards)) || fail "photo cards were lost: ${#cards[@]} of the $photo_cards there were"
  ((${#cards[@]} <= photos_given)) || fail "${#cards[@]} photo cards for $photos_given good photos"
  mapfile -t sums < <(cksum "${cards[@]}")
  local line card sum
  for line in "${sums[@]}"; do
    card=${line#* * }
    sum=${line%% *}
    if [[ -n ${card_sums[$card]-} ]]; then
      [[ ${card_sums[$card]} == "$sum" ]] || fail "the photo card $card changed"
      continue
    fi
    [[ $(tail -c 8 "$card" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]] ||
      fail "the photo card $card is not a whole PNG"
    card_sums[$card]=$sum
  done
  photo_cards=${#cards[@]}
}

# The children taking turns on the boards, as "How hard?" stores the choice,
# written into the saved progress before a run (the game's first run on the
# folder wrote every key).
players=1
store_players() {
  players=$1
  sed -i "s/^PlayerCount=.*/PlayerCount=$players/" "$progress"
}

before_snapshot() {
  if [[ -f $progress ]]; then before_text=$(cat -A "$progress"); else before_text="(no file)"; fi
  rm -f loaded.json play-*.json
}

# The command line of a run into `args`, a new category each time.
args=()
game_arguments() {
  local run=$1 seed=$2 difficulty=$3 category=$4 autoplay=perfect
  ((players == 1)) || autoplay=turns
  args=(--headless --seed "$seed" --run "$run" --data-dir "$data" --start "GameScene_$difficulty"
    --category "$category" --difficulty "$difficulty" --autoplay "$autoplay" --dump-state "loaded.json@$LOADED_AT")
}

# Microseconds of wall-clock time, into `clock_us` (no subshell: this runs
# hundreds of times).
clock_us=0
read_clock() {
  local t=$EPOCHREALTIME
  clock_us=${t//[.,]/}
}

# A run let end by itself: it quits cleanly, clears a save an earlier kill
# cut off, and what it saved is what its last frame showed.
finished=0
finish_run() {
  local seed=$1 difficulty=$2 category=$((finished % 2 == 0 ? PHOTOS : RANDOM % PHOTOS))
  store_players $((finished % 4 < 2 ? 1 : 2))
  game_arguments "$FINISHED_RUN" "$seed" "$difficulty" "$category"
  ((category != PHOTOS)) || photo_runs=$((photo_runs + 1))
  ((players == 1)) || two_player_runs=$((two_player_runs + 1))
  local had_temp=false
  find_temps
  ((${#temps[@]} == 0)) || had_temp=true
  run_what="finished run, seed $seed, $difficulty, category $category, $players player(s)"
  before_snapshot
  local status=0
  local moments=() t
  for t in $PLAY_DUMPS_AT; do moments+=(--dump-state "play-$t.json@$t"); done
  "$binary" "${args[@]}" "${moments[@]}" --dump-state "end.json@$LAST_FRAME_AT" >run.log 2>&1 || status=$?
  ((status == 0)) || fail "the finished run exited with $status"
  grep -qF 'state dump "loaded.json"' run.log || fail "the finished run wrote no loaded.json"
  check_after_run "$difficulty"
  find_temps
  ((${#temps[@]} == 0)) || fail "a temporary file is left after a clean quit: ${temps[*]}"
  if [[ $had_temp == true ]]; then
    grep -q "a save cut off when the game last ended" run.log || fail "the cut-off save was not cleared"
  fi
  python3 "$here/progress_file.py" "$progress" end.json || fail "the saved progress is not what the game showed"
  (($(grep -cF "$DAMAGED_PHOTO_WARNING" run.log) == 1)) || fail "the damaged photo was not said once, at the start"
  python3 - "$category" "$players" play-*.json end.json <<'PY' || fail "the board was not played as chosen"
import json, sys

category, players = int(sys.argv[1]), int(sys.argv[2])
problems = []
for name in sys.argv[3:]:
    dump = json.load(open(name))
    if not dump["scene"].startswith("GameScene_"):
        continue
    cards = [b for b in dump["buttons"] if b["name"].startswith("Card")]
    photos = [c for c in cards if c["picture"].startswith("photo-")]
    if category == 6 and len(photos) != len(cards):
        problems.append(f"{name}: {len(cards) - len(photos)} of {len(cards)} cards are not the family's photos")
    if category != 6 and photos:
        problems.append(f"{name}: {len(photos)} photos dealt from category {category}")
    # The children's badges come in as play begins (a card can be pressed),
    # and never for one child.
    badges = {"PlayerPairs1", "PlayerPairs2"} & {t["name"] for t in dump["texts"]}
    playing = any(c["enabled"] for c in cards)
    if players == 1 and badges:
        problems.append(f"{name}: one child, yet the board shows {sorted(badges)}")
    if players == 2 and playing and len(badges) != 2:
        problems.append(f"{name}: two children, yet the board shows the badges {sorted(badges)}")
heard = [a["clip"] for a in dump["audio_record"] if a["source"] == "ObjectAudio"]
# Two children pass the turn, with its call; one child never does.
passed = sum(a["clip"] == "TurnSwap" for a in dump["audio_record"])
if (players == 2) != (passed > 0):
    problems.append(f"the turn passed {passed} time(s) with {players} player(s)")
# A found pair of photos is cheered, never named.
if category == 6 and (not heard or set(heard) != {"clapps"}):
    problems.append(f"the photo pairs were heard as {heard}")
if category != 6 and "clapps" in heard:
    problems.append("a named pair was cheered instead")
if problems:
    sys.exit("\n".join(problems))
PY
  finished=$((finished + 1))
}

# The family's photos, small PNGs of one colour each, and one cut short.
python3 - "$PHOTOS_MADE" <<'PY'
import struct, sys, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(width, height, colour):
    rows = b"".join(b"\0" + bytes(colour) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

for i in range(1, int(sys.argv[1]) + 1):
    open(f"photo-{i}.png", "wb").write(png(40 + i, 30 + 2 * i, (25 * i % 256, (220 - 20 * i) % 256, (90 + 15 * i) % 256)))
open("damaged.png", "wb").write(png(50, 50, (200, 30, 30))[:70])
PY
added=()
for ((i = 1; i <= PHOTOS_ADDED; i++)); do added+=("photo-$i.png"); done
status=0
"$binary" --data-dir "$data" --add-photos "${added[@]}" damaged.png >run.log 2>&1 || status=$?
((status == 1)) && grep -qF 'skipped "damaged.png"' run.log && grep -qF "set has $PHOTOS_ADDED photos" run.log ||
  fail "--add-photos did not make $PHOTOS_ADDED cards and skip the damaged photo (status $status)"
mkdir "$data/photos"
cp photo-1.png damaged.png "$data/photos/"
check_photo_cards
give_photo() {
  photos_given=$((photos_given + 1))
  cp "photo-$photos_given.png" "$data/photos/"
}
give_photo

# How long a start takes on this machine and build, on a copy of the data
# folder (its photos read, the new one made into a card): the kills are
# spread over the start and the first moments of play. Its progress file,
# every key at its default, starts the real folder's.
cp -r "$data" first
read_clock
launched=$clock_us
"$binary" --headless --run 0.05 --data-dir first >run.log 2>&1 || fail "the game does not start"
read_clock
cp first/progress.txt "$progress"
start_ms=$(((clock_us - launched) / 1000 + 1))
shortest_ms=$((start_ms / 2))
longest_ms=$((start_ms + (start_ms > 200 ? start_ms / 2 : 100)))

read_clock
began=$clock_us
photo_runs=0
two_player_runs=0
kills=0
cut_saves=0
run=0
while ((kills < KILLS)); do
  read_clock
  ((clock_us - began < DEADLINE_SECONDS * 1000000)) ||
    fail "only $kills kills in $DEADLINE_SECONDS s: each start takes far longer than the $start_ms ms measured"
  difficulty=${DIFFICULTIES[run % ${#DIFFICULTIES[@]}]}
  seed=$((base_seed + run))
  run=$((run + 1))
  if ((kills > 0 && kills % FINISH_EVERY == 0 && finished < kills / FINISH_EVERY)); then
    finish_run "$seed" "$difficulty"
    give_photo
    continue
  fi

  store_players $(((run - 1) / 4 % 2 + 1))
  category=$((RANDOM % (PHOTOS + 1)))
  ((category != PHOTOS)) || photo_runs=$((photo_runs + 1))
  ((players == 1)) || two_player_runs=$((two_player_runs + 1))
  game_arguments "$KILLED_RUN" "$seed" "$difficulty" "$category"
  delay_ms=$((shortest_ms + RANDOM % (longest_ms - shortest_ms + 1)))
  delay=$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))
  run_what="seed $seed, $difficulty, category $category, $players player(s), killed after $delay s"
  before_snapshot
  "$binary" "${args[@]}" >run.log 2>&1 &
  game_pid=$!
  sleep "$delay"
  kill -9 "$game_pid" 2>/dev/null || true
  status=0
  wait "$game_pid" 2>/dev/null || status=$?
  game_pid=
  ((status == 137)) || fail "the game was not killed: it exited with $status within $delay s"
  kills=$((kills + 1))
  find_temps
  ((${#temps[@]} == 0)) || cut_saves=$((cut_saves + 1))
  check_after_run "$difficulty"
done
finish_run "$((base_seed + run))" "${DIFFICULTIES[run % ${#DIFFICULTIES[@]}]}"

read_clock
elapsed_ms=$(((clock_us - began) / 1000))
# What kills left of the cards being made: never shown, but noted.
card_temps=("$data"/photo-cards/.*.tmp-*)
read -r coins easy normal hard tiny <<<"$saved"
read -r stickers _ _ <<<"$saved_cupboard"
printf 'PASS: %d kills (%d during a save, %d before its report), %d finished runs (%d runs on photos, %d of two children; %d photo cards, %d temporary card files left by kills); levels reached Tiny %d, Easy %d, Normal %d, Hard %d; %d coins, %d bonus visits paid for, %d stickers in the cycle; %d.%d s (a start takes %d ms; kills %d..%d ms after launch; base seed %d)\n' \
  "$kills" "$cut_saves" "$cut_reports" "$finished" "$photo_runs" "$two_player_runs" "$photo_cards" "${#card_temps[@]}" "$tiny" "$easy" "$normal" "$hard" "$coins" "$bonus_visits" "$stickers" \
  $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100)) "$start_ms" "$shortest_ms" "$longest_ms" "$base_seed"
