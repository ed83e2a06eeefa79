#!/usr/bin/env bash
# How many spoken names a speech recogniser understands: a stand-in for a
# child who hears the card's name and has to know which picture it means.
# Every spoken name of the built media goes to pocketsphinx, whose choice is
# limited to the game's own words (the grammar below lists every name once),
# and it must pick the name that was said. Prints each miss and the count.
#
#   bench/voices_recogniser.sh [MEDIA_DIR]   (default: build/media)
#
# Not a test: a recogniser is only a rough ear. Keep its output in
# docs/voices-recogniser.txt when the voices change.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
media=${1:-$repo/build/media}

# Set-up: Debian's recogniser and its US English model, for this script only.
packages=(pocketsphinx pocketsphinx-en-us sox)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "voices_recogniser: installing ${missing[*]}"
  if [[ $EUID -eq 0 ]]; then
    env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

if [[ ! -f $media/media.json ]]; then
  echo "voices_recogniser: no media.json in $media (build the game first)" >&2
  exit 2
fi

python3 - "$media" "$repo/tools/media/objects.json" "$repo/tools/media/words/en.json" <<'PY'
import json
import subprocess
import sys
import tempfile
from pathlib import Path

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
media, objects_file = Path(sys.argv[1]), Path(sys.argv[2])
manifest = json.loads((media / "media.json").read_text())
objects = json.loads(objects_file.read_text())
english = json.loads(Path(sys.argv[3]).read_text())

# What each picture's name is, as a word of the recogniser's dictionary:
# letters as themselves (the dictionary knows "b" as "bee"), numbers as words.
said = {f"alphabet/{letter}": letter for letter in objects["alphabet"]["letters"]}
said.update({f"number/{entry['name']}": english["number"][entry["name"]] for entry in objects["number"]})
for category in ("animal", "bird", "vegetable", "fruits"):
    said.update({f"{category}/{entry['name'].lower()}": entry["name"].lower() for entry in objects[category]})

clips = {}
for clip_id in manifest["banks"].get("objects", []):
    picture = clip_id.removeprefix("objects/")
    if picture in said:
        clips[picture] = media / manifest["clips"][clip_id]["file"]
words = sorted(set(said.values()))

with tempfile.TemporaryDirectory(prefix="meadow-recogniser-") as work:
    work = Path(work)
    (work / "names.gram").write_text(
        "#JSGF V1.0;\ngrammar names;\npublic <name> = " + " | ".join(words) + " ;\n")
    lines = []
    for index, (picture, path) in enumerate(sorted(clips.items())):
        # 16 kHz 16-bit mono with a little silence either side, as the model expects,
        # and sox's dither (repeatable, -R) so that silence is not digital zero:
        # each clip is heard the same whatever the others are.
        subprocess.run(["sox", "-R", str(path), "-r", "16000", "-b", "16", "-c", "1", "-e", "signed-integer",
                        "-t", "raw", str(work / f"clip{index}.raw"), "pad", "0.3", "0.3", "dither"], check=True)
        lines.append(f"clip{index}")
    (work / "clips.ctl").write_text("\n".join(lines) + "\n")
    subprocess.run(["pocketsphinx_batch", "-hmm", str(MODEL / "en-us"),
                    "-dict", str(MODEL / "cmudict-en-us.dict"), "-jsgf", str(work / "names.gram"),
                    "-ctl", str(work / "clips.ctl"), "-cepdir", str(work), "-cepext", ".raw", "-adcin", "yes",
                    "-hyp", str(work / "heard.txt"), "-logfn", str(work / "log.txt"),
                    # Clean synthetic speech: no noise to subtract (it eats quiet consonants).
                    "-remove_noise", "no"], check=True)
    heard = {}
    for line in (work / "heard.txt").read_text().splitlines():
        text, _, rest = line.rpartition(" (")
        heard[rest.split()[0]] = text.strip()

misses = []
for index, (picture, _) in enumerate(sorted(clips.items())):
    answer = heard.get(f"clip{index}", "")
    if answer != said[picture]:
        misses.append(picture)
        print(f"missed  {picture:22s} said {said[picture]!r:14s} heard {answer or '(nothing)'!r}")
print(f"recognised {len(clips) - len(misses)} of {len(clips)} spoken names")
PY
