#!/usr/bin/env bash
# What a child collects is kept. The data folder starts with a progress
# file of the four first keys only (coins and levels, no cupboard), as the
# first versions of the game wrote it. First run: the music and the spoken
# names are switched off in the settings panel, and the perfect autoplay
# plays Easy fruit boards until two stickers are in the cupboard; the run
# then ends and the game quits. Second run, same folder: the coins, the
# levels, both stickers and both switches are as they were, and the sticker
# book on the picture menu shows the two stickers, ready to be tapped.
#
#   stickers_kept_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
binary=$(realpath "${1:?usage: stickers_kept_test.sh MEMORY_MEADOW_BINARY}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Game time: two won boards lead to two bonus visits well before this, and
# the child is back on a board when it ends.
readonly FIRST_RUN=60
readonly LAST_FRAME_AT=59.975

fail() {
  echo "FAIL: $*" >&2
  for log in first.log second.log; do
    [[ -s $log ]] || continue
    echo "--- $log (warnings, errors and taps) ---" >&2
    grep -E '^\[(warning|error)\]|taps' "$log" | tail -n 20 >&2
  done
  exit 1
}

check_log() {
  local bad
  bad=$(grep -E '^\[(warning|error)\]' "$1" || true)
  [[ -z $bad ]] || fail "the log of $1 says:"$'\n'"$bad"
}

mkdir data
cp "$here/../fixtures/progress_four_keys.txt" data/progress.txt

"$binary" --headless --seed 3 --data-dir data --autoplay perfect \
  --tap Btn_Play@0.56 --tap Btn_Settings@2.5 --tap Btn_Music@4 --tap Btn_Audio@4.5 --tap Btn_CloseSettings@5 \
  --tap Btn_Go@7 --tap 5@10.5 --run "$FIRST_RUN" \
  --dump-state loaded.json@0.5 --dump-state end.json@"$LAST_FRAME_AT" >first.log 2>&1 || fail "the first run failed"
check_log first.log
python3 "$here/progress_file.py" data/progress.txt end.json || fail "the quit did not save what the last frame showed"

"$binary" --headless --seed 4 --data-dir data \
  --tap Btn_Play@0.56 --tap Btn_Settings@2.5 --tap Btn_CloseSettings@4.5 --tap Btn_Go@6.5 --tap Btn_Stickers@9.5 \
  --run 12 --dump-state again.json@0.5 --dump-state settings.json@4 --dump-state book.json@11.5 \
  >second.log 2>&1 || fail "the second run failed"
check_log second.log

python3 - <<'PY' || fail "the game did not come back as the child left it"
import json, sys

def load(name):
    return json.load(open(name))

problems = []
def expect(ok, what):
    if not ok:
        problems.append(what)

# The file of the four first keys: its coins and levels, an empty cupboard.
c = load("loaded.json")["config"]
expect((c["CoinsCount"], c["EasylevelCount"], c["NormallevelCount"], c["HardlevelCount"]) == (230, 5, 3, 2),
       f"the earlier file gave {c['CoinsCount']} coins and levels {c['EasylevelCount']}/{c['NormallevelCount']}/"
       f"{c['HardlevelCount']}, not 230 and 5/3/2")
expect(c["StickerIndex"] == 0 and not any(c["StickerStatus"]), "the earlier file did not give an empty cupboard")
expect(c["MusicOn"] and c["VoicesOn"], "the earlier file did not start with both switches on")

end = load("end.json")
e = end["config"]
expect(e["StickerIndex"] == 2 and e["StickerStatus"][:3] == [True, True, False],
       f"the first run ended with {e['StickerIndex']} stickers, {e['StickerStatus']}, not two")
expect(end["scene"].startswith("GameScene_"), f"the first run ended on {end['scene']}, not back on a board")
expect(not e["MusicOn"] and not e["VoicesOn"], "the switches were not turned off in the first run")

again = load("again.json")
a = again["config"]
for key in ("CoinsCount", "EasylevelCount", "NormallevelCount", "HardlevelCount", "StickerIndex", "StickerStatus",
            "EggsIndex", "EggPaid", "MusicOn", "VoicesOn"):
    expect(a[key] == e[key], f"{key} came back as {a[key]}, not {e[key]}")
volumes = {o["name"]: o["volume"] for o in again["audio_objects"]}
expect(volumes.get("BgMusic") == 0 and volumes.get("ObjectAudio") == 0,
       f"the music and spoken names are heard again: volumes {volumes}")

pictures = {b["name"]: b.get("picture") for b in load("settings.json")["buttons"]}
expect(pictures.get("Btn_Music") == "btn_music_off" and pictures.get("Btn_Audio") == "btn_sound_off",
       f"the settings panel shows the switches as {pictures.get('Btn_Music')}, {pictures.get('Btn_Audio')}")

book = load("book.json")
pressable = sorted(b["name"] for b in book["buttons"] if b["name"].startswith("Slot"))
expect(book["scene"] == "StickerBook", f"the sticker book button led to {book['scene']}")
expect(pressable == ["Slot1", "Slot2"], f"the sticker book offers {pressable}, not the two stickers won")

if problems:
    sys.exit("\n".join(problems))
print(f"PASS: {e['CoinsCount']} coins, levels {e['EasylevelCount']}/{e['NormallevelCount']}/{e['HardlevelCount']}, "
      "two stickers and both switches off came back; the earlier file's coins and levels loaded")
PY
