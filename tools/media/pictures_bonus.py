"""Draws the bonus scene's pictures: stickers, surprise eggs, sparkle and cupboard.

    python3 tools/media/pictures_bonus.py --out DIR --emoji DIR [-j N]

Stickers are emoji art cut out with a white margin (recipes/bonus/sticker.svg);
the eggs, the sparkle and the cupboard are our own drawings. Beside the
pictures, parts/pictures_bonus.json carries the cupboard's layout: where its
sixteen slot centres lie, in world units from the cupboard's centre (y up),
row by row from the top left.
"""

from __future__ import annotations

import sys
from pathlib import Path

from emoji_shelf import EmojiShelf
from media_common import file_digest, run_jobs, standard_arguments, write_json
from svg_drawing import PictureCatalogue, filled_template, lettering_font, mix, star_points

HERE = Path(__file__).resolve().parent
RECIPES = HERE / "recipes" / "bonus"
PIXELS_PER_UNIT = 128

# Cheerful things a child would like to collect; none of them is a card face.
# The slot number is the position in this list, counting from 1.
STICKERS = [
    "rainbow", "glowing-star", "balloon", "birthday-cake", "rocket", "unicorn", "teddy-bear", "butterfly",
    "lady-beetle", "sun-with-face", "party-popper", "lollipop", "soft-ice-cream", "cupcake", "wrapped-gift", "kite",
    "locomotive", "fire-engine", "sailboat", "turtle", "octopus", "tropical-fish", "spouting-whale", "sauropod",
    "hatching-chick", "koala", "hedgehog", "honeybee", "crown", "sunflower", "dolphin", "snail",
]

# Stickers are drawn on a 154-pixel canvas but rasterised at 2.5 times that,
# because the reveal shows them at three times their cupboard size.
STICKER_WORLD, STICKER_PIXELS = (1.2, 1.2), (154, 154)
STICKER_RASTER = (384, 384)
EGG_WORLD, EGG_PIXELS = (1.6, 2.0), (208, 260)
SPARKLE_WORLD, SPARKLE_PIXELS = (2.0, 2.0), (256, 256)
CUPBOARD_WORLD, CUPBOARD_PIXELS = (7.0, 7.0), (896, 896)
SLOT_WORLD, SLOT_PIXELS = (1.3, 1.3), (166, 166)

# The cupboard's cubbies: 4 by 4 at a 1.5 unit pitch, each a little larger
# than the 1.3 unit slot that sits in it, centred on the wooden body (which
# sits a little below the picture's middle, under the crown).
CUBBY_PITCH, CUBBY_SIZE, CUBBY_CENTRE = 192, 176, (448, 464)


def template(name: str, **values: object) -> str:
    return filled_template(RECIPES / name, **values)


def points(corners: list[tuple[float, float]], dy: float = 0) -> str:
    return " ".join(f"{x:g},{y + dy:g}" for x, y in corners)


def sticker_svg(emoji: EmojiShelf, name: str) -> str:
    width, height = STICKER_PIXELS
    size = 122  # leaves room for the white margin and the shadow
    art = emoji.fitted(name, (width - size) / 2, (height - size) / 2 - 2, size, size)
    return template("sticker.svg", width=width, height=height, art=art)


# Egg decorations, drawn over the shell and clipped to it (egg.svg).

def egg_spots(colours: dict) -> str:
    spots = [(52, 70, 13), (120, 44, 10), (150, 98, 16), (84, 118, 11), (40, 150, 15), (124, 160, 12),
             (170, 170, 10), (76, 200, 14), (140, 220, 15), (104, 84, 7), (30, 206, 8), (180, 126, 7)]
    inks = [colours["ink"], "#FFFFFF", colours["accent"]]
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{inks[i % 3]}"/>' for i, (x, y, r) in enumerate(spots))


def zigzag(y: float, depth: float, step: float = 16) -> list[tuple[float, float]]:
    """Corners of a zigzag running across the whole egg, `depth` above and below `y`."""
    return [(-8 + i * step, y - depth if i % 2 == 0 else y + depth) for i in range(int(224 / step) + 1)]


