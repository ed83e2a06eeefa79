"""Draws the card faces of the six picture categories and their card covers.

    python3 tools/media/pictures_objects.py --out DIR --emoji DIR [-j N]

Every card is one shape (recipes/objects/card.svg): faces carry a letter (the
capitals, and the small letters as a set of their own), a numeral with
counting dots, or an emoji picture on a pastel field of their category;
covers carry a pattern and the category's emblem on a coloured field. No
emblem is the picture of any face, so a back is never taken for a face.
Pictures a child could take for one another name each other as look-alikes
in the catalogue, for the deal to keep apart. Each picture's recipe is its
finished SVG text, so a change to a template, a colour or an emoji file
redraws exactly the pictures it touches.
"""

from __future__ import annotations

import json
import sys
from pathlib import Path

from emoji_shelf import EmojiShelf
from lettering import Font, require_glyphs
from media_common import file_digest, run_jobs, standard_arguments, write_json
from svg_drawing import (PictureCatalogue, brighter, filled_template, lettering_font, linear_gradient, mix,
                         natural, nested_svg, star_points, word)

HERE = Path(__file__).resolve().parent
RECIPES = HERE / "recipes" / "objects"

# A card is 1.6 by 2.0 world units; 130 pixels a unit (about the 128 the
# game is drawn for) keeps its 4:5 shape exact in whole, even pixels.
CARD_WORLD = (1.6, 2.0)
CARD_PIXELS = (208, 260)
FIELD_CENTRE = (104, 130)

CATEGORIES = ["alphabet", "number", "animal", "bird", "vegetable", "fruits"]
EMOJI_CATEGORIES = CATEGORIES[2:]
# The small letters: a set of faces of their own, dealt on the alphabet's
# covers when the grown-ups choose them; each is named as its capital is,
# so it is spoken the same.
LOWER_CASE_SET = "lowercase"
# The Russian letters, capitals and small, are dealt in place of the Latin
# ones when the game speaks Russian: from Russian's own media folder, where
# they and their covers replace the alphabet's sets.
RUSSIAN = "ru"
CYRILLIC_SET, CYRILLIC_SMALL_SET = "cyrillic", "cyrillic_small"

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

# Letters and numerals cycle through strong colours that stay apart for
# colour-blind eyes too, each dark enough to stand at least 4.5 : 1 against
# the deepest part of the pale card (the yellow is an ochre, the orange a rust).
GLYPH_COLOURS = ["#BA2323", "#1D5AB5", "#A34200", "#166C38", "#7438B8", "#7A5400", "#076666", "#AC1565"]

# Covers: five looks per category, told apart by pattern as well as colour;
# the emblem in the middle tells the categories apart.
COVER_LOOKS = [
    ("dots", "#F26D6D"),
    ("stripes", "#F5A03A"),
    ("stars", "#4CB86B"),
    ("waves", "#4A90E2"),
    ("checks", "#9B6FD6"),
]



def card_svg(edge: str, field: str, art: str, defs: str = "") -> str:
    return filled_template(RECIPES / "card.svg", width=CARD_PIXELS[0], height=CARD_PIXELS[1], edge=edge,
                           defs=defs, field=field, art=art)


def face_field(category: str) -> tuple[str, str, str]:
    """(defs, field, edge colour) of a category's face."""
    top, bottom, edge = FACE_COLOURS[category]
    defs = linear_gradient("face-field", [(0, top), (1, bottom)])
    return defs, '<rect x="0" y="0" width="208" height="260" fill="url(#face-field)"/>', edge


def glyph(text: str, x: float, baseline: float, size: float, colour: str) -> str:
    """Coloured text over a thick white outline, like a cut-out letter; the card's
    soft shadow under the art sets the outline off from the pale field. (A dark
    line round the outline would show as a ring inside the small holes of 6, 9
    and the like, which the outline fills.)"""
    return (word(text, x, baseline, size, "#FFFFFF", stroke="#FFFFFF", stroke_width=size * 0.17,
                 stroke_linejoin="round")
            + word(text, x, baseline, size, colour))


