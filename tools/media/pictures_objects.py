"""Draws the card faces of the six picture categories and their card covers.

    python3 tools/media/pictures_objects.py --out DIR --emoji DIR [-j N]

Every card is one shape (recipes/objects/card.svg): faces carry a letter, a
numeral with counting dots, or an emoji picture on a pastel field of their
category; covers carry a pattern and the category's emblem on a coloured
field. Each picture's recipe is its finished SVG text, so a change to a
template, a colour or an emoji file redraws exactly the pictures it touches.
"""

from __future__ import annotations

import json
import math
import re
import sys
import tempfile
from pathlib import Path
from string import Template

from media_common import Job, file_digest, run, run_jobs, standard_arguments, write_json

HERE = Path(__file__).resolve().parent
RECIPES = HERE / "recipes" / "objects"

# A card is 1.6 by 2.0 world units; 130 pixels a unit (about the 128 the
# game is drawn for) keeps its 4:5 shape exact in whole, even pixels.
CARD_WORLD = (1.6, 2.0)
CARD_PIXELS = (208, 260)
FIELD_CENTRE = (104, 130)

CATEGORIES = ["alphabet", "number", "animal", "bird", "vegetable", "fruits"]
EMOJI_CATEGORIES = CATEGORIES[2:]

# Each category's face: field top and bottom colours, and the thin edge colour.
FACE_COLOURS = {
    "alphabet": ("#EEF5FF", "#D3E4FB", "#8FAEDB"),
    "number": ("#FFF8E4", "#FCE8B4", "#D9B766"),
    "animal": ("#FFF1E6", "#FAD9C2", "#D9A27E"),
    # A deeper sky than the others, so white birds (swan, dove, hen) stand out.
    "bird": ("#B9E0F4", "#86C5E6", "#4C93BC"),
    "vegetable": ("#EFF9E9", "#D2EEC5", "#8CC378"),
    "fruits": ("#FFEEF4", "#FBD3E2", "#DD8DAB"),
}

# Letters and numerals cycle through bright colours that stay apart for
# colour-blind eyes too (each one differs in lightness from its neighbours).
GLYPH_COLOURS = ["#E4413F", "#2F74D0", "#F08A24", "#2E9E5B", "#8A55C9", "#E8B10B", "#1AA3A3", "#D9488F"]

# Covers: five looks per category, told apart by pattern as well as colour;
# the emblem in the middle tells the categories apart.
COVER_LOOKS = [
    ("dots", "#F26D6D"),
    ("stripes", "#F5A03A"),
    ("stars", "#4CB86B"),
    ("waves", "#4A90E2"),
    ("checks", "#9B6FD6"),
]

ANDIKA_BOLD = Path("andika") / "Andika-Bold.ttf"
# Emblems written as Andika text rather than drawn shapes.
TEXT_EMBLEMS = {"alphabet", "number"}


