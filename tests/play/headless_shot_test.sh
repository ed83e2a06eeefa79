#!/usr/bin/env bash
# Runs the real game headless on the demo scene: a tap on the play button,
# then a screenshot and a state dump of the same frame. The picture must be
# the game's size and show a real scene (not one flat colour); the dump must
# show the demo scene and the tap's sound.
#
#   headless_shot_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: headless_shot_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  if [[ -s game.log ]]; then
    echo "--- game log ---" >&2
    cat game.log >&2
  fi
  exit 1
}

status=0
"$binary" --headless --start Demo --run 2 --shot out.png@1.5 --dump-state s.json@1.5 --tap Btn_Play@1.0 >game.log 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the game exited with $status"
[[ -s out.png ]] || fail "no screenshot out.png"
[[ -s s.json ]] || fail "no state dump s.json"

python3 - out.png s.json <<'PY' || fail "the screenshot or the dump is not as expected"
import json, struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        sys.exit(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not read by this test")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows

width, height, channels, rows = read_png(sys.argv[1])
if (width, height) != (540, 960):
    sys.exit(f"screenshot is {width}x{height}, not 540x960")
colours = set()
for row in rows[::8]:
    for x in range(0, width * channels, channels * 8):
        colours.add(row[x:x + 3])
if len(colours) < 16:
    sys.exit(f"screenshot shows only {len(colours)} colours: no scene was drawn")

dump = json.load(open(sys.argv[2]))
if dump.get("scene") != "Demo":
    sys.exit(f"dump scene is {dump.get('scene')!r}, not 'Demo'")
pops = [s for s in dump.get("audio_record", []) if s.get("source") == "Btn_Play" and s.get("clip") == "pop"]
if not pops or not 1.0 <= pops[0]["time"] < 1.05:
    sys.exit(f"the tap at 1.0 s played no pop on Btn_Play: {dump.get('audio_record')}")
if not any(b.get("name") == "Btn_Play" and b.get("enabled") for b in dump.get("buttons", [])):
    sys.exit(f"Btn_Play is not among the shown buttons: {dump.get('buttons')}")
PY
grep -qF "PlayClip: playing pop on Btn_Play" game.log || fail "the log does not say the tap played the pop"
echo "PASS: headless screenshot and state dump of the demo scene"