# Andika's capitals stand 0.715 of the font size tall; the baseline goes that
# far below the middle, halved, so a capital sits centred on the card.
CAP_HEIGHT = 0.715
# One size for every capital, chosen so that the widest (W, a whole em)
# still clears the rim with its outline: every letter has one optical size.
CAPITAL_SIZE = 148
# The small letters reach from 0.24 below the baseline (g, p, y) to 0.78
# above it (b, d, l); that span is centred on the card.
SMALL_SIZE = 168
SMALL_DESCENT, SMALL_ASCENT = 0.24, 0.78


def letter_art(letter: str, colour: str) -> str:
    size = CAPITAL_SIZE
    return glyph(letter.upper(), FIELD_CENTRE[0], FIELD_CENTRE[1] + size * CAP_HEIGHT / 2, size, colour)


def small_letter_art(letter: str, colour: str) -> str:
    size = SMALL_SIZE
    baseline = FIELD_CENTRE[1] + size * (SMALL_ASCENT - SMALL_DESCENT) / 2
    return glyph(letter.lower(), FIELD_CENTRE[0], baseline, size, colour)


# The dots in even rows, as on a die where a child knows the pattern (four,
# five). Up to nine they stand three to a row, each coloured dot 44 of the
# card's 208 pixels across: 4 mm on a 7-inch tablet on every board. Ten to
# twelve need rows of four, so their dots are a little smaller (38 pixels:
# 4.6 mm on an Easy board of that tablet, 3.5 mm on a Hard one).
DOT_ROWS = {1: [1], 2: [2], 3: [3], 4: [2, 2], 5: [2, 1, 2], 6: [3, 3], 7: [2, 3, 2], 8: [3, 2, 3],
            9: [3, 3, 3], 10: [3, 4, 3], 11: [4, 3, 4], 12: [4, 4, 4]}
# (outer radius, pitch across, pitch down); the white ring takes 2 of the radius.
BIG_DOTS, SMALL_DOTS = (24, 56, 54), (21, 45, 50)
DOTS_CENTRE_Y = 163


def counting_dots(count: int, colour: str) -> str:
    """The count as dots in even rows, each dot ringed in white."""
    rows = DOT_ROWS[count]
    radius, across, down = BIG_DOTS if max(rows) <= 3 else SMALL_DOTS
    top = DOTS_CENTRE_Y - (len(rows) - 1) * down / 2
    edge = mix(colour, "#1B2340", 0.45)
    dots = []
    for row, in_row in enumerate(rows):
        left = FIELD_CENTRE[0] - (in_row - 1) * across / 2
        for i in range(in_row):
            cx, cy = left + i * across, top + row * down
            dots.append(f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" fill="{colour}" '
                        f'stroke="#FFFFFF" stroke-width="4"/>'
                        f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius + 3:g}" fill="none" '
                        f'stroke="{edge}" stroke-width="1.5"/>')
    return "".join(dots)


def number_art(number: int, colour: str) -> str:
    # The numeral keeps one place on every card, over the dots' area.
    size = 70
    numeral_top = 18
    baseline = numeral_top + size * CAP_HEIGHT
    return glyph(str(number), FIELD_CENTRE[0], baseline, size, colour) + counting_dots(number, colour)


# How an object's art may be recoloured (objects.json `colours`).
COLOUR_CHANGES = {"natural": natural, "brighter": brighter}


def emoji_art(emoji: EmojiShelf, item: dict) -> str:
    width, height = 166, 186
    change = item.get("colours")
    if change is not None and change not in COLOUR_CHANGES:
        raise SystemExit(f"pictures_objects: objects.json: {item['name']!r} has colours {change!r}; "
                         f"expected one of {sorted(COLOUR_CHANGES)}")
    return emoji.fitted(item["emoji"], FIELD_CENTRE[0] - width / 2, FIELD_CENTRE[1] - height / 2, width, height,
                        COLOUR_CHANGES.get(change))