def mix(colour: str, other: str, amount: float) -> str:
    """The colour moved `amount` of the way towards `other` (both #RRGGBB)."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * amount):02X}" for x, y in zip(a, b))


def place_svg(svg_text: str, x: float, y: float, width: float, height: float) -> str:
    """Nests a whole SVG document (emoji, emblem) into a box of the picture."""
    root = svg_text[svg_text.index("<svg"):]
    return root.replace("<svg", f'<svg x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}"', 1)


def card_svg(edge: str, field: str, art: str, defs: str = "") -> str:
    template = Template((RECIPES / "card.svg").read_text())
    return template.substitute(width=CARD_PIXELS[0], height=CARD_PIXELS[1], edge=edge,
                               defs=defs, field=field, art=art)


def face_field(category: str) -> tuple[str, str, str]:
    """(defs, field, edge colour) of a category's face."""
    top, bottom, edge = FACE_COLOURS[category]
    defs = (f'<linearGradient id="face-field" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return defs, '<rect x="0" y="0" width="208" height="260" fill="url(#face-field)"/>', edge


def glyph(text: str, x: float, baseline: float, size: float, colour: str) -> str:
    """Coloured text over a thick white outline, like a cut-out letter; the card's
    soft shadow under the art sets the outline off from the pale field. (A dark
    line round the outline would show as a ring inside the small holes of 6, 9
    and the like, which the outline fills.)"""
    attributes = f'x="{x:g}" y="{baseline:g}" font-family="Andika" font-weight="bold" font-size="{size:g}" ' \
                 f'text-anchor="middle" stroke-linejoin="round"'
    return (f'<text {attributes} fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{size * 0.17:g}">{text}</text>'
            f'<text {attributes} fill="{colour}">{text}</text>')


# Andika's capitals stand 0.715 of the font size tall; the baseline goes that
# far below the middle, halved, so a capital sits centred on the card.
CAP_HEIGHT = 0.715


# Andika's W is a whole em wide, a third wider than its neighbours: drawn
# smaller so that it stays clear of the rim.
LETTER_SCALE = {"W": 0.8}


def letter_art(letter: str, colour: str) -> str:
    size = 160 * LETTER_SCALE.get(letter.upper(), 1.0)
    return glyph(letter.upper(), FIELD_CENTRE[0], FIELD_CENTRE[1] + size * CAP_HEIGHT / 2, size, colour)


def counting_dots(count: int, centre_y: float, colour: str) -> str:
    """Rows of five, as on a pre-school ten frame, each dot ringed in white."""
    pitch, radius = 29, 11
    rows = [min(5, count - start) for start in range(0, count, 5)]
    top = centre_y - (len(rows) - 1) * pitch / 2
    edge = mix(colour, "#1B2340", 0.45)
    dots = []
    for row, in_row in enumerate(rows):
        left = FIELD_CENTRE[0] - (in_row - 1) * pitch / 2
        for i in range(in_row):
            cx, cy = left + i * pitch, top + row * pitch
            dots.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" fill="{colour}" '
                        f'stroke="#FFFFFF" stroke-width="4"/>'
                        f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius + 3:g}" fill="none" '
                        f'stroke="{edge}" stroke-width="1.5"/>')
    return "".join(dots)


def number_art(number: int, colour: str) -> str:
    # The numeral keeps one place on every card; the dots fill the space below.
    size = 112
    numeral_top = 40
    baseline = numeral_top + size * CAP_HEIGHT
    return glyph(str(number), FIELD_CENTRE[0], baseline, size, colour) + counting_dots(number, 192, colour)


def emoji_art(emoji: "EmojiShelf", name: str) -> str:
    width, height = 166, 186
    return emoji.fitted(name, FIELD_CENTRE[0] - width / 2, FIELD_CENTRE[1] - height / 2, width, height)


def star_path(cx: float, cy: float, outer: float, inner: float, points: int = 5) -> str:
    corners = []
    for i in range(points * 2):
        angle = math.pi * i / points - math.pi / 2
        r = outer if i % 2 == 0 else inner
        corners.append(f"{cx + r * math.cos(angle):.2f} {cy + r * math.sin(angle):.2f}")
    return "M" + " L".join(corners) + " Z"


def cover_pattern(kind: str, ink: str) -> str:
    """A <pattern id="cover-pattern"> of the given kind, drawn in `ink`."""
    tiles = {
        "dots": ('width="26" height="26"',
                 f'<circle cx="6.5" cy="6.5" r="4.5" fill="{ink}"/><circle cx="19.5" cy="19.5" r="4.5" fill="{ink}"/>'),
        "stripes": ('width="22" height="22" patternTransform="rotate(45)"',
                    f'<rect x="0" y="0" width="9" height="22" fill="{ink}"/>'),
        "stars": ('width="40" height="40"',
                  f'<path d="{star_path(10, 11, 7.5, 3.4)}" fill="{ink}" stroke="{ink}" stroke-width="1.5" '
                  f'stroke-linejoin="round"/><path d="{star_path(30, 31, 7.5, 3.4)}" fill="{ink}" '
                  f'stroke="{ink}" stroke-width="1.5" stroke-linejoin="round"/>'),
        "waves": ('width="40" height="20"',
                  f'<path d="M-10 10 Q0 3 10 10 T30 10 T50 10" fill="none" stroke="{ink}" stroke-width="4.5" '
                  f'stroke-linecap="round"/>'),
        "checks": ('width="28" height="28"',
                   f'<rect x="0" y="0" width="14" height="14" fill="{ink}"/>'
                   f'<rect x="14" y="14" width="14" height="14" fill="{ink}"/>'),
    }
    size, tile = tiles[kind]
    return f'<pattern id="cover-pattern" patternUnits="userSpaceOnUse" {size}>{tile}</pattern>'


