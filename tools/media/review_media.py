"""Review aids for the game's media: a contact sheet and a clip table.

    python3 tools/media/review_media.py --media build/media --out build/media-review

contact_sheet.png shows every picture of every set on a checkerboard (so
transparency shows), labelled with its name; clips.txt lists every clip of
every bank with its duration, peak and RMS level as sox measures them.
"""

from __future__ import annotations

import argparse
import json
import re
import subprocess
import sys
from pathlib import Path


def sox_levels(path: Path) -> tuple[float, float]:
    """(maximum amplitude, RMS amplitude) of a clip, from `sox FILE -n stat`."""
    result = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True)
    text = result.stderr
    peak = max(abs(float(re.search(r"Maximum amplitude:\s+(\S+)", text).group(1))),
               abs(float(re.search(r"Minimum amplitude:\s+(\S+)", text).group(1))))
    rms = float(re.search(r"RMS\s+amplitude:\s+(\S+)", text).group(1))
    return peak, rms


def contact_sheet(media: Path, manifest: dict, out: Path) -> None:
    tiles = []
    seen = set()
    for set_id in sorted(manifest["sets"]):
        for picture_id in manifest["sets"][set_id]:
            if picture_id in seen:
                continue
            seen.add(picture_id)
            tiles.append((media / manifest["pictures"][picture_id]["file"], manifest["pictures"][picture_id]["name"]))
    for picture_id, picture in sorted(manifest["pictures"].items()):
        if picture_id not in seen:
            tiles.append((media / picture["file"], picture["name"]))
    cmd = ["montage", "-background", "#f4f4f4", "-texture", "pattern:checkerboard",
           "-font", str(media / "fonts" / "Andika-Bold.ttf"),
           "-pointsize", "14", "-geometry", "160x160+6+6", "-tile", "12x"]
    for file, name in tiles:
        cmd += ["-label", name, str(file)]
    cmd.append(str(out))
    subprocess.run(cmd, check=True)


def clip_table(media: Path, manifest: dict, out: Path) -> None:
    lines = [f"{'bank':<8} {'clip':<16} {'seconds':>8} {'peak':>6} {'rms':>6}"]
    for bank_id in sorted(manifest["banks"]):
        for clip_id in manifest["banks"][bank_id]:
            clip = manifest["clips"][clip_id]
            peak, rms = sox_levels(media / clip["file"])
            lines.append(f"{bank_id:<8} {clip['name']:<16} {clip['duration']:>8.2f} {peak:>6.3f} {rms:>6.3f}")
    out.write_text("\n".join(lines) + "\n")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--media", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    manifest = json.loads((args.media / "media.json").read_text())
    args.out.mkdir(parents=True, exist_ok=True)
    contact_sheet(args.media, manifest, args.out / "contact_sheet.png")
    clip_table(args.media, manifest, args.out / "clips.txt")
    print(f"review: {args.out / 'contact_sheet.png'} and {args.out / 'clips.txt'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
