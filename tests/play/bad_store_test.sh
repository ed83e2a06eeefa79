#!/usr/bin/env bash
# The real game started on a data folder whose progress file is damaged,
# odd or out of reach. For every case it must start, play a short autoplay
# run to its end and exit 0, say in its log what it found, start from the
# values it could read (the defaults for the rest), keep a damaged file
# byte for byte as progress.txt.damaged-1 rather than save over it, and
# save cleanly afterwards; where nothing can be saved, it says so once and
# plays on.
#
#   bad_store_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

binary=${1:?usage: bad_store_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")

readonly RUN=12
# On the board, after the start-up scene read the progress and before the
# first pair (the preview lasts until about 3 s).
readonly LOADED_AT=1
# The last frame (frames are 1/60 s): what it shows is what the quit saves.
readonly LAST_FRAME_AT=11.975
readonly HEADER="# Memory Meadow progress"
# The file every case starts from, before it is spoiled: 35 coins, levels
# 4 (Easy), 2 (Normal) and 3 (Hard).
readonly GOOD="$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=35\n"
# The store's line for a save that failed: said once, however many saves fail.
readonly SAVE_FAILED="cannot save progress"

work=$(mktemp -d)
immutable=
cleanup() {
  if [[ -n $immutable ]]; then chattr -i "$immutable" 2>/dev/null || true; fi
  # A read-only case's folder, for a user who is not root.
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $case_name: $*" >&2
  if [[ -s $case_name.log ]]; then
    echo "--- $case_name.log (without debug lines) ---" >&2
    grep -v '^\[debug\]' "$case_name.log" | tail -n 30 >&2
  fi
  exit 1
}

# Binary bytes as a crashed disk leaves them: NULs, high bytes, stray line ends.
garbage() {
  python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 37 + 11) % 256 for i in range(4096)))'
}

# How a folder the game may read but not write is made here. Not root: its
# mode. Root ignores the mode, so then the game runs as nobody if it can,
# (it must then be able to read the game's own files: a checkout in a
# private folder is out of nobody's reach), or the folder is made immutable;
# else the case is skipped, saying why.
as_user=()
read_only_way() {
  if ((EUID != 0)); then
    echo mode
  elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$binary" --headless --run 0.05 >/dev/null 2>&1; then
    echo nobody
  elif command -v chattr >/dev/null && mkdir probe && chattr +i probe 2>/dev/null; then
    chattr -i probe
    rmdir probe
    echo immutable
  else
    rmdir probe 2>/dev/null || true
    echo none
  fi
}
READ_ONLY_WAY=$(read_only_way)
readonly READ_ONLY_WAY

# Makes the case's data folder `data` (a plain file `data` for the case of
# a data folder under a file, whose data folder is then data/inner).
prepare() {
  local how=$1
  mkdir data
  case $how in
    text:*) printf '%b' "${how#text:}" >data/progress.txt ;;
    garbage) garbage >data/progress.txt ;;
    # Good values, then far more than 64 KiB of padding.
    huge)
      printf '%b' "$GOOD" >data/progress.txt
      head -c $((8 * 1024 * 1024)) /dev/zero | tr '\0' '#' >>data/progress.txt
      ;;
    folder)
      mkdir data/progress.txt
      echo "not the game's" >data/progress.txt/keep.txt
      ;;
    read-only | read-only-damaged)
      # A damaged file the game can neither move aside nor save over.
      local content=$GOOD
      [[ $how == read-only ]] || content+="RemainCoins=90\n"
      printf '%b' "$content" >data/progress.txt
      case $READ_ONLY_WAY in
        mode) chmod 555 data ;;
        nobody)
          chmod 755 "$work" . && chmod 644 data/progress.txt && chmod 555 data
          mkdir -m 777 out
          as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
          ;;
        immutable)
          chattr +i data
          immutable=$PWD/data
          ;;
      esac
      ;;
    under-file)
      rmdir data
      echo "a file, not a folder" >data
      ;;
    *) echo "unknown way to prepare a case: $how" >&2 && exit 2 ;;
  esac
  if [[ -e data/progress.txt && ! -d data/progress.txt ]]; then cp data/progress.txt original; fi
  return 0
}