def cover_svg(category: str, kind: str, colour: str) -> str:
    light, dark = mix(colour, "#FFFFFF", 0.25), mix(colour, "#1B2340", 0.3)
    defs = (f'<linearGradient id="cover-field" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{colour}"/></linearGradient>'
            + cover_pattern(kind, "#FFFFFF"))
    field = ('<rect x="0" y="0" width="208" height="260" fill="url(#cover-field)"/>'
             '<rect x="0" y="0" width="208" height="260" fill="url(#cover-pattern)" opacity="0.38"/>')
    cx, cy = FIELD_CENTRE
    emblem = (RECIPES / "emblems" / f"{category}.svg").read_text()
    art = (f'<circle cx="{cx}" cy="{cy}" r="64" fill="#FFFFFF"/>'
           f'<circle cx="{cx}" cy="{cy}" r="57" fill="none" stroke="{mix(colour, "#FFFFFF", 0.55)}" '
           f'stroke-width="3" stroke-dasharray="6 6" stroke-linecap="round"/>'
           + place_svg(emblem, cx - 48, cy - 48, 96, 96))
    return card_svg(dark, field, art, defs)


def rasterise(svg: str, width: int, height: int):
    def action(temp: Path) -> None:
        run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(temp)], input=svg)
    return action


class Catalogue:
    """The pictures and sets this generator adds to the catalogue, and the jobs that draw them."""

    def __init__(self, out: Path, root: Path):
        self.out, self.root = out, root
        self.jobs: list[Job] = []
        self.pictures: dict[str, dict] = {}
        self.sets: dict[str, list[str]] = {}

    def add(self, picture_id: str, name: str, svg: str, world: tuple[float, float], pixels: tuple[int, int],
            set_id: str | None = None, extra_recipe: str = "") -> None:
        """Draws `svg` into pictures/.../<picture_id>.png; `extra_recipe` names inputs the SVG only refers to."""
        output = self.root / f"{picture_id}.png"
        recipe = f"rsvg-convert -w {pixels[0]} -h {pixels[1]}\n{extra_recipe}\n{svg}"
        self.jobs.append(Job(output, recipe, rasterise(svg, *pixels)))
        self.pictures[picture_id] = {"name": name, "file": str(output.relative_to(self.out)),
                                     "width": world[0], "height": world[1]}
        if set_id is not None:
            self.sets.setdefault(set_id, []).append(picture_id)


