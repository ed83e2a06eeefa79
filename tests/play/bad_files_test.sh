#!/usr/bin/env bash
# Damaged scene and media files never crash or hang the real game. Every
# case runs on a copy of the scenes (or media) folder with one file spoiled:
#
#  - a scene file spoiled in one of seven ways, once for the category scene
#    (reached through the play button's fade: the run ends on the error
#    screen, whose button leads back to a working start-up scene) and once
#    for the start-up scene (the headless run exits 1 and says so). Either
#    way the log names the file and the object, once, and the saved progress
#    is left as it was;
#  - a picture cut to half its size, drawn for a headless screenshot, and a
#    clip cut to half, played by the windowed game on a virtual screen and
#    sound card until it is told to stop. The log must name the damaged file;
#  - media that would cost the game its memory or its time: a one-color
#    picture 27000 pixels square as the start-up background, a pipe (FIFO) in
#    place of a picture, a clip, the music and the font, and an hour of
#    silence in place of a card's click. The headless screenshot run and the
#    windowed game both finish in time, name each such file and carry on
#    without it; no frame of the windowed game freezes on the long clip.
#
#   bad_files_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: bad_files_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")
scenes=$(dirname "$binary")/scenes
media=$(dirname "$binary")/media
if [[ ! -d $scenes || ! -f $media/media.json ]]; then
  echo "FAIL: no scenes/ and media/ beside $binary" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

readonly SECONDS_ALLOWED=60
readonly COINS=37
failures=0

# An hour of silence takes sox some seconds, so it is made while the first
# cases run; at 8000 samples a second it takes half as long as at 22050.
sox -n -r 8000 -c 1 long.ogg trim 0 3600 &
long_ogg_maker=$!

# Notes a failed case with the end of its log, and goes on with the next.
fail_case() {
  local case=$1 why=$2 log=${3:-}
  echo "FAIL: $case: $why" >&2
  if [[ -n $log && -s $log ]]; then
    grep -v '^\[debug\]' "$log" | tail -n 12 | sed 's/^/    /' >&2
  fi
  failures=$((failures + 1))
}

# Runs the game with a time limit; prints its exit status. A hang shows as
# 124, a crash as 128 and more.
run_game() {
  local log=$1
  shift
  local status=0
  timeout --kill-after=5 "$SECONDS_ALLOWED" "$binary" "$@" >"$log" 2>&1 || status=$?
  echo "$status"
}

lines_with() { grep -cF -- "$1" "$2" || true; }

# Progress as a family would have it: a first run writes the file, then the
# coins are set to a number no fresh start has.
mkdir seed
[[ $(run_game seed.log --headless --data-dir seed --run 0.5) -eq 0 ]] || fail_case seed "the seeding run failed" seed.log
grep -q '^RemainCoins=' seed/progress.txt || { fail_case seed "no RemainCoins line in progress.txt"; exit 1; }
sed -i "s/^RemainCoins=.*/RemainCoins=$COINS/" seed/progress.txt

# Spoils scene file $1 in the way $2 and prints the name of the object the
# loader must blame ("" when the file is no JSON at all). Objects are taken
# in tree order, so each kind of damage lands on a real object of the scene.
spoil() {
  python3 - "$1" "$2" <<'PY'
import json, sys

path, kind = sys.argv[1], sys.argv[2]
if kind == "not_json":
    open(path, "w").write('{"objects": [ {"name": "Half" ')
    print("")
    sys.exit()

scene = json.load(open(path))

def in_tree_order(objects):
    for o in objects:
        yield o
        yield from in_tree_order(o.get("children", []))

objects = list(in_tree_order(scene["objects"]))
names = {o["name"] for o in objects}
with_controllers = [o for o in objects if o.get("controllers")]
if kind == "unknown_controller":
    target = with_controllers[0]
    target["controllers"][0]["type"] = "NoSuchController"
elif kind == "unknown_field":
    target = with_controllers[0]
    target["controllers"][0].setdefault("fields", {})["NoSuchField"] = 1
elif kind == "missing_object":
    target = next(o for o in with_controllers
                  if any(isinstance(v, str) and v in names for v in o["controllers"][0].get("fields", {}).values()))
    fields = target["controllers"][0]["fields"]
    field = next(k for k, v in fields.items() if isinstance(v, str) and v in names)
    fields[field] = "NoSuchObject"
elif kind == "missing_picture":
    target = next(o for o in objects if o.get("image", {}).get("picture"))
    target["image"]["picture"] = "ui/no_such_picture"
elif kind == "missing_clip":
    target = next((o for o in objects if "audio" in o), objects[0])
    target.setdefault("audio", {})["clip"] = "ui/no_such_clip"
elif kind == "too_deep":
    target = objects[0]
    chain = target
    for level in range(1, 41):
        child = {"name": f"Deep{level}"}
        chain["children"] = chain.get("children", []) + [child]
        chain = child
    target = None  # the loader names the object past its limit
else:
    sys.exit(f"unknown damage {kind}")
json.dump(scene, open(path, "w"), indent=1)
print("Deep" if target is None else target["name"])
PY
}