# name | the data folder | a line the log must hold | coins, Easy, Normal and
# Hard levels on the board, then the stickers won, the cupboard's filled
# places (one bit each), the egg look, the egg paid for and the music and
# voices switches (when left out: none won, -1, not paid, both on) | whether
# the original is kept aside as damaged | whether saving works
readonly KEPT_DEFAULTS="0 0 -1 0 1 1"
readonly CASES=(
  "truncated|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=3|line 5: cut short (no line end); not used|0 4 2 3|aside|saves"
  "empty|text:|is damaged: the file is empty|0 1 1 1|aside|saves"
  "binary garbage|garbage|is damaged: line 1: not the header|0 1 1 1|aside|saves"
  "huge|huge|larger than 64 KiB|35 4 2 3|aside|saves"
  "duplicated key|text:${GOOD}RemainCoins=90\n|key \"RemainCoins\" appears again; keeping the first value|35 4 2 3|aside|saves"
  "coins not a number|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=lots\n|value of \"RemainCoins\" is not a whole number|0 4 2 3|aside|saves"
  "level not whole|text:$HEADER\nEasyLevelNum=4.5\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=35\n|value of \"EasyLevelNum\" is not a whole number|35 1 2 3|aside|saves"
  "beyond an int|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=99999999999\n|out of range for a 32-bit integer|0 4 2 3|aside|saves"
  "negative coins|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=-20\n|saved value RemainCoins=-20 is outside 0..1000000; using 0 instead|0 4 2 3|aside|saves"
  "coins near the top of an int|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=2147483645\n|saved value RemainCoins=2147483645 is outside 0..1000000|0 4 2 3|aside|saves"
  "level 0|text:$HEADER\nEasyLevelNum=0\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=35\n|saved value EasyLevelNum=0 is outside 1..100000; using 1 instead|35 1 2 3|aside|saves"
  "negative level|text:$HEADER\nEasyLevelNum=4\nHardLevelNum=-7\nNormalLevelNum=2\nRemainCoins=35\n|saved value HardLevelNum=-7 is outside 1..100000|35 4 2 1|aside|saves"
  "level at the top of an int|text:$HEADER\nEasyLevelNum=2147483647\nHardLevelNum=3\nNormalLevelNum=2\nRemainCoins=35\n|saved value EasyLevelNum=2147483647 is outside 1..100000|35 1 2 3|aside|saves"
  "sticker count beyond the cupboard|text:${GOOD}StickerIndex=33\nStickerPlaces=7\n|saved value StickerIndex=33 is outside 0..32; using 0 instead|35 4 2 3 0 7 -1 0 1 1|aside|saves"
  "cupboard places beyond its sixteen|text:${GOOD}StickerIndex=3\nStickerPlaces=65536\n|saved value StickerPlaces=65536 is outside 0..65535; using 0 instead|35 4 2 3 3 0 -1 0 1 1|aside|saves"
  "egg look that is not there|text:${GOOD}EggsIndex=3\n|saved value EggsIndex=3 is outside -1..2; using -1 instead|35 4 2 3|aside|saves"
  "egg paid neither 0 nor 1|text:${GOOD}EggPaid=-1\nStickerIndex=2\nStickerPlaces=3\n|saved value EggPaid=-1 is outside 0..1; using 0 instead|35 4 2 3 2 3 -1 0 1 1|aside|saves"
  "music switch neither 0 nor 1|text:${GOOD}MusicOn=2\nVoicesOn=0\n|saved value MusicOn=2 is outside 0..1; using 1 instead|35 4 2 3 0 0 -1 0 1 0|aside|saves"
  "switch not a number|text:${GOOD}VoicesOn=off\n|value of \"VoicesOn\" is not a whole number|35 4 2 3|aside|saves"
  "folder for the file|folder|a folder stands where the progress file|0 1 1 1|no|fails"
  "read-only data folder|read-only|$SAVE_FAILED|35 4 2 3|no|fails"
  "damaged file in a read-only data folder|read-only-damaged|$SAVE_FAILED: damaged \"data/progress.txt\" could not be moved aside|35 4 2 3|no|fails"
  "data folder under a file|under-file|$SAVE_FAILED: cannot create folder|0 1 1 1|no|fails"
)

