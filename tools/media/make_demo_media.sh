#!/usr/bin/env bash
# Makes the demo scene's media from its recipes: pictures rasterised from
# the SVGs in scenes/recipes/demo, a "pop" synthesised with sox, and the
# manifest media.json that the game's media catalogue reads.
#
#   tools/media/make_demo_media.sh OUT_MEDIA_DIR
#
# Only the demo's own files under OUT_MEDIA_DIR are written (the fonts and
# the main media live there too). The manifest is written last and renamed
# into place, so a half-finished run never leaves a manifest that names
# missing files.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 OUT_MEDIA_DIR" >&2
  exit 2
fi
out=$1
recipes="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scenes/recipes/demo"

for tool in rsvg-convert sox soxi; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make_demo_media: $tool is missing (run tools/setup.sh)" >&2
    exit 1
  fi
done

mkdir -p "$out/pictures/demo" "$out/sounds/demo"

# id, spoken name, recipe, size in world units, size in pixels.
pictures=(
  "demo/meadow meadow meadow.svg 16 16 480 480"
  "demo/sun sun card_sun.svg 2.1 2.1 256 256"
  "demo/flower flower card_flower.svg 2.1 2.1 256 256"
  "demo/ladybird ladybird card_ladybird.svg 2.1 2.1 256 256"
  "demo/play play play_button.svg 2.6 2.6 256 256"
)

picture_entries=()
for entry in "${pictures[@]}"; do
  read -r id name recipe width height pixels_w pixels_h <<<"$entry"
  file="pictures/$id.png"
  rsvg-convert -w "$pixels_w" -h "$pixels_h" -o "$out/$file" "$recipes/$recipe"
  picture_entries+=("$id $name $file $width $height")
done

# A short rising blip, friendly rather than sharp.
pop="sounds/demo/pop.wav"
sox -n -r 44100 -c 1 "$out/$pop" synth 0.12 sine 600-1200 fade 0 0.12 0.08 vol 0.8
pop_seconds=$(soxi -D "$out/$pop")

# The demo's part of the catalogue, beside the parts the main media build
# makes; media.json is then the merge of every part, so the demo's pictures
# survive whichever of the two builds wrote the manifest last.
mkdir -p "$out/parts"
python3 - "$out" "$pop" "$pop_seconds" "${picture_entries[@]}" <<'PY'
import json, os, sys
from pathlib import Path

out, pop_file, pop_seconds, *pictures = sys.argv[1:]
part = {"pictures": {}, "clips": {"demo/pop": {"name": "pop", "file": pop_file, "duration": float(pop_seconds)}}}
for entry in pictures:
    picture_id, name, file, width, height = entry.split()
    part["pictures"][picture_id] = {"name": name, "file": file, "width": float(width), "height": float(height)}

def write_json(path, data):
    # Atomic, and untouched when nothing changed, so nothing rebuilds needlessly.
    text = json.dumps(data, indent=1, sort_keys=True) + "\n"
    if path.exists() and path.read_text() == text:
        return
    temp = path.with_name(f".tmp-{path.name}")
    temp.write_text(text)
    os.replace(temp, path)

out = Path(out)
write_json(out / "parts" / "demo.json", part)
manifest = {"pictures": {}, "clips": {}, "sets": {}, "banks": {}, "calls": {}}
for part_file in sorted((out / "parts").glob("*.json")):
    for section, entries in json.loads(part_file.read_text()).items():
        if section not in manifest:
            continue
        for key, value in entries.items():
            if key in manifest[section]:
                sys.exit(f"make_demo_media: {part_file}: {section} entry {key!r} is also made elsewhere")
            manifest[section][key] = value
write_json(out / "media.json", manifest)
PY
echo "make_demo_media: wrote ${#pictures[@]} pictures and 1 clip to $out"