def egg_band(colours: dict) -> str:
    top, bottom = zigzag(122, 8), zigzag(170, 8)
    band = f'<polygon points="{points(top + bottom[::-1])}" fill="{colours["ink"]}"/>'
    edges = "".join(f'<polyline points="{points(edge)}" fill="none" stroke="#FFFFFF" stroke-width="5" '
                    f'stroke-linejoin="round"/>' for edge in (top, bottom))
    dots = "".join(f'<circle cx="{x}" cy="146" r="6" fill="{colours["accent"]}"/>' for x in range(24, 200, 32))
    sprinkles = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" opacity="0.8"/>'
                        for x, y in [(70, 60), (120, 76), (96, 40), (60, 214), (112, 228), (150, 206)])
    return band + edges + dots + sprinkles


def egg_stars(colours: dict) -> str:
    stars = [(60, 64, 16), (128, 48, 11), (150, 110, 18), (78, 130, 13), (40, 180, 15), (118, 178, 17),
             (168, 176, 10), (84, 222, 12), (146, 228, 11), (104, 96, 8)]
    return "".join(f'<path d="{star_points(x, y, r, r * 0.45)}" fill="{colours["ink"] if i % 2 == 0 else "#FFFFFF"}" '
                   f'stroke="{colours["accent"]}" stroke-width="2.5" stroke-linejoin="round"/>'
                   for i, (x, y, r) in enumerate(stars))


def egg_stripes(colours: dict) -> str:
    # The stripes bow downwards so that they seem to wrap round the shell.
    stripes = "".join(f'<path d="M-10 {y} Q104 {y + 22} 218 {y} L218 {y + 14} Q104 {y + 36} -10 {y + 14} Z" '
                      f'fill="{colours["ink"] if i % 2 == 0 else "#FFFFFF"}"/>'
                      for i, y in enumerate(range(40, 250, 34)))
    stitches = "".join(f'<path d="M-10 {y + 24} Q104 {y + 46} 218 {y + 24}" fill="none" stroke="{colours["accent"]}" '
                       f'stroke-width="3" stroke-dasharray="2 9" stroke-linecap="round"/>' for y in range(40, 250, 68))
    return stripes + stitches


# Four looks, each told apart by its pattern as well as its colours.
EGG_DESIGNS = [
    ({"shell": "#8FD3F4", "ink": "#3D8FD8", "accent": "#FFD34D"}, egg_spots),
    ({"shell": "#FFE07A", "ink": "#F26D9A", "accent": "#FFFFFF"}, egg_band),
    ({"shell": "#A6E6B8", "ink": "#FFD23F", "accent": "#E0A100"}, egg_stars),
    ({"shell": "#CDB0F4", "ink": "#8B5CDA", "accent": "#FFFFFF"}, egg_stripes),
]

# The crack runs across the middle; the chip is knocked out of it, on the right.
CRACK = [(0, 128), (18, 112), (34, 138), (52, 116), (70, 142), (88, 118), (104, 140), (122, 114),
         (138, 138), (156, 112), (172, 136), (190, 112), (208, 126)]
CHIP = [(138, 138), (147, 124), (156, 112), (165, 120), (178, 118), (175, 134), (180, 146), (166, 150),
        (156, 160), (148, 150)]


def crack_svg() -> str:
    """A zigzag crack with a white lip under it, two hairline branches, and the chip's dark hollow."""
    return (f'<polyline points="{points(CRACK, 4)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.75" '
            f'stroke-width="4" stroke-linejoin="round"/>'
            f'<polyline points="{points(CRACK)}" fill="none" stroke="#4A2E1E" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="M104 140 L96 156 L102 168 M52 116 L46 100" fill="none" stroke="#4A2E1E" stroke-width="3.5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<polygon points="{points(CHIP)}" fill="url(#egg-hollow)" stroke="#FFF6E4" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<polygon points="{points(CHIP[:6])}" fill="#3A2316" opacity="0.45"/>')


def egg_svg(design: int, tilt: float, cracked: bool) -> str:
    colours, decoration = EGG_DESIGNS[design]
    shell = colours["shell"]
    return template("egg.svg", width=EGG_PIXELS[0], height=EGG_PIXELS[1], tilt=f"{tilt:g}",
                    light=mix(shell, "#FFFFFF", 0.6), shell=shell, deep=mix(shell, "#3B2A4D", 0.25),
                    outline=mix(shell, "#3B2A4D", 0.45), decoration=decoration(colours),
                    crack=crack_svg() if cracked else "")


