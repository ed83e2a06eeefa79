#!/usr/bin/env bash
# Every letter and number face, as the media build drew it, must show its
# ink at 3 : 1 or more against the card it stands on, or a small child
# cannot make it out. The ink is the face's most common dark colour (the
# letter or numeral and its dots); the card is the darkest part of its pale
# field, in the lower corners of the card.
#   $1: the media folder (with media.json)
set -euo pipefail
media=${1:?media folder}
if ! command -v convert >/dev/null 2>&1; then
  echo "SKIP: ImageMagick's convert is not installed"
  exit 0
fi
python3 - "$media" <<'PY'
import colorsys, json, subprocess, sys
from collections import Counter
from pathlib import Path

MINIMUM = 3.0
SETS = ["objects/alphabet", "objects/lowercase", "objects/number"]

media = Path(sys.argv[1])
manifest = json.loads((media / "media.json").read_text())


def pixels(path: Path) -> tuple[int, int, bytes]:
    size = subprocess.run(["identify", "-format", "%w %h", str(path)], capture_output=True, text=True,
                          check=True).stdout.split()
    raw = subprocess.run(["convert", str(path), "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), raw


def luminance(rgb: tuple[int, int, int]) -> float:
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in (v / 255 for v in rgb)]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(a, b) -> float:
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


failures = checked = 0
lowest = (99.0, "")
for set_id in SETS:
    ids = manifest["sets"].get(set_id)
    if not ids:
        print(f"{set_id}: missing from the catalogue")
        failures += 1
        continue
    for picture_id in ids:
        width, height, raw = pixels(media / manifest["pictures"][picture_id]["file"])
        at = lambda x, y: tuple(raw[(y * width + x) * 4:(y * width + x) * 4 + 3])
        # The field's darkest colour: its lower corners, inside the rim and clear of the art.
        card = min((at(x, height - 22) for x in (22, width - 23)), key=luminance)
        ink = Counter()
        # Inside the white rim, so the card's thin coloured edge is not counted.
        rim = width // 10
        for y in range(rim, height - rim):
            for x in range(rim, width - rim):
                rgb = at(x, y)
                _, lightness, saturation = colorsys.rgb_to_hls(*(v / 255 for v in rgb))
                if saturation > 0.35 and contrast(rgb, card) > 1.3 and lightness < 0.75:
                    ink[rgb] += 1
        checked += 1
        if not ink:
            print(f"{picture_id}: no ink found")
            failures += 1
            continue
        colour = ink.most_common(1)[0][0]
        ratio = contrast(colour, card)
        lowest = min(lowest, (ratio, picture_id))
        if ratio < MINIMUM:
            failures += 1
            print(f"{picture_id}: ink #{bytes(colour).hex()} on #{bytes(card).hex()} is {ratio:.2f} : 1, "
                  f"under {MINIMUM:g} : 1")
print(f"{checked - failures} passed, {failures} failed; lowest {lowest[0]:.2f} : 1 ({lowest[1]})")
sys.exit(1 if failures else 0)
PY