# What a state dump says, as "scene|load error|coins|buttons|music objects".
dump_summary() {
  python3 - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
buttons = ",".join(b["name"] for b in d["buttons"])
music = ",".join(sorted(a["name"] for a in d["audio_objects"]))
print(f'{d["scene"]}|{d.get("load_error", "")}|{d["config"]["CoinsCount"]}|{buttons}|{music}')
PY
}

# The log and the error screen name the file and the object.
names_file_and_object() {
  local case=$1 text=$2 file=$3 object=$4 where=$5
  [[ $text == *"$file"* ]] || { fail_case "$case" "$where does not name $file"; return 1; }
  if [[ -n $object && $text != *"object \"$object"* ]]; then
    fail_case "$case" "$where does not name the object \"$object\""
    return 1
  fi
}

later_scene_case() {
  local kind=$1 case="CategoryScene.json $1" dir=later-$1
  mkdir "$dir"
  cp -r "$scenes" "$dir/scenes"
  cp -r seed "$dir/data"
  local object
  object=$(spoil "$dir/scenes/CategoryScene.json" "$kind")
  # Play, the error screen, back to the start, and the play button again.
  local status
  status=$(run_game "$dir/game.log" --headless --scenes "$dir/scenes" --data-dir "$dir/data" --run 6 \
    --tap Btn_Play@0.6 --dump-state "$dir/error.json@2.5" --tap Btn_Back@3 --dump-state "$dir/back.json@4.5")
  [[ $status -eq 0 ]] || { fail_case "$case" "the game exited with $status" "$dir/game.log"; return; }
  [[ $(lines_with 'could not be loaded' "$dir/game.log") -eq 1 ]] ||
    { fail_case "$case" "the failure is not logged exactly once" "$dir/game.log"; return; }
  names_file_and_object "$case" "$(grep -F 'could not be loaded' "$dir/game.log")" CategoryScene.json "$object" "the log" ||
    return

  [[ -s $dir/error.json && -s $dir/back.json ]] || { fail_case "$case" "a state dump is missing" "$dir/game.log"; return; }
  local scene error coins buttons music
  IFS='|' read -r scene error coins buttons music < <(dump_summary "$dir/error.json")
  [[ $scene == "(error screen)" ]] || { fail_case "$case" "the run is on \"$scene\", not the error screen" "$dir/game.log"; return; }
  names_file_and_object "$case" "$error" CategoryScene.json "$object" "the error screen" || return
  [[ $buttons == Btn_Back ]] || { fail_case "$case" "the error screen shows the buttons \"$buttons\""; return; }
  [[ $coins -eq $COINS ]] || { fail_case "$case" "the coins read $coins on the error screen, not $COINS"; return; }

  IFS='|' read -r scene error coins buttons music < <(dump_summary "$dir/back.json")
  [[ $scene == Startup && $buttons == Btn_Play ]] ||
    { fail_case "$case" "the back button led to \"$scene\" showing \"$buttons\"" "$dir/game.log"; return; }
  [[ $music == AudioSource,BgMusic,ObjectAudio ]] ||
    { fail_case "$case" "the sound objects after going back are \"$music\""; return; }
  [[ $coins -eq $COINS ]] || { fail_case "$case" "the coins read $coins after going back, not $COINS"; return; }
  cmp -s seed/progress.txt "$dir/data/progress.txt" || { fail_case "$case" "the saved progress changed"; return; }
  echo "ok: $case: error screen, back to the start"
}