def cupboard_slots() -> list[tuple[int, int]]:
    """Cubby centres in the cupboard picture's pixels, row by row from the top left."""
    cx, cy = CUBBY_CENTRE
    offsets = [(i - 1.5) * CUBBY_PITCH for i in range(4)]
    return [(round(cx + dx), round(cy + dy)) for dy in offsets for dx in offsets]


def cupboard_svg() -> str:
    half = CUBBY_SIZE / 2
    cubbies = "".join(
        f'<rect x="{x - half:g}" y="{y - half:g}" width="{CUBBY_SIZE}" height="{CUBBY_SIZE}" rx="30" '
        f'fill="url(#cubby)" stroke="#8A5A2B" stroke-width="7"/>'
        f'<path d="M{x - half + 26:g} {y + half - 6:g} H{x + half - 26:g}" stroke="#FFFFFF" stroke-opacity="0.7" '
        f'stroke-width="4" stroke-linecap="round"/>'
        for x, y in cupboard_slots())
    return template("cupboard.svg", width=CUPBOARD_PIXELS[0], height=CUPBOARD_PIXELS[1], cubbies=cubbies)


def slots_in_world() -> list[list[float]]:
    width, height = CUPBOARD_PIXELS
    return [[round((x - width / 2) / PIXELS_PER_UNIT, 4), round((height / 2 - y) / PIXELS_PER_UNIT, 4)]
            for x, y in cupboard_slots()]


def main() -> int:
    args = standard_arguments(__doc__.splitlines()[0])
    if args.emoji is None:
        raise SystemExit("pictures_bonus: --emoji (the emoji package folder) is needed for the stickers")
    font = lettering_font(args.font_dir, "pictures_bonus")

    # Our own folder, with its own stamp file: generators run side by side.
    catalogue = PictureCatalogue(args.out, args.out / "pictures" / "bonus")
    emoji = EmojiShelf(args.emoji, catalogue.root, "pictures_bonus")
    emoji.measure(STICKERS, args.jobs)
    for slot, name in enumerate(STICKERS, start=1):
        catalogue.add(f"stickers/{slot}", str(slot), sticker_svg(emoji, name), STICKER_WORLD, STICKER_RASTER,
                      "stickers")

    for design in range(len(EGG_DESIGNS)):
        for look, tilt, cracked in (("whole", 0, False), ("unused", -7, False), ("cracked", 0, True)):
            catalogue.add(f"eggs/{design}/{look}", f"egg_{design}_{look}", egg_svg(design, tilt, cracked),
                          EGG_WORLD, EGG_PIXELS, f"eggs/{design}")
    crushed = template("egg_crushed.svg", width=EGG_PIXELS[0], height=EGG_PIXELS[1])
    catalogue.add("eggs/end/1", "egg_end_1", crushed, EGG_WORLD, EGG_PIXELS)
    # Entry 0 of the end eggs is never shown: it shares the crushed egg's file.
    catalogue.pictures["eggs/end/0"] = dict(catalogue.pictures["eggs/end/1"], name="egg_end_0")
    catalogue.sets["end_eggs"] = ["eggs/end/0", "eggs/end/1"]

    catalogue.add("effects/sparkle", "sparkle", template("sparkle.svg", width=SPARKLE_PIXELS[0],
                  height=SPARKLE_PIXELS[1]), SPARKLE_WORLD, SPARKLE_PIXELS)
    catalogue.add("bonus/cupboard", "cupboard", cupboard_svg(), CUPBOARD_WORLD, CUPBOARD_PIXELS)
    catalogue.add("bonus/slot_empty", "slot_empty", template("slot_empty.svg", width=SLOT_PIXELS[0],
                  height=SLOT_PIXELS[1]), SLOT_WORLD, SLOT_PIXELS,
                  extra_recipe=f"font Andika Bold {file_digest(font)}")

    ran = run_jobs(catalogue.root, catalogue.jobs, args.jobs)
    write_json(args.out / "parts" / "pictures_bonus.json",
               {"pictures": catalogue.pictures, "sets": catalogue.sets,
                "layout": {"cupboard_slots": slots_in_world()}})
    print(f"pictures_bonus: {len(catalogue.jobs)} pictures, {ran} drawn")
    return 0


if __name__ == "__main__":
    sys.exit(main())