def look_alike_ids(category: str, items: list[dict]) -> dict[str, list[str]]:
    """Each picture's look-alikes as catalogue ids, both ways round: the deal
    keeps them off one board whichever of the two it draws first."""
    names = {item["name"] for item in items}
    pairs: dict[str, set[str]] = {}
    for item in items:
        for other in item.get("look_alikes", []):
            if other not in names or other == item["name"]:
                raise SystemExit(f"pictures_objects: objects.json: {item['name']!r} names look-alike {other!r}, "
                                 f"which is not another picture of {category}")
            pairs.setdefault(item["name"], set()).add(other)
            pairs.setdefault(other, set()).add(item["name"])
    return {f"objects/{category}/{name}": [f"objects/{category}/{o}" for o in sorted(others)]
            for name, others in pairs.items()}


def cover_pattern(kind: str, ink: str) -> str:
    """A <pattern id="cover-pattern"> of the given kind, drawn in `ink`."""
    tiles = {
        "dots": ('width="26" height="26"',
                 f'<circle cx="6.5" cy="6.5" r="4.5" fill="{ink}"/><circle cx="19.5" cy="19.5" r="4.5" fill="{ink}"/>'),
        "stripes": ('width="22" height="22" patternTransform="rotate(45)"',
                    f'<rect x="0" y="0" width="9" height="22" fill="{ink}"/>'),
        "stars": ('width="40" height="40"',
                  f'<path d="{star_points(10, 11, 7.5, 3.4)}" fill="{ink}" stroke="{ink}" stroke-width="1.5" '
                  f'stroke-linejoin="round"/><path d="{star_points(30, 31, 7.5, 3.4)}" fill="{ink}" '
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
    defs = linear_gradient("cover-field", [(0, light), (1, colour)]) + cover_pattern(kind, "#FFFFFF")
    field = ('<rect x="0" y="0" width="208" height="260" fill="url(#cover-field)"/>'
             '<rect x="0" y="0" width="208" height="260" fill="url(#cover-pattern)" opacity="0.38"/>')
    cx, cy = FIELD_CENTRE
    emblem = (RECIPES / "emblems" / f"{category}.svg").read_text()
    art = (f'<circle cx="{cx}" cy="{cy}" r="64" fill="#FFFFFF"/>'
           f'<circle cx="{cx}" cy="{cy}" r="57" fill="none" stroke="{mix(colour, "#FFFFFF", 0.55)}" '
           f'stroke-width="3" stroke-dasharray="6 6" stroke-linecap="round"/>'
           + nested_svg(emblem, cx - 48, cy - 48, 96, 96))
    return card_svg(dark, field, art, defs)


def letter_items(letters: str | list[str], groups: list[list[str]]) -> list[dict]:
    """The letters as objects.json items, each naming the others of its groups."""
    return [{"name": letter, "look_alikes": [o for g in groups if letter in g for o in g if o != letter]}
            for letter in letters]


def add_look_alikes(catalogue: PictureCatalogue, set_name: str, items: list[dict]) -> None:
    for picture_id, others in look_alike_ids(set_name, items).items():
        catalogue.pictures[picture_id]["look_alikes"] = others


def check_letters(font: Font, objects: dict) -> None:
    """Every letter of both alphabets, capital and small, must be in the lettering font."""
    letters = {letter: letter + letter.upper() for letter in objects["alphabet"]["letters"]}
    letters.update({name: letter + letter.upper() for name, letter in objects["cyrillic"]["letters"]})
    require_glyphs(font, letters, "pictures_objects")


def cyrillic_catalogue(out: Path, objects: dict, font_recipe: str) -> PictureCatalogue:
    """The Russian letters on the alphabet's own card, in the capitals' colours, and the
    alphabet's covers with the Russian emblem; all in Russian's media folder."""
    overlay = out / "languages" / RUSSIAN
    catalogue = PictureCatalogue(overlay, overlay / "pictures" / "cards")
    letters = objects["cyrillic"]
    defs, field, edge = face_field("alphabet")
    for i, (name, letter) in enumerate(letters["letters"]):
        colour = GLYPH_COLOURS[i % len(GLYPH_COLOURS)]
        catalogue.add(f"objects/{CYRILLIC_SET}/{name}", name, card_svg(edge, field, letter_art(letter, colour), defs),
                      CARD_WORLD, CARD_PIXELS, "objects/alphabet", font_recipe)
        catalogue.add(f"objects/{CYRILLIC_SMALL_SET}/{name}", name,
                      card_svg(edge, field, small_letter_art(letter, colour), defs),
                      CARD_WORLD, CARD_PIXELS, f"objects/{LOWER_CASE_SET}", font_recipe)
    names = [name for name, _letter in letters["letters"]]
    add_look_alikes(catalogue, CYRILLIC_SET, letter_items(names, letters["capital_look_alikes"]))
    add_look_alikes(catalogue, CYRILLIC_SMALL_SET, letter_items(names, letters["small_look_alikes"]))
    for k, (kind, colour) in enumerate(COVER_LOOKS, start=1):
        catalogue.add(f"covers/{CYRILLIC_SET}/{k}", f"cover_{CYRILLIC_SET}_{k}", cover_svg(CYRILLIC_SET, kind, colour),
                      CARD_WORLD, CARD_PIXELS, "covers/alphabet")
    return catalogue


def main() -> int:
    args = standard_arguments(__doc__.splitlines()[0])
    if args.emoji is None:
        raise SystemExit("pictures_objects: --emoji (the emoji package folder) is needed for the picture cards")
    font = lettering_font(args.font_dir, "pictures_objects")
    font_recipe = f"font Andika Bold {file_digest(font)}"
    objects = json.loads((HERE / "objects.json").read_text())
    check_letters(Font(font), objects)

    # Our own stamp file under this folder: generators run side by side.
    catalogue = PictureCatalogue(args.out, args.out / "pictures" / "cards")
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
            entries = [(item["name"], emoji_art(emoji, item), "") for item in objects[category]]
        for name, art, extra in entries:
            catalogue.add(f"objects/{category}/{name}", name, card_svg(edge, field, art, defs),
                          CARD_WORLD, CARD_PIXELS, f"objects/{category}", extra)
        if category in EMOJI_CATEGORIES:
            add_look_alikes(catalogue, category, objects[category])
        if category == "alphabet":
            letters = objects["alphabet"]
            add_look_alikes(catalogue, category, letter_items(letters["letters"], letters["capital_look_alikes"]))
            # On the alphabet's own field, in the capitals' colours.
            for i, letter in enumerate(letters["letters"]):
                art = small_letter_art(letter, GLYPH_COLOURS[i % len(GLYPH_COLOURS)])
                catalogue.add(f"objects/{LOWER_CASE_SET}/{letter}", letter, card_svg(edge, field, art, defs),
                              CARD_WORLD, CARD_PIXELS, f"objects/{LOWER_CASE_SET}", font_recipe)
            add_look_alikes(catalogue, LOWER_CASE_SET, letter_items(letters["letters"], letters["small_look_alikes"]))

    for category in CATEGORIES:
        for k, (kind, colour) in enumerate(COVER_LOOKS, start=1):
            catalogue.add(f"covers/{category}/{k}", f"cover_{category}_{k}", cover_svg(category, kind, colour),
                          CARD_WORLD, CARD_PIXELS, f"covers/{category}")

    ran = run_jobs(catalogue.root, catalogue.jobs, args.jobs)
    write_json(args.out / "parts" / "pictures_objects.json",
               {"pictures": catalogue.pictures, "sets": catalogue.sets})
    print(f"pictures_objects: {len(catalogue.jobs)} pictures, {ran} drawn")

    russian = cyrillic_catalogue(args.out, objects, font_recipe)
    ran = run_jobs(russian.root, russian.jobs, args.jobs)
    write_json(russian.out / "parts" / "pictures_letters.json", {"pictures": russian.pictures, "sets": russian.sets})
    print(f"pictures_objects: {len(russian.jobs)} Russian letters and covers, {ran} drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