class EmojiShelf:
    """Emoji art placed by the outline it draws rather than by its square
    canvas, so that a slim penguin comes out as big as a round lion. Each
    emoji file's outline is measured once and kept beside the pictures, in
    .outline/, so later runs only read it."""

    MEASURE_PIXELS = 128

    def __init__(self, emoji_dir: Path, root: Path, tool: str):
        self.folder = emoji_dir / "icons" / "modern"
        self.root, self.tool = root, tool
        self.outlines: dict[str, tuple[float, float, float, float]] = {}

    def path(self, name: str) -> Path:
        path = self.folder / f"{name}.svg"
        if not path.is_file():
            raise SystemExit(f"{self.tool}: emoji art {name!r} not found at {path}")
        return path

    def measure(self, names: list[str], workers: int) -> None:
        jobs = [Job(self.root / ".outline" / f"{name}.txt", f"outline 128 alpha>8% {file_digest(self.path(name))}",
                    self._measure_action(self.path(name))) for name in names]
        run_jobs(self.root, jobs, workers)
        for name in names:
            found = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", (self.root / ".outline" / f"{name}.txt").read_text())
            size = self.MEASURE_PIXELS
            # Invisible art (nothing above the threshold) falls back to the whole canvas.
            w, h, x, y = (int(v) for v in found.groups()) if found else (size, size, 0, 0)
            self.outlines[name] = (x / size, y / size, max(w, 1) / size, max(h, 1) / size)

    def _measure_action(self, svg_path: Path):
        def action(temp: Path) -> None:
            with tempfile.TemporaryDirectory() as work:
                png = Path(work) / "art.png"
                size = str(self.MEASURE_PIXELS)
                run(["rsvg-convert", "-w", size, "-h", size, "-o", str(png), str(svg_path)])
                box = run(["convert", str(png), "-alpha", "extract", "-threshold", "8%", "-format", "%@", "info:"])
            temp.write_text(box.stdout.strip())
        return action

    def fitted(self, name: str, x: float, y: float, width: float, height: float) -> str:
        """The emoji nested as an SVG whose drawn outline fills the box (keeping its shape)."""
        text = self.path(name).read_text()
        root = text[text.index("<svg"):]
        found = re.search(r'viewBox="([^"]+)"', root[:root.index(">")])  # most are "0 0 32 32", not all
        min_x, min_y, view_w, view_h = (float(v) for v in found.group(1).split()) if found else (0, 0, 32, 32)
        left, top, w, h = self.outlines[name]
        pad = 0.01  # a hair round the outline, so its soft edge is not clipped
        view = (f"{min_x + (left - pad) * view_w:.3f} {min_y + (top - pad) * view_h:.3f} "
                f"{(w + 2 * pad) * view_w:.3f} {(h + 2 * pad) * view_h:.3f}")
        head_end = root.index(">")
        head = re.sub(r'\s(viewBox|width|height|x|y)="[^"]*"', "", root[:head_end])
        return (f'{head} x="{x:g}" y="{y:g}" width="{width:g}" height="{height:g}" viewBox="{view}" '
                f'overflow="visible"' + root[head_end:])


def main() -> int:
    args = standard_arguments(__doc__.splitlines()[0])
    if args.emoji is None:
        raise SystemExit("pictures_objects: --emoji (the emoji package folder) is needed for the picture cards")
    font = args.font_dir / ANDIKA_BOLD
    if not font.is_file():
        raise SystemExit(f"pictures_objects: Andika Bold not found at {font} (Debian package fonts-sil-andika)")
    font_recipe = f"font Andika Bold {file_digest(font)}"
    objects = json.loads((HERE / "objects.json").read_text())

    # Our own stamp file under this folder: generators run side by side.
    catalogue = Catalogue(args.out, args.out / "pictures" / "cards")
    emoji = EmojiShelf(args.emoji, catalogue.root, "pictures_objects")
    emoji.measure([item["emoji"] for category in EMOJI_CATEGORIES for item in objects[category]], args.jobs)
    for category in CATEGORIES:
        defs, field, edge = face_field(category)
        if category == "alphabet":
            entries = [(letter, letter_art(letter, GLYPH_COLOURS[i % len(GLYPH_COLOURS)]), font_recipe)
                       for i, letter in enumerate(objects["alphabet"]["letters"])]
        elif category == "number":
            if not all(item["name"].isdigit() for item in objects["number"]):
                raise SystemExit("pictures_objects: objects.json: every number's name must be its numeral")
            entries = [(item["name"], number_art(int(item["name"]), GLYPH_COLOURS[i % len(GLYPH_COLOURS)]),
                        font_recipe) for i, item in enumerate(objects["number"])]
        else:
            entries = [(item["name"], emoji_art(emoji, item["emoji"]), "") for item in objects[category]]
        for name, art, extra in entries:
            catalogue.add(f"objects/{category}/{name}", name, card_svg(edge, field, art, defs),
                          CARD_WORLD, CARD_PIXELS, f"objects/{category}", extra)

    for category in CATEGORIES:
        for k, (kind, colour) in enumerate(COVER_LOOKS, start=1):
            catalogue.add(f"covers/{category}/{k}", f"cover_{category}_{k}", cover_svg(category, kind, colour),
                          CARD_WORLD, CARD_PIXELS, f"covers/{category}",
                          font_recipe if category in TEXT_EMBLEMS else "")

    ran = run_jobs(catalogue.root, catalogue.jobs, args.jobs)
    write_json(args.out / "parts" / "pictures_objects.json",
               {"pictures": catalogue.pictures, "sets": catalogue.sets})
    print(f"pictures_objects: {len(catalogue.jobs)} pictures, {ran} drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