# Checks the file saved after a run: exactly what the game writes, holding
# what its last frame showed.
check_saved() {
  python3 "$here/progress_file.py" data/progress.txt "$1"
}

run_case() {
  local how=$1 wanted_line=$2 wanted_values=$3 aside=$4 saving=$5
  mkdir "$work/$case_name"
  cd "$work/$case_name"
  as_user=()
  prepare "$how"
  local data_dir=data out=.
  [[ $how == under-file ]] && data_dir=data/inner
  [[ -d out ]] && out=out

  local status=0
  "${as_user[@]}" "$binary" --headless --seed 1 --run "$RUN" --start GameScene_Easy --category 2 --difficulty Easy \
    --autoplay perfect --data-dir "$data_dir" --dump-state "$out/loaded.json@$LOADED_AT" \
    --dump-state "$out/end.json@$LAST_FRAME_AT" >"$case_name.log" 2>&1 || status=$?
  ((status == 0)) || fail "the game exited with $status"
  grep -qF -- "$wanted_line" "$case_name.log" || fail "the log does not say \"$wanted_line\""
  grep -q "headless run ended after .*$RUN.000 s of game time" "$case_name.log" || fail "the run did not play to its end"

  local values
  values=$(python3 -c 'import json, sys
c = json.load(open(sys.argv[1]))["config"]
places = sum(1 << i for i, filled in enumerate(c["StickerStatus"]) if filled)
print(c["CoinsCount"], c["EasylevelCount"], c["NormallevelCount"], c["HardlevelCount"], c["StickerIndex"], places,
      c["EggsIndex"], int(c["EggPaid"]), int(c["MusicOn"]), int(c["VoicesOn"]))' "$out/loaded.json")
  local -a wanted_words
  read -r -a wanted_words <<<"$wanted_values"
  ((${#wanted_words[@]} > 4)) || wanted_values+=" $KEPT_DEFAULTS"
  [[ $values == "$wanted_values" ]] ||
    fail "the board opened with coins, levels and stickers $values, not $wanted_values"

  if [[ $aside == aside ]]; then
    cmp -s original data/progress.txt.damaged-1 || fail "the damaged file was not kept byte for byte as progress.txt.damaged-1"
    [[ ! -e data/progress.txt.damaged-2 ]] || fail "more than one damaged copy"
  else
    [[ ! -e data/progress.txt.damaged-1 ]] || fail "a file was set aside as damaged"
  fi

  local failures
  failures=$(grep -cE -- "$SAVE_FAILED|could not be saved" "$case_name.log" || true)
  if [[ $saving == saves ]]; then
    ((failures == 0)) || fail "a save failed"
    check_saved "$out/end.json" || fail "the progress saved after the run is wrong"
  else
    ((failures == 1)) || fail "the log says $failures times that progress cannot be saved, not once"
    if [[ $how == folder ]]; then
      [[ $(cat data/progress.txt/keep.txt) == "not the game's" ]] || fail "the folder in the file's place was touched"
    fi
    if [[ -e original ]]; then cmp -s original data/progress.txt || fail "the unwritable progress file changed"; fi
  fi
  cd "$work"
}

cases=0
skipped=()
for entry in "${CASES[@]}"; do
  IFS='|' read -r case_name how wanted_line wanted_values aside saving <<<"$entry"
  if [[ $how == read-only* && $READ_ONLY_WAY == none ]]; then
    skipped+=("$case_name (running as root, and neither setpriv to nobody nor chattr +i works here)")
    continue
  fi
  run_case "$how" "$wanted_line" "$wanted_values" "$aside" "$saving"
  [[ -z $immutable ]] || { chattr -i "$immutable" && immutable=; }
  cases=$((cases + 1))
done

for case_name in "${skipped[@]}"; do echo "SKIPPED: $case_name"; done
echo "PASS: $cases bad progress folders (read-only by: $READ_ONLY_WAY): each started, played to its end, said what it found and kept what it could"