startup_scene_case() {
  local kind=$1 case="Startup.json $1" dir=startup-$1
  mkdir "$dir"
  cp -r "$scenes" "$dir/scenes"
  cp -r seed "$dir/data"
  local object status
  object=$(spoil "$dir/scenes/Startup.json" "$kind")
  status=$(run_game "$dir/game.log" --headless --scenes "$dir/scenes" --data-dir "$dir/data" --run 2)
  [[ $status -eq 1 ]] || { fail_case "$case" "the game exited with $status, not 1" "$dir/game.log"; return; }
  grep -qF 'the first scene "Startup" did not load' "$dir/game.log" ||
    { fail_case "$case" "the log does not say the first scene did not load" "$dir/game.log"; return; }
  [[ $(lines_with 'could not be loaded' "$dir/game.log") -eq 1 ]] ||
    { fail_case "$case" "the failure is not logged exactly once" "$dir/game.log"; return; }
  names_file_and_object "$case" "$(grep -F 'could not be loaded' "$dir/game.log")" Startup.json "$object" "the log" ||
    return
  cmp -s seed/progress.txt "$dir/data/progress.txt" || { fail_case "$case" "the saved progress changed"; return; }
  echo "ok: $case: exit 1 with the reason"
}

# A start-up scene that lost its InitialisingScript never reads the saved
# progress, so it must never save either: the defaults would go over a
# child's coins and levels.
startup_without_loader_case() {
  local case="Startup.json without its InitialisingScript" dir=startup-no-loader
  mkdir "$dir"
  cp -r "$scenes" "$dir/scenes"
  cp -r seed "$dir/data"
  python3 - "$dir/scenes/Startup.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def strip(objects):
    removed = 0
    for o in objects:
        kept = [c for c in o.get("controllers", []) if c.get("type") != "InitialisingScript"]
        removed += len(o.get("controllers", [])) - len(kept)
        if "controllers" in o:
            o["controllers"] = kept
        removed += strip(o.get("children", []))
    return removed
if strip(scene["objects"]) != 1:
    sys.exit("the start-up scene has no single InitialisingScript to remove")
json.dump(scene, open(path, "w"), indent=1)
PY
  local status
  status=$(run_game "$dir/game.log" --headless --scenes "$dir/scenes" --data-dir "$dir/data" --run 20 \
    --start GameScene_Easy --category 2 --autoplay perfect --seed 3)
  [[ $status -eq 0 ]] || { fail_case "$case" "the game exited with $status" "$dir/game.log"; return; }
  cmp -s seed/progress.txt "$dir/data/progress.txt" || { fail_case "$case" "the saved progress changed"; return; }
  [[ $(lines_with 'progress not saved' "$dir/game.log") -eq 1 ]] ||
    { fail_case "$case" "the refused save is not logged exactly once" "$dir/game.log"; return; }
  echo "ok: $case: progress left as it was, and said once"
}

# The file of picture or clip $1, inside the media folder.
media_file_of() {
  python3 -c 'import json, sys; d = json.load(open(sys.argv[1]))
print((d["pictures"].get(sys.argv[2]) or d["clips"][sys.argv[2]])["file"])' "$media/media.json" "$1"
}

# Copies the media folder as links, with the file of picture or clip $2
# replaced by a real copy cut to half; prints that file's path.
media_with_half() {
  local dir=$1 id=$2 file
  cp -rs "$media" "$dir/media"
  file=$(media_file_of "$id")
  rm "$dir/media/$file"
  head -c $(($(stat -c %s "$media/$file") / 2)) "$media/$file" >"$dir/media/$file"
  echo "$file"
}

half_picture_case() {
  local case="half a PNG" dir=half-png file status
  mkdir "$dir"
  file=$(media_with_half "$dir" ui/btn_play)  # the start-up screen's play button
  status=$(run_game "$dir/game.log" --headless --media "$dir/media" --run 3 --shot "$dir/shot.png@2")
  [[ $status -eq 0 ]] || { fail_case "$case" "the game exited with $status" "$dir/game.log"; return; }
  [[ -s $dir/shot.png ]] || { fail_case "$case" "no screenshot" "$dir/game.log"; return; }
  grep -F 'warning' "$dir/game.log" | grep -qF "$file" ||
    { fail_case "$case" "the log does not name the damaged picture $file" "$dir/game.log"; return; }
  echo "ok: $case: drawn without it, and named"
}

