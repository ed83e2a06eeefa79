"""Contact sheets of the picture cards, to look at and to keep in the docs.

    python3 tools/media/contact_sheets.py --media build/media --game build/memory-meadow --out docs/pictures

Writes one sheet for each picture set, its faces labelled with their names
and its card backs beside them (set-<name>.png), one of every set's backs
together (covers.png), and one of the boards as a phone shows them, the
faces up before play, on every set and difficulty (boards-phone.png). Look
at every one after changing a picture: a back must never look like a face,
and no two faces of a set alike.
"""

from __future__ import annotations

import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

SETS = ["alphabet", "lowercase", "number", "animal", "bird", "vegetable", "fruits"]
# The category each set is chosen by on the picture menu, and the covers it is dealt on.
CATEGORY = {"alphabet": 0, "number": 1, "animal": 2, "bird": 3, "vegetable": 4, "fruits": 5}
COVERS_OF = {"lowercase": "alphabet"}
BOARDS = ["Easy", "Normal", "Hard"]
# A 9:16 phone, drawn at twice its size and shown at half, so that the
# sheet looks as the board does in a hand.
PHONE, SHOWN = "720x1280", "360x640"


def montage(tiles: list[tuple[Path, str]], out: Path, font: Path, geometry: str, columns: int,
            title: str | None = None) -> None:
    cmd = ["montage", "-background", "#EDEDED", "-font", str(font), "-pointsize", "15",
           "-geometry", geometry, "-tile", f"{columns}x"]
    if title:
        cmd += ["-title", title]
    for file, label in tiles:
        cmd += ["-label", label, str(file)]
    subprocess.run(cmd + [str(out)], check=True)
    # Kept small for the repository: 256 colours, undithered, show the cards well.
    subprocess.run(["convert", str(out), "-strip", "+dither", "-colors", "256", f"PNG8:{out}"], check=True)


def set_sheets(media: Path, manifest: dict, out: Path, font: Path) -> list[Path]:
    written = []
    for name in SETS:
        faces = manifest["sets"].get(f"objects/{name}", [])
        covers = manifest["sets"].get(f"covers/{COVERS_OF.get(name, name)}", [])
        if not faces:
            raise SystemExit(f"contact sheets: the media has no set objects/{name}")
        tiles = [(media / manifest["pictures"][p]["file"], manifest["pictures"][p]["name"]) for p in faces]
        tiles += [(media / manifest["pictures"][p]["file"], f"back {k}") for k, p in enumerate(covers, 1)]
        sheet = out / f"set-{name}.png"
        montage(tiles, sheet, font, "104x130+5+5", 10, f"{name}: {len(faces)} faces, {len(covers)} backs")
        written.append(sheet)
    return written


def covers_sheet(media: Path, manifest: dict, out: Path, font: Path) -> Path:
    tiles = []
    for name in SETS:
        if name in COVERS_OF:
            continue
        tiles += [(media / manifest["pictures"][p]["file"], name) for p in manifest["sets"][f"covers/{name}"]]
    sheet = out / "covers.png"
    montage(tiles, sheet, font, "104x130+5+5", 5, "card backs")
    return sheet


def boards_sheet(game: Path, media: Path, out: Path, font: Path) -> Path:
    scenes = game.parent / "scenes"
    with tempfile.TemporaryDirectory() as work:
        work_dir = Path(work)
        tiles = []
        for name, category in CATEGORY.items():
            for board in BOARDS:
                shot = f"{name}-{board}.png"
                # At one second every card has landed, face up, in the preview.
                result = subprocess.run([str(game), "--headless", "--window", PHONE, "--scenes", str(scenes),
                                         "--media", str(media), "--data-dir", str(work_dir / "data"),
                                         "--seed", "1", "--start", f"GameScene_{board}", "--difficulty", board,
                                         "--category", str(category), "--run", "2", "--shot", f"{shot}@1.2"],
                                        cwd=work_dir, capture_output=True, text=True)
                if result.returncode != 0:
                    raise SystemExit(f"contact sheets: the {board} board of {name} did not run:\n{result.stderr}")
                small = work_dir / f"small-{shot}"
                subprocess.run(["convert", str(work_dir / shot), "-resize", SHOWN, str(small)], check=True)
                tiles.append((small, f"{name}, {board}"))
        sheet = out / "boards-phone.png"
        montage(tiles, sheet, font, "+6+6", 6, f"boards on a 9:16 phone, faces up ({SHOWN} shown)")
    return sheet


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--media", type=Path, required=True, help="the generated media folder (media.json inside)")
    parser.add_argument("--game", type=Path, required=True, help="the built memory-meadow program")
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    media, game = args.media.resolve(), args.game.resolve()
    manifest = json.loads((media / "media.json").read_text())
    font = media / "fonts" / "Andika-Bold.ttf"
    args.out.mkdir(parents=True, exist_ok=True)
    sheets = set_sheets(media, manifest, args.out, font)
    sheets.append(covers_sheet(media, manifest, args.out, font))
    sheets.append(boards_sheet(game, media, args.out, font))
    for sheet in sheets:
        print(f"contact sheets: {sheet}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