# Plays the windowed game on the virtual screen and sound card with the
# arguments after $2 for $2 seconds once the start-up scene has loaded, then
# tells it to stop; prints its exit status, or "hung" when it would not stop.
play_windowed() {
  local log=$1 seconds=$2 pid status=0 waited=0
  shift 2
  # In a sanitizer build the system's GL driver leaks at exit where no
  # suppression can name it; memory errors still stop the game.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$binary" "$@" >"$log" 2>&1 &
  pid=$!
  while ! grep -qF 'scene "Startup" loaded' "$log" && kill -0 "$pid" 2>/dev/null && ((waited < 300)); do
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep "$seconds"
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    waited=0
    while kill -0 "$pid" 2>/dev/null && ((waited < 100)); do
      sleep 0.1
      waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid"
      wait "$pid" || true
      echo hung
      return
    fi
  fi
  wait "$pid" || status=$?
  echo "$status"
}

# The windowed game loaded its start-up scene and exited 0 when told to stop.
windowed_ran() {
  local case=$1 status=$2 log=$3
  [[ $status != hung ]] || { fail_case "$case" "the windowed game did not stop on SIGTERM" "$log"; return 1; }
  [[ $status -eq 0 ]] || { fail_case "$case" "the windowed game exited with $status, not 0" "$log"; return 1; }
  grep -qF 'scene "Startup" loaded' "$log" || { fail_case "$case" "the start-up scene never loaded" "$log"; return 1; }
}

# Each file after the log is named in one of the log's warnings or errors.
log_names() {
  local case=$1 log=$2 file
  shift 2
  for file in "$@"; do
    grep -E '^\[(warning|error)\]' "$log" | grep -qF "$file" ||
      { fail_case "$case" "the log does not name $file" "$log"; return 1; }
  done
}

half_clip_case() {
  local case="half an OGG" dir=half-ogg file status
  mkdir "$dir"
  file=$(media_with_half "$dir" music/meadow_theme)  # the music starts with the start-up scene
  status=$(play_windowed "$dir/game.log" 3 --media "$dir/media" --data-dir "$dir/data")  # the music plays for a while
  windowed_ran "$case" "$status" "$dir/game.log" || return
  log_names "$case" "$dir/game.log" "$file" || return
  echo "ok: $case: played on without it, and named"
}

# Copies the media folder as links (once), then has command $3... make the
# file of picture or clip $2 in place of its link (the path is passed last);
# prints that file's path.
media_with() {
  local dir=$1 id=$2 file
  shift 2
  [[ -d $dir/media ]] || cp -rs "$media" "$dir/media"
  file=$(media_file_of "$id")
  rm "$dir/media/$file"
  "$@" "$dir/media/$file"
  echo "$file"
}

# A one-color PNG 27000 pixels square: 2.2 gigabytes of picture in two
# megabytes of file, made in a moment. Every image byte is zero, and after a
# full flush zlib writes the same bytes for each band of rows, so one band
# compressed stands for all 27.
write_huge_png() {
  python3 - "$1" <<'PY'
import struct, sys, zlib

side, band_rows = 27000, 1000
row = 1 + 3 * side  # the filter byte, then red, green and blue
band = bytes(row * band_rows)
z = zlib.compressobj(9)
first = z.compress(band) + z.flush(zlib.Z_FULL_FLUSH)
again = z.compress(band) + z.flush(zlib.Z_FULL_FLUSH)
assert first[2:] == again
adler = (row * side % 65521) << 16 | 1  # the Adler-32 of zeros alone
# The bands, an empty last block, and the check of all they hold.
data = first + again * (side // band_rows - 1) + b"\x03\x00" + struct.pack(">I", adler)

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)))
    out.write(chunk(b"IDAT", data))
    out.write(chunk(b"IEND", b""))
PY
}

huge_picture_case() {
  local case="a picture 27000 pixels square" dir=huge-png file status
  mkdir "$dir"
  file=$(media_with "$dir" ui/bg_startup write_huge_png)  # the start-up screen's background
  status=$(run_game "$dir/game.log" --headless --media "$dir/media" --run 3 --shot "$dir/shot.png@2")
  [[ $status -eq 0 ]] || { fail_case "$case" "the headless game exited with $status" "$dir/game.log"; return; }
  [[ -s $dir/shot.png ]] || { fail_case "$case" "no screenshot" "$dir/game.log"; return; }
  log_names "$case" "$dir/game.log" "$file" || return
  status=$(play_windowed "$dir/window.log" 2 --media "$dir/media" --data-dir "$dir/data")
  windowed_ran "$case" "$status" "$dir/window.log" || return
  log_names "$case" "$dir/window.log" "$file" || return
  echo "ok: $case: left out before decoding, and named"
}

# A pipe blocks whoever opens it until someone writes to it, which nobody
# does here: the game must not wait for one.
fifo_case() {
  local case="pipes in place of media files" dir=fifo status files
  mkdir "$dir"
  # The board's start button, and its labels in the font.
  files=("$(media_with "$dir" ui/btn_start mkfifo)" "$(media_with "$dir" ui/Ui_13 mkfifo)"
    "$(media_with "$dir" music/meadow_theme mkfifo)" fonts/Andika-Bold.ttf)
  rm "$dir/media/${files[3]}"
  mkfifo "$dir/media/${files[3]}"
  status=$(run_game "$dir/game.log" --headless --media "$dir/media" --run 3 --shot "$dir/shot.png@2" \
    --start GameScene_Easy --category 2)
  [[ $status -eq 0 ]] || { fail_case "$case" "the headless game exited with $status" "$dir/game.log"; return; }
  [[ -s $dir/shot.png ]] || { fail_case "$case" "no screenshot" "$dir/game.log"; return; }
  log_names "$case" "$dir/game.log" "${files[0]}" "${files[3]}" || return
  # The board's first turned card plays the click, Ui_13.
  status=$(play_windowed "$dir/window.log" 6 --media "$dir/media" --data-dir "$dir/data" \
    --start GameScene_Easy --category 2 --autoplay perfect --seed 3)
  windowed_ran "$case" "$status" "$dir/window.log" || return
  log_names "$case" "$dir/window.log" "${files[@]}" || return
  echo "ok: $case: none waited for, each named"
}

# An hour of silence in place of a card's click (0.07 s): decoded whole it
# would take a gigabyte and freeze the board for seconds.
long_clip_case() {
  local case="an hour-long clip" dir=long-ogg file status longest
  mkdir "$dir"
  wait "$long_ogg_maker" || { fail_case "$case" "sox could not make the long clip"; return; }
  file=$(media_with "$dir" ui/Ui_13 cp long.ogg)
  status=$(play_windowed "$dir/game.log" 6 --media "$dir/media" --data-dir "$dir/data" \
    --frame-stats "$dir/frames.txt" --start GameScene_Easy --category 2 --autoplay perfect --seed 3)
  windowed_ran "$case" "$status" "$dir/game.log" || return
  grep -E '^\[(warning|error)\]' "$dir/game.log" | grep -F "$file" | grep -qF 'longer than' ||
    { fail_case "$case" "the log does not name $file as too long" "$dir/game.log"; return; }
  longest=$(awk '!/^#/ && $4 > most { most = $4 } END { printf "%d", most }' "$dir/frames.txt")
  ((longest < 1000)) || { fail_case "$case" "a frame took $longest ms" "$dir/game.log"; return; }
  echo "ok: $case: left unheard, the longest frame $longest ms"
}

for kind in not_json unknown_controller unknown_field missing_object missing_picture missing_clip too_deep; do
  later_scene_case "$kind"
  startup_scene_case "$kind"
done
startup_without_loader_case
half_picture_case
half_clip_case
huge_picture_case
fifo_case
long_clip_case

if ((failures > 0)); then
  echo "FAIL: $failures case(s) of damaged files went wrong" >&2
  exit 1
fi
echo "PASS: every damaged file was named, and the game neither crashed nor hung"
