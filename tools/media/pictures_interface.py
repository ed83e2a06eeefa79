#!/usr/bin/env python3
"""Draws the game's interface art: title, backgrounds, buttons, popups and badges.

Every picture is an SVG put together here from a small kit (glossy discs and
pills, cream panels, outlined words, gold stars) and from our own icon, emblem
and scene recipes in recipes/interface/, then rasterised by rsvg-convert at
128 px per world unit. Drawings are laid out in hundredths of a world unit, so
every number below reads as a size on the game's screen.
"""

from __future__ import annotations

import html
import math
import re
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

import media_common as media
import translations
from lettering import Font, Fitted, fit_text, require_glyphs
from translations import Translate
from svg_drawing import (FONT_FAMILY, PictureCatalogue, Shape, circle, element, group, lettering_font,
                         linear_gradient, nested_svg, number, pill, radial_gradient, rounded, star_points, word)

RECIPES = Path(__file__).resolve().parent / "recipes" / "interface"
PIXELS_PER_UNIT = 128
UNIT = 100  # drawing units per world unit
CREAM = "#FFFDF6"
SHADOW = "#1E3A2C"


@dataclass(frozen=True)
class Colour:
    """One colour of the meadow palette in three shades: highlight, body, outline."""
    light: str
    base: str
    dark: str


GREEN = Colour("#A9E583", "#6CC04A", "#3F8F2E")
SKY = Colour("#A9DDFB", "#4FAEEC", "#2A78B8")
YELLOW = Colour("#FFE27A", "#FFC22E", "#D4900A")
CORAL = Colour("#FFB3A0", "#FF7B62", "#D24F3B")
PURPLE = Colour("#D3BBFA", "#A582EA", "#6E50BA")
TEAL = Colour("#9DEAD9", "#39C2AC", "#1F8C7B")
ORANGE = Colour("#FFCB8A", "#FF9D3A", "#CC6C17")
PINK = Colour("#FFC2DA", "#FF86B4", "#CF5389")
GREY = Colour("#DCE2E8", "#AAB5C1", "#79848F")
GOLD = Colour("#FFF2A6", "#FFC933", "#C9820A")


def pixels(world: float) -> int:
    """Pixel size for a world size: 128 px a unit, rounded to an even number."""
    return max(2, 2 * round(world * PIXELS_PER_UNIT / 2))


# --- Drawing ----------------------------------------------------------------------------------

class Drawing:
    """One picture: its world size, pixel size and the SVG text that draws it."""

    def __init__(self, world_width: float, world_height: float, pixel_size: tuple[int, int] | None = None):
        self.world = (world_width, world_height)
        self.pixels = pixel_size or (pixels(world_width), pixels(world_height))
        # The view box follows the pixel size exactly, so nothing is stretched by the rounding.
        self.width = self.pixels[0] / PIXELS_PER_UNIT * UNIT
        self.height = self.pixels[1] / PIXELS_PER_UNIT * UNIT
        self.defs: list[str] = []
        self.body: list[str] = []
        # (left, top, right, bottom) of each box a fitted word was laid out in.
        self.word_boxes: list[tuple[float, float, float, float]] = []
        self._count = 0
        self._cache: dict[str, str] = {}

    def add(self, *parts: str) -> "Drawing":
        self.body.extend(parts)
        return self

    def define(self, make: Callable[[str], str], key: str | None = None) -> str:
        """Adds a definition made for a fresh id and returns that id (shared when `key` repeats)."""
        if key is not None and key in self._cache:
            return self._cache[key]
        self._count += 1
        name = f"d{self._count}"
        self.defs.append(make(name))
        if key is not None:
            self._cache[key] = name
        return name

    def gradient(self, stops: list[tuple[float, str] | tuple[float, str, float]],
                 x2: float = 0, y2: float = 1) -> str:
        key = repr(("linear", stops, x2, y2))
        return f"url(#{self.define(lambda name: linear_gradient(name, stops, x2, y2), key=key)})"

    def radial(self, stops: list[tuple[float, str, float]]) -> str:
        key = repr(("radial", stops))
        return f"url(#{self.define(lambda name: radial_gradient(name, stops), key=key)})"

    def shadow(self, blur: float, dy: float, opacity: float = 0.28, colour: str = SHADOW) -> str:
        """A filter that draws only the soft shadow of whatever it is given."""
        def make(name: str) -> str:
            return element("filter", (
                element("feGaussianBlur", in_="SourceAlpha", stdDeviation=blur)
                + element("feOffset", dy=dy, result="shade")
                + element("feFlood", flood_color=colour, flood_opacity=opacity)
                + element("feComposite", in2="shade", operator="in")),
                id=name, filterUnits="userSpaceOnUse", x=0, y=0, width=self.width, height=self.height)
        return f"url(#{self.define(make, key=repr(('shadow', blur, dy, opacity, colour)))})"

    def blur(self, deviation: float) -> str:
        def make(name: str) -> str:
            return element("filter", element("feGaussianBlur", stdDeviation=deviation), id=name,
                           filterUnits="userSpaceOnUse", x=0, y=0, width=self.width, height=self.height)
        return f"url(#{self.define(make, key=repr(('blur', deviation)))})"

    def clip(self, shape: Shape) -> str:
        return f"url(#{self.define(lambda name: element('clipPath', shape.draw(), id=name))})"

    def recipe(self, relative: str, x: float, y: float, width: float, height: float) -> str:
        """Places one of our SVG recipes into a box as a reusable definition; returns its id."""
        text = (RECIPES / relative).read_text()
        return self.define(lambda name: nested_svg(text, x, y, width, height, overflow="visible", id=name),
                           key=repr((relative, x, y, width, height)))

    def words(self) -> list[str]:
        """Every text the picture draws, its recipes' too."""
        return [html.unescape(text) for text in re.findall(r"<text[^>]*>([^<]*)</text>", self.svg())]

    def svg(self) -> str:
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.pixels[0]}" height="{self.pixels[1]}" '
                f'viewBox="0 0 {number(self.width)} {number(self.height)}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


# --- The kit ----------------------------------------------------------------------------------

def glossy(d: Drawing, shape: Shape, colour: Colour, outline: float, lift: float) -> list[str]:
    """A soft body lit from above: shadow below, gradient, gloss on the upper half, soft dark rim."""
    x, y, w, h = shape.box
    gloss = element("rect", x=x, y=y, width=w, height=h * 0.5,
                    fill=d.gradient([(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)]), clip_path=d.clip(shape))
    return [
        shape.draw(fill="#000", filter=d.shadow(blur=lift * 0.8, dy=lift)),
        shape.draw(fill=d.gradient([(0, colour.light), (0.5, colour.base), (1, colour.base)])),
        gloss,
        shape.draw(fill="none", stroke=colour.dark, stroke_width=outline),
    ]


def icon(d: Drawing, name: str, cx: float, cy: float, size: float, colour: str = "#FFFFFF",
         shade: str | None = None, mirror: bool = False) -> list[str]:
    """One of our white icons, over a faint offset copy in the button's own dark shade."""
    ref = f"#{d.recipe(f'icons/{name}.svg', cx - size / 2, cy - size / 2, size, size)}"
    flip = f"matrix(-1 0 0 1 {number(2 * cx)} 0)" if mirror else None
    parts = [element("use", href=ref, color=colour)]
    if shade:
        parts.insert(0, group(element("use", href=ref, color=shade), opacity=0.45,
                              transform=f"translate(0 {number(size * 0.04)})"))
    return [group(*parts, transform=flip)] if flip else parts


def sticker(d: Drawing, ref: str, outlines: list[tuple[str, float]], lift: float = 0.0) -> list[str]:
    """Draws a definition with outlines round its outside, widest first, like a cut-out sticker."""
    parts = []
    if lift:
        colour, width = outlines[0]
        parts.append(element("use", href=ref, stroke=colour, stroke_width=width, stroke_linejoin="round",
                             filter=d.shadow(blur=lift, dy=lift)))
    for colour, width in outlines:
        parts.append(element("use", href=ref, stroke=colour, stroke_width=width, stroke_linejoin="round"))
    parts.append(element("use", href=ref))
    return parts


def gold_star(d: Drawing, cx: float, cy: float, r: float, turn: float = 0.0) -> list[str]:
    path = star_points(cx, cy, r, r * 0.5, turn=turn)
    return [
        element("path", d=path, fill="#FFFFFF", stroke="#FFFFFF", stroke_width=r * 0.42, stroke_linejoin="round",
                filter=d.shadow(blur=r * 0.08, dy=r * 0.08, opacity=0.22)),
        element("path", d=path, fill="#FFFFFF", stroke="#FFFFFF", stroke_width=r * 0.42, stroke_linejoin="round"),
        element("path", d=path, fill=d.gradient([(0, GOLD.light), (0.6, GOLD.base), (1, "#F5A913")]),
                stroke="#E09A12", stroke_width=r * 0.14, stroke_linejoin="round"),
        element("ellipse", cx=cx - r * 0.18, cy=cy - r * 0.2, rx=r * 0.16, ry=r * 0.09, fill="#FFFFFF", opacity=0.7,
                transform=f"rotate(-30 {number(cx - r * 0.18)} {number(cy - r * 0.2)})"),
    ]


def small_heart(d: Drawing, cx: float, cy: float, r: float) -> list[str]:
    """The first board's mark where the others have stars: less than one star, and loved by small children."""
    top = cy - r * 0.55
    path = (f"M{number(cx)} {number(cy + r * 0.85)} "
            f"C{number(cx - r * 1.25)} {number(cy + r * 0.05)} {number(cx - r * 1.0)} {number(top - r * 0.55)} "
            f"{number(cx)} {number(top)} "
            f"C{number(cx + r * 1.0)} {number(top - r * 0.55)} {number(cx + r * 1.25)} {number(cy + r * 0.05)} "
            f"{number(cx)} {number(cy + r * 0.85)} Z")
    return [
        element("path", d=path, fill="#FFFFFF", stroke="#FFFFFF", stroke_width=r * 0.42, stroke_linejoin="round",
                filter=d.shadow(blur=r * 0.08, dy=r * 0.08, opacity=0.22)),
        element("path", d=path, fill=d.gradient([(0, "#FF9FB0"), (0.6, "#FF5C7A"), (1, "#E23C5E")]),
                stroke="#C42E4E", stroke_width=r * 0.12, stroke_linejoin="round"),
        element("ellipse", cx=cx - r * 0.42, cy=top + r * 0.05, rx=r * 0.18, ry=r * 0.1, fill="#FFFFFF", opacity=0.7,
                transform=f"rotate(-35 {number(cx - r * 0.42)} {number(top + r * 0.05)})"),
    ]


def sparkle(cx: float, cy: float, r: float, fill: str, **extra: object) -> str:
    """A four-pointed twinkle with curved sides."""
    k = r * 0.18
    d = (f"M{number(cx)} {number(cy - r)} Q{number(cx + k)} {number(cy - k)} {number(cx + r)} {number(cy)} "
         f"Q{number(cx + k)} {number(cy + k)} {number(cx)} {number(cy + r)} "
         f"Q{number(cx - k)} {number(cy + k)} {number(cx - r)} {number(cy)} "
         f"Q{number(cx - k)} {number(cy - k)} {number(cx)} {number(cy - r)} Z")
    return element("path", d=d, fill=fill, **extra)


OUTLINE = 0.16  # the white or dark rim round an outlined word, in font sizes


def outlined_word(d: Drawing, text: str, cx: float, baseline: float, size: float, fill: str,
                  outline: str, lift: float = 0.0) -> list[str]:
    ref = d.define(lambda name: word(text, cx, baseline, size, fill, id=name))
    return sticker(d, f"#{ref}", [(outline, size * OUTLINE)], lift=lift)


def fitted(d: Drawing, font: Font, text: str, cx: float, middle: float, size: float, width: float,
           room: float = 0.0) -> Fitted:
    """Lays out a word centred on (cx, middle) to fit `width`, on two lines if `room` is
    high enough for them, and notes the box it must stay in. Plain words keep the
    outlined ones' margin too, so no letter's ink touches the edge."""
    layout = fit_text(font, text, size, width, middle, room, outline=OUTLINE)
    half_height = max(room, size * 1.2) / 2
    d.word_boxes.append((cx - width / 2, middle - half_height, cx + width / 2, middle + half_height))
    return layout


def fitted_outlined_word(d: Drawing, font: Font, text: str, cx: float, middle: float, size: float, width: float,
                         fill: str, outline: str, room: float = 0.0, lift: float = 0.0) -> list[str]:
    """An outlined word fitted to its box (see `fitted`)."""
    layout = fitted(d, font, text, cx, middle, size, width, room)
    return [part for line, baseline in zip(layout.lines, layout.baselines)
            for part in outlined_word(d, line, cx, baseline, layout.size, fill, outline, lift)]


def fitted_plain_word(d: Drawing, font: Font, text: str, cx: float, middle: float, size: float, width: float,
                      fill: str, room: float = 0.0) -> list[str]:
    """A plain word fitted to its box (see `fitted`)."""
    layout = fitted(d, font, text, cx, middle, size, width, room)
    return [word(line, cx, baseline, layout.size, fill) for line, baseline in zip(layout.lines, layout.baselines)]


def panel(d: Drawing, shape: Shape, accent: Colour) -> list[str]:
    """A cream card with a thick soft rim and a stitched seam, the look of every popup."""
    x, y, w, h = shape.box
    inset = 17
    seam = rounded(x + inset, y + inset, w - 2 * inset, h - 2 * inset, shape.geometry["rx"] - inset)
    return [
        shape.draw(fill="#000", filter=d.shadow(blur=8, dy=8, opacity=0.3)),
        shape.draw(fill=d.gradient([(0, CREAM), (1, "#FFF1D8")]), stroke=accent.base, stroke_width=10),
        shape.grown(5).draw(fill="none", stroke=accent.dark, stroke_width=3.5, opacity=0.8),
        seam.draw(fill="none", stroke=accent.light, stroke_width=3.5, stroke_dasharray="11 9", stroke_linecap="round"),
    ]


def slash(cx: float, cy: float, size: float) -> list[str]:
    """The "off" mark across an icon: coral, with a white border so it reads on grey."""
    a, b = cx - size * 0.38, cx + size * 0.38
    line = f"M{number(a)} {number(cy - size * 0.38)} L{number(b)} {number(cy + size * 0.38)}"
    return [element("path", d=line, stroke="#FFFFFF", stroke_width=size * 0.24, stroke_linecap="round"),
            element("path", d=line, stroke=CORAL.base, stroke_width=size * 0.13, stroke_linecap="round")]


# --- Pictures ---------------------------------------------------------------------------------

def round_button(icon_name: str, colour: Colour, world: float = 1.4, off: bool = False,
                 mirror: bool = False, icon_scale: float = 0.52) -> Drawing:
    d = Drawing(world, world)
    s = d.width
    body = circle(s / 2, s * 0.48, s * 0.43)
    face = GREY if off else colour
    d.add(*glossy(d, body, face, outline=s * 0.04, lift=s * 0.03))
    size = s * icon_scale
    d.add(*icon(d, icon_name, s / 2, s * 0.48, size, colour="#F5F7FA" if off else "#FFFFFF",
                shade=face.dark, mirror=mirror))
    if off:
        d.add(*slash(s / 2, s * 0.48, size))
    return d


def pill_button(world_width: float, world_height: float, colour: Colour, icon_name: str,
                label: str | None = None, font: Font | None = None) -> Drawing:
    d = Drawing(world_width, world_height)
    w, h = d.width, d.height
    margin = h * 0.08
    body = pill(margin, margin * 0.7, w - 2 * margin, h - 2.3 * margin)
    d.add(*glossy(d, body, colour, outline=h * 0.045, lift=h * 0.035))
    cy = margin * 0.7 + body.box[3] / 2
    size = body.box[3] * (0.84 if label is None else 0.72)
    if label is None:
        d.add(*icon(d, icon_name, w / 2, cy, size, shade=colour.dark))
        return d
    gap = size * 0.05
    # Icon and word keep clear of the pill's round ends.
    x, y, bw, bh = body.box
    end = bh * 0.3
    room = bw - 2 * end - size * 0.8 - gap
    layout = fit_text(font, label, bh * 0.56, room, cy, outline=OUTLINE)
    d.word_boxes.append((x + end + size * 0.8 + gap, y, x + bw - end, y + bh))
    text_width = font.width(label) * layout.size
    left = w / 2 - (size * 0.8 + gap + text_width) / 2
    d.add(*icon(d, icon_name, left + size * 0.4, cy, size * 0.8, shade=colour.dark))
    d.add(*outlined_word(d, label, left + size * 0.8 + gap + text_width / 2, layout.baselines[0], layout.size,
                         "#FFFFFF", colour.dark))
    return d


DIFFICULTY_WORLD = (5.5, 1.6)


def difficulty_body(d: Drawing) -> Shape:
    margin = 18  # room for the golden glow, the same on both looks so they line up
    return pill(margin, margin - 1, d.width - 2 * margin, d.height - 2 * margin - 1)


def difficulty_marks_width(stars: int, bh: float) -> tuple[float, float]:
    """(width of the stars or the heart, gap before the word) on a difficulty button."""
    star_r = bh * 0.25 if stars < 3 else bh * 0.22
    heart_r = bh * 0.2
    return (star_r * 2.0 * (stars - 1) + star_r * 2 if stars else heart_r * 2), bh * 0.16


def difficulty_word_room(stars: int) -> tuple[float, float]:
    """(width, height) the word has on a difficulty button beside its marks, clear of the round ends."""
    body = difficulty_body(Drawing(*DIFFICULTY_WORLD))
    bw, bh = body.box[2], body.box[3]
    marks, gap = difficulty_marks_width(stars, bh)
    return bw - bh * 0.6 - marks - gap, bh * 0.8


def difficulty_word_size(font: Font, levels: list[tuple[str, int]]) -> float:
    """One size for the words of every difficulty button, the largest at which each fits."""
    bh = difficulty_body(Drawing(*DIFFICULTY_WORLD)).box[3]
    sizes = []
    for label, stars in levels:
        width, room = difficulty_word_room(stars)
        sizes.append(fit_text(font, label, bh * 0.6, width, 0, room, outline=OUTLINE).size)
    return min(sizes)


def difficulty_button(label: str, stars: int, colour: Colour, selected: bool, font: Font,
                      word_size: float | None = None) -> Drawing:
    d = Drawing(*DIFFICULTY_WORLD)
    body = difficulty_body(d)
    x, y, bw, bh = body.box
    if selected:
        d.add(body.grown(7).draw(fill="none", stroke="#FFD84A", stroke_width=14, filter=d.blur(3.5)),
              body.grown(6).draw(fill="none", stroke="#FFC928", stroke_width=10),
              body.grown(6).draw(fill="none", stroke="#FFF3B0", stroke_width=3))
    d.add(*glossy(d, body, colour, outline=6, lift=4))
    cy = y + bh / 2
    # Stars and word are centred together; the word has one size on every button.
    # No stars at all (the first board) shows a small heart in their place.
    star_r = bh * 0.25 if stars < 3 else bh * 0.22
    spacing = star_r * 2.0
    heart_r = bh * 0.2
    stars_width, gap = difficulty_marks_width(stars, bh)
    room_width, room_height = difficulty_word_room(stars)
    layout = fit_text(font, label, word_size or bh * 0.6, room_width, cy, room_height, outline=OUTLINE)
    word_width = max(font.width(line) for line in layout.lines) * layout.size
    left = x + bw / 2 - (stars_width + gap + word_width) / 2
    end = bh * 0.3
    d.word_boxes.append((x + end + stars_width + gap, y, x + bw - end, y + bh))
    if not stars:
        d.add(*small_heart(d, left + heart_r, cy, heart_r))
    for i in range(stars):
        lift = -bh * 0.07 if stars == 3 and i == 1 else 0
        d.add(*gold_star(d, left + star_r + i * spacing, cy + lift, star_r, turn=(i - (stars - 1) / 2) * 10))
    for line, baseline in zip(layout.lines, layout.baselines):
        d.add(*outlined_word(d, line, left + stars_width + gap + word_width / 2, baseline, layout.size,
                             "#FFFFFF", colour.dark))
    if selected:
        d.add(sparkle(x + bw - bh * 0.18, y + bh * 0.05, 11, "#FFFFFF"),
              sparkle(x + bh * 0.2, y + bh * 0.98, 8, "#FFFFFF"))
    return d


def category_tile(emblem: str, colour: Colour) -> Drawing:
    d = Drawing(2.6, 2.6)
    s = d.width
    margin = s * 0.05
    body = rounded(margin, margin * 0.8, s - 2 * margin, s - 2 * margin, s * 0.2)
    d.add(*glossy(d, body, colour, outline=s * 0.03, lift=s * 0.022))
    cx, cy = s / 2, margin * 0.8 + body.box[3] / 2
    d.add(element("circle", cx=cx, cy=cy, r=s * 0.33, fill="#FFFFFF", opacity=0.3))
    size = s * 0.62
    ref = f"#{d.recipe(f'emblems/{emblem}.svg', cx - size / 2, cy - size / 2, size, size)}"
    # Outline widths are in the emblem's own 100-unit box.
    d.add(*sticker(d, ref, [("#FFFFFF", 11)], lift=2))
    return d


def title(font: Font) -> Drawing:
    d = Drawing(6.5, 4)
    w = d.width
    scene = d.recipe("scenes/title_meadow.svg", 0, 0, w, d.height)
    d.add(element("use", href=f"#{scene}"))
    colours = ["#FF6352", "#FFAE1A", "#4CBD45", "#36A4F2", "#9C68E8", "#FF6FA8"]
    tilts = [-9, 6, -5, 8, -6, 7]
    bounces = [0, -10, 4, -8, 6, -6]
    size = 124
    letters = []
    # The two lines sit a little apart sideways, which keeps the words bouncing.
    for text, baseline, shift, offset in (("Memory", 138, 0, -14), ("Meadow", 262, 3, 10)):
        spacing = size * 0.03
        total = font.width(text) * size + spacing * (len(text) - 1)
        left = w / 2 - total / 2 + offset
        for i, char in enumerate(text):
            advance = font.advance(char) * size
            cx = left + advance / 2
            base = baseline + bounces[(i + shift) % 6]
            middle = base - font.cap_height * size / 2
            letters.append(word(char, cx, base, size, colours[(i + shift) % 6],
                                transform=f"rotate({tilts[(i + shift) % 6]} {number(cx)} {number(middle)})"))
            left += advance + spacing
    ref = d.define(lambda name: group(*letters, id=name))
    d.add(*sticker(d, f"#{ref}", [("#FFFFFF", 22)], lift=5))
    return d


def background(name: str, width: float = 7.5, height: float = 13.4) -> Drawing:
    d = Drawing(width, height)
    scene = d.recipe(f"scenes/{name}.svg", 0, 0, d.width, d.height)
    return d.add(element("use", href=f"#{scene}"))


def wide_background(name: str) -> Drawing:
    # As wide as a 21:9 window at the 7.5 units of a landscape window's height.
    return background(f"{name}_wide", 17.8, 7.5)


def strip_panel(d: Drawing, shape: Shape, accent: Colour, strip_height: float) -> None:
    """A panel with a coloured strip across its top for its title, ruled off below."""
    d.add(*panel(d, shape, accent))
    w = d.width
    strip = element("rect", x=22, y=22, width=w - 44, height=strip_height,
                    fill=d.gradient([(0, accent.light), (1, accent.base)]), clip_path=d.clip(shape))
    d.add(strip,
          element("path", d=f"M22 {number(22 + strip_height)} H{w - 22}", stroke=accent.dark, stroke_width=4),
          shape.draw(fill="none", stroke=accent.base, stroke_width=10),
          shape.grown(5).draw(fill="none", stroke=accent.dark, stroke_width=3.5, opacity=0.8))


def panel_backdrop() -> Drawing:
    # Stretched over the whole screen by the game, so two pixels are enough.
    d = Drawing(7.5, 13.4, pixel_size=(2, 2))
    return d.add(element("rect", x=-1, y=-1, width=d.width + 2, height=d.height + 2, fill="#000", fill_opacity=0.55))


def win_panel() -> Drawing:
    d = Drawing(6, 5.5)
    w = d.width
    middle = w / 2
    d.add(*panel(d, rounded(40, 84, w - 80, 432, 56), YELLOW))
    # The ribbon: an arched band whose notched tails reach out past the panel's sides.
    band_half = 232
    for side in (-1, 1):
        outer, inner = middle + side * 290, middle + side * 206
        notch = outer - side * 26
        tail = f"M{inner} 70 L{outer} 70 L{notch} 108 L{outer} 146 L{inner} 146 Z"
        fold = f"M{inner} 146 L{middle + side * band_half} 130 L{inner} 118 Z"
        d.add(element("path", d=tail, fill="#000", filter=d.shadow(blur=3, dy=3, opacity=0.2)),
              element("path", d=tail, fill=CORAL.dark, stroke="#B23F2E", stroke_width=5, stroke_linejoin="round"),
              element("path", d=fold, fill="#9E3526"))
    left, right = middle - band_half, middle + band_half
    band = f"M{left} 50 Q{middle} 12 {right} 50 L{right} 130 Q{middle} 92 {left} 130 Z"
    d.add(element("path", d=band, fill="#000", filter=d.shadow(blur=4, dy=4, opacity=0.25)),
          element("path", d=band, fill=d.gradient([(0, CORAL.light), (0.5, CORAL.base), (1, CORAL.base)]),
                  stroke=CORAL.dark, stroke_width=6, stroke_linejoin="round"),
          element("path", d=f"M{left + 22} 60 Q{middle} 26 {right - 22} 60", fill="none", stroke="#FFFFFF",
                  stroke_width=3.5, stroke_dasharray="10 8", stroke_linecap="round", opacity=0.7))
    for dx, r in ((-124, 20), (0, 26), (124, 20)):
        top = 31 + 19 * (dx / band_half) ** 2  # the band's arched top edge at dx
        d.add(*gold_star(d, middle + dx, top + 40, r))
    for x, y, r in ((80, 180, 7), (522, 200, 9), (92, 470, 9), (508, 464, 7)):
        d.add(sparkle(x, y, r * 1.6, YELLOW.base, opacity=0.8))
    return d


def settings_panel() -> Drawing:
    d = Drawing(5.5, 6)
    w = d.width
    shape = rounded(22, 22, w - 44, 548, 52)
    strip_panel(d, shape, SKY, 108)
    d.add(*icon(d, "gear", w / 2, 76, 86, shade=SKY.dark))
    return d


def rateus_panel() -> Drawing:
    d = Drawing(6, 4.5)
    w = d.width
    d.add(*panel(d, rounded(24, 80, w - 48, 346, 52), PURPLE))
    for dx, dy, r in ((-184, 84, 32), (-94, 66, 37), (0, 56, 44), (94, 66, 37), (184, 84, 32)):
        d.add(*gold_star(d, w / 2 + dx, dy, r, turn=dx / 20))
    return d


def label_badge(world_width: float, rim: Colour) -> Drawing:
    d = Drawing(world_width, 0.9)
    w, h = d.width, d.height
    body = pill(5, 4, w - 10, h - 12)
    d.add(body.draw(fill="#000", filter=d.shadow(blur=3, dy=3, opacity=0.25)),
          body.draw(fill=d.gradient([(0, "#FFFFFF"), (1, "#FFF6E0")]), stroke=rim.base, stroke_width=6),
          body.grown(3).draw(fill="none", stroke=rim.dark, stroke_width=2.5, opacity=0.7))
    return d


def lucky_popup(font: Font, _: Translate) -> Drawing:
    d = Drawing(3.5, 2.2)
    w, h = d.width, d.height
    cx, cy = w / 2, h / 2 - 3
    burst = star_points(cx, cy, w * 0.47, w * 0.41, points=16, squash=(h * 0.44) / (w * 0.47))
    d.add(element("path", d=burst, fill="#000", filter=d.shadow(blur=4, dy=4)),
          element("path", d=burst, fill=d.gradient([(0, "#FFF3A0"), (0.6, GOLD.base), (1, "#FFB21F")]),
                  stroke=ORANGE.dark, stroke_width=5, stroke_linejoin="round"),
          element("ellipse", cx=cx, cy=cy, rx=w * 0.38, ry=h * 0.32,
                  fill=d.radial([(0, "#FFFFFF", 0.6), (0.7, "#FFFFFF", 0.25), (1, "#FFFFFF", 0)])))
    clover = 80
    # Clover and word stay within the burst's inner ring.
    inner = w * 0.8
    room = inner - clover
    layout = fit_text(font, _("Lucky!"), 54, room, cy, h * 0.6, outline=OUTLINE)
    text_width = max(font.width(line) for line in layout.lines) * layout.size
    left = cx - (clover + text_width) / 2
    d.word_boxes.append((cx - inner / 2 + clover, cy - h * 0.3, cx + inner / 2, cy + h * 0.3))
    ref = f"#{d.recipe('emblems/clover.svg', left - 4, cy - clover / 2, clover, clover)}"
    d.add(*sticker(d, ref, [("#FFFFFF", 12)], lift=1.5))
    for line, baseline in zip(layout.lines, layout.baselines):
        d.add(*outlined_word(d, line, left + clover + text_width / 2, baseline, layout.size, "#3FAE3A", "#FFFFFF",
                             lift=1.5))
    return d


def score(text: str, font: Font) -> Drawing:
    d = Drawing(1.4, 0.9)
    w, h = d.width, d.height
    size = 66
    ref = d.define(lambda name: word(text, w / 2, h / 2 + font.cap_height * size / 2 - 2, size,
                                     d.gradient([(0, "#FFF6B0"), (0.5, GOLD.base), (1, "#F59E0B")]), id=name))
    d.add(*sticker(d, f"#{ref}", [("#FFFFFF", 16), ("#C26A08", 7)], lift=2))
    return d


def coin() -> Drawing:
    d = Drawing(0.8, 0.8)
    s = d.width
    c = s / 2
    d.add(element("circle", cx=c, cy=c, r=s * 0.45, fill=d.gradient([(0, "#FFE680"), (0.5, "#FFC52E"), (1, "#F0A30F")]),
                  stroke="#B97A06", stroke_width=s * 0.05),
          element("circle", cx=c, cy=c, r=s * 0.34, fill=d.gradient([(0, "#F3A712"), (1, "#FFD54A")]),
                  stroke="#D99211", stroke_width=s * 0.025),
          element("path", d=star_points(c, c + s * 0.01, s * 0.24, s * 0.11),
                  fill=d.gradient([(0, "#FFF7C2"), (1, "#FFD23F")]), stroke="#D99211",
                  stroke_width=s * 0.04, stroke_linejoin="round"),
          element("ellipse", cx=c - s * 0.2, cy=c - s * 0.22, rx=s * 0.1, ry=s * 0.05, fill="#FFFFFF", opacity=0.75,
                  transform=f"rotate(-40 {number(c - s * 0.2)} {number(c - s * 0.22)})"),
          sparkle(c + s * 0.28, c - s * 0.3, s * 0.09, "#FFFFFF"))
    return d


def found_tick() -> Drawing:
    """The green tick a found pair wears in its corner until the board is won."""
    return round_button("check", GREEN, world=0.8, icon_scale=0.62)


def coin_burst() -> Drawing:
    d = Drawing(1.6, 1.6)
    c = d.width / 2
    sparks = []
    for i in range(12):
        angle = math.radians(i * 30)
        r = c * 0.7
        x, y = c + r * math.cos(angle), c + r * math.sin(angle)
        if i % 2 == 0:
            sparks.append(sparkle(x, y, 13, "#FFD23F", stroke="#FFF2A6", stroke_width=2))
        else:
            sparks.append(element("circle", cx=x, cy=y, r=5.5, fill="#FFE27A"))
        x, y = c + c * 0.45 * math.cos(angle + 0.26), c + c * 0.45 * math.sin(angle + 0.26)
        sparks.append(element("circle", cx=x, cy=y, r=3, fill="#FFF6C4"))
    d.add(group(*sparks, filter=d.blur(4), opacity=0.8), group(*sparks))
    return d


def firework(colour: Colour) -> Drawing:
    d = Drawing(3, 3)
    c = d.width / 2
    glow, sparks = [], []
    for i in range(18):
        angle = math.radians(i * 20 + 5)
        long = i % 2 == 0
        reach = 126 if long else 96
        cos, sin = math.cos(angle), math.sin(angle)
        trail = f"M{number(c + 26 * cos)} {number(c + 26 * sin)} L{number(c + reach * 0.78 * cos)} {number(c + reach * 0.78 * sin)}"
        sparks.append(element("path", d=trail, stroke=colour.light, stroke_width=3, stroke_linecap="round", opacity=0.7))
        for step in (0.45, 0.62, 0.8, 1.0):
            x, y = c + reach * step * cos, c + reach * step * sin
            r = (2.5 + 4.5 * step) * (1 if long else 0.8)
            glow.append(element("circle", cx=x, cy=y, r=r * 1.8, fill=colour.base))
            sparks.append(element("circle", cx=x, cy=y, r=r, fill=colour.base if step > 0.7 else colour.light))
        if long:
            x, y = c + (reach + 12) * cos, c + (reach + 12) * sin
            sparks.append(sparkle(x, y, 9, "#FFFFFF"))
    d.add(group(*glow, filter=d.blur(6), opacity=0.55),
          element("circle", cx=c, cy=c, r=40, fill=d.radial([(0, "#FFFFFF", 0.95), (0.4, colour.light, 0.7),
                                                              (1, colour.light, 0)])),
          group(*sparks))
    return d


def gate_panel(font: Font, _: Translate) -> Drawing:
    """The grown-ups' check: a card with a padlock, its instruction drawn in, so it reads without the game's font."""
    d = Drawing(6.9, 8.6)
    w = d.width
    shape = rounded(22, 22, w - 44, d.height - 44, 52)
    strip_panel(d, shape, PURPLE, 118)
    d.add(*icon(d, "lock", 92, 81, 78, shade=PURPLE.dark))
    # Between the padlock and the close button at the strip's right end.
    title_cx = w / 2 + 30
    half = min(title_cx - (92 + 39 + 10), (w - 115) - title_cx)
    d.add(*fitted_outlined_word(d, font, _("Grown-ups only"), title_cx, 81, 50, 2 * half, "#FFFFFF", PURPLE.dark,
                                room=104))
    # Two lines of it still clear the sum the scene sets below.
    d.add(*fitted_plain_word(d, font, _("Type the answer to go on:"), w / 2, 196 - font.cap_height * 36 / 2, 36,
                             w - 120, "#2A4A7A", room=66))
    return d


def gate_panel_wide(font: Font, _: Translate) -> Drawing:
    """The check for a landscape window: one strip that says it all, the sum and keypad side by side below."""
    d = Drawing(9.6, 4.2)
    w = d.width
    shape = rounded(22, 22, w - 44, d.height - 44, 52)
    strip_panel(d, shape, PURPLE, 88)
    d.add(*icon(d, "lock", 84, 66, 64, shade=PURPLE.dark))
    # Smaller than the portrait title and a little left of the middle, so the
    # close button at the strip's right end covers none of it.
    title_cx = w / 2 - 15
    half = min(title_cx - (84 + 32 + 10), (w - 116) - title_cx)
    d.add(*fitted_outlined_word(d, font, _("Grown-ups only: type the answer"), title_cx, 66, 36, 2 * half,
                                "#FFFFFF", PURPLE.dark, room=80))
    return d


def rest_panel(font: Font, _: Translate) -> Drawing:
    """The calm end of play: a sleepy moon among stars, and the words drawn in."""
    d = Drawing(6.4, 6.4)
    w, h = d.width, d.height
    d.add(*panel(d, rounded(22, 22, w - 44, h - 44, 60), SKY))
    moon = f"M{number(w / 2 + 30)} 80 A110 110 0 1 0 {number(w / 2 + 30)} 300 A150 150 0 0 1 {number(w / 2 + 30)} 80 Z"
    d.add(element("path", d=moon, fill=d.gradient([(0, GOLD.light), (1, GOLD.base)]), stroke=GOLD.dark, stroke_width=5))
    for x, y, r in ((120, 120, 22), (510, 150, 26), (470, 300, 16), (150, 300, 14)):
        d.add(*gold_star(d, x, y, r))
    size, small = 74, 32
    width = w - 140  # inside the stitched seam
    d.add(*fitted_outlined_word(d, font, _("Time to rest"), w / 2, 390 - font.cap_height * size / 2, size, width,
                                SKY.dark, "#FFFFFF"))
    # The line below has the panel's foot to spread onto two lines.
    d.add(*fitted_plain_word(d, font, _("A grown-up can let you play on."), w / 2,
                             448 - font.cap_height * small / 2, small, width, "#2A4A7A", room=100))
    return d


def gate_glyph(text: str, font: Font) -> Drawing:
    """A digit or sign of the check's sum, drawn as a picture so it shows without the game's font."""
    d = Drawing(0.7, 0.95)
    size = 86
    d.add(*outlined_word(d, text, d.width / 2, d.height / 2 + font.cap_height * size / 2, size, "#2A4A7A",
                         "#FFFFFF"))
    return d


def gate_slot(text: str | None, font: Font) -> Drawing:
    """One place of the typed answer: empty, or holding the digit typed there."""
    d = Drawing(0.85, 1.05)
    w, h = d.width, d.height
    body = rounded(5, 5, w - 10, h - 14, 14)
    d.add(body.draw(fill="#000", filter=d.shadow(blur=3, dy=3, opacity=0.2)),
          body.draw(fill="#FFFFFF", stroke=SKY.base, stroke_width=5))
    if text is None:
        d.add(element("path", d=f"M{number(w * 0.25)} {number(h * 0.72)} H{number(w * 0.75)}",
                      stroke=SKY.dark, stroke_width=6, stroke_linecap="round"))
    else:
        size = 76
        d.add(word(text, w / 2, (h - 9) / 2 + font.cap_height * size / 2, size, "#2A4A7A"))
    return d


def gate_key(digit: int, font: Font) -> Drawing:
    """A key of the check's keypad: a glossy square with its digit on it."""
    d = Drawing(1.25, 1.25)
    s = d.width
    body = rounded(s * 0.06, s * 0.05, s * 0.88, s * 0.86, s * 0.2)
    d.add(*glossy(d, body, SKY, outline=s * 0.035, lift=s * 0.03))
    size = 74
    d.add(*outlined_word(d, str(digit), s / 2, s * 0.48 + font.cap_height * size / 2, size, "#FFFFFF",
                         SKY.dark))
    return d


def gate_wait(font: Font, _: Translate) -> Drawing:
    """Lies over the keypad while it rests after three wrong answers, so no key can be pressed."""
    d = Drawing(6.6, 2.8)
    w, h = d.width, d.height
    body = rounded(8, 8, w - 16, h - 24, 40)
    d.add(body.draw(fill="#000", filter=d.shadow(blur=5, dy=5, opacity=0.25)),
          body.draw(fill="#FFF6E0", stroke=CORAL.base, stroke_width=7))
    d.add(*icon(d, "lock", w / 2, 78, 80, colour=CORAL.base))
    width = w - 80
    d.add(*fitted_plain_word(d, font, _("Three wrong answers."), w / 2, 168 - font.cap_height * 40 / 2, 40, width,
                             CORAL.dark),
          *fitted_plain_word(d, font, _("The keys rest for half a minute."), w / 2, 222 - font.cap_height * 36 / 2,
                             36, width, "#2A4A7A"))
    return d


def corner_panel(font: Font, _: Translate, world_width: float, world_height: float, close_at: float,
                 strip_height: float = 108) -> Drawing:
    """The grown-ups' corner: a cream card with a key in its strip, tall for portrait, wide for landscape."""
    d = Drawing(world_width, world_height)
    w = d.width
    shape = rounded(22, 22, w - 44, d.height - 44, 52)
    strip_panel(d, shape, TEAL, strip_height)
    middle = 22 + strip_height / 2
    d.add(*icon(d, "key", 90, middle, strip_height * 0.68, shade=TEAL.dark))
    # Centred between the key and the close button the scene puts at the strip's
    # right end, `close_at` from the right edge.
    half = min(w / 2 - (90 + strip_height * 0.34 + 10), (w - close_at - 10) - w / 2)
    d.add(*fitted_outlined_word(d, font, _("Grown-ups' corner"), w / 2, middle, strip_height * 0.42, 2 * half,
                                "#FFFFFF", TEAL.dark, room=strip_height * 0.86))
    return d


def choice_button(world_width: float, colour: Colour, world_height: float = 1.1) -> Drawing:
    """A plain pill that names its choice in the game's own text."""
    d = Drawing(world_width, world_height)
    w, h = d.width, d.height
    body = pill(w * 0.02, h * 0.06, w * 0.96, h * 0.82)
    d.add(*glossy(d, body, colour, outline=h * 0.04, lift=h * 0.04))
    return d


# --- The catalogue ----------------------------------------------------------------------------

# --- Players ----------------------------------------------------------------------------------

def child_figure(cx: float, feet: float, height: float, fill: str, shade: str) -> list[str]:
    """A small child seen from the front: a round head over a rounded body, in one colour."""
    head_r = height * 0.2
    body_w, body_h = height * 0.5, height * 0.52
    body_top = feet - body_h
    body = (f"M{number(cx - body_w / 2)} {number(feet)} "
            f"Q{number(cx - body_w / 2)} {number(body_top)} {number(cx)} {number(body_top)} "
            f"Q{number(cx + body_w / 2)} {number(body_top)} {number(cx + body_w / 2)} {number(feet)} Z")
    head_cy = body_top - head_r * 1.08
    lift = height * 0.03
    return [element("path", d=body, fill=shade, opacity=0.45, transform=f"translate(0 {number(lift)})"),
            element("circle", cx=cx, cy=head_cy + lift, r=head_r, fill=shade, opacity=0.45),
            element("path", d=body, fill=fill),
            element("circle", cx=cx, cy=head_cy, r=head_r, fill=fill)]


def players_button(children: int, colour: Colour, selected: bool) -> Drawing:
    """One child or two children on a round button; the chosen one wears a golden ring."""
    d = Drawing(1.9, 1.9)
    s = d.width
    body = circle(s / 2, s * 0.48, s * 0.4)
    if selected:
        d.add(body.grown(8).draw(fill="none", stroke="#FFD84A", stroke_width=14, filter=d.blur(3.5)),
              body.grown(7).draw(fill="none", stroke="#FFC928", stroke_width=10),
              body.grown(7).draw(fill="none", stroke="#FFF3B0", stroke_width=3))
    d.add(*glossy(d, body, colour, outline=s * 0.035, lift=s * 0.03))
    feet = s * 0.48 + s * 0.27
    if children == 1:
        d.add(*child_figure(s / 2, feet, s * 0.5, "#FFFFFF", colour.dark))
    else:
        d.add(*child_figure(s * 0.37, feet, s * 0.46, "#FFFFFF", colour.dark),
              *child_figure(s * 0.63, feet, s * 0.4, "#FFF3B0", colour.dark))
    if selected:
        d.add(sparkle(s * 0.82, s * 0.16, 10, "#FFFFFF"))
    return d


def animal_face(d: Drawing, animal: str, cx: float, cy: float, r: float) -> list[str]:
    """A friendly cat or rabbit face, drawn from circles, so each player is known without a word."""
    ink = "#4A3426"
    fur, inner = ("#FFB45C", "#FFD9A8") if animal == "cat" else ("#F4F1F8", "#FFC2DA")
    parts = []
    if animal == "cat":
        for side in (-1, 1):
            tip = f"M{number(cx + side * r * 0.95)} {number(cy - r * 1.05)}"
            ear = (tip + f" L{number(cx + side * r * 0.25)} {number(cy - r * 0.7)}"
                   f" L{number(cx + side * r * 0.85)} {number(cy - r * 0.15)} Z")
            parts.append(element("path", d=ear, fill=fur, stroke=ink, stroke_width=r * 0.07,
                                 stroke_linejoin="round"))
    else:
        for side in (-1, 1):
            ex = cx + side * r * 0.4
            parts += [element("ellipse", cx=ex, cy=cy - r * 1.05, rx=r * 0.24, ry=r * 0.62, fill=fur, stroke=ink,
                              stroke_width=r * 0.07),
                      element("ellipse", cx=ex, cy=cy - r * 1.02, rx=r * 0.11, ry=r * 0.45, fill=inner)]
    parts.append(element("circle", cx=cx, cy=cy, r=r * 0.82, fill=fur, stroke=ink, stroke_width=r * 0.07))
    for side in (-1, 1):
        parts += [element("circle", cx=cx + side * r * 0.32, cy=cy - r * 0.12, r=r * 0.11, fill=ink),
                  element("circle", cx=cx + side * r * 0.28, cy=cy - r * 0.16, r=r * 0.035, fill="#FFFFFF"),
                  element("circle", cx=cx + side * r * 0.5, cy=cy + r * 0.2, r=r * 0.13, fill="#FF8FA8",
                          opacity=0.6)]
    parts += [element("ellipse", cx=cx, cy=cy + r * 0.12, rx=r * 0.1, ry=r * 0.07, fill="#E0607A"),
              element("path", d=f"M{number(cx - r * 0.18)} {number(cy + r * 0.3)} Q{number(cx)} "
                                f"{number(cy + r * 0.45)} {number(cx + r * 0.18)} {number(cy + r * 0.3)}",
                      fill="none", stroke=ink, stroke_width=r * 0.06, stroke_linecap="round")]
    return parts


def player_badge(animal: str, colour: Colour) -> Drawing:
    """A player's badge at the top of a board: their animal on the left, room for the pair count on the right."""
    d = Drawing(2.1, 1.1)
    w, h = d.width, d.height
    body = pill(6, 5, w - 12, h - 14)
    d.add(*glossy(d, body, colour, outline=5, lift=4))
    face_cy = 5 + (h - 14) / 2
    d.add(element("circle", cx=h * 0.5, cy=face_cy, r=h * 0.38, fill="#FFFFFF", opacity=0.9))
    d.add(*animal_face(d, animal, h * 0.5, face_cy + h * 0.06, h * 0.24))
    d.add(pill(h * 0.98, face_cy - h * 0.27, w - h * 1.16, h * 0.54).draw(fill="#FFFFFF", opacity=0.85))
    return d


def crown() -> Drawing:
    """The golden crown over the winner's badge on the win card; both wear one after a draw."""
    d = Drawing(1.2, 0.9)
    w, h = d.width, d.height
    outline = (f"M{number(w * 0.1)} {number(h * 0.86)} L{number(w * 0.06)} {number(h * 0.3)} "
               f"L{number(w * 0.3)} {number(h * 0.55)} L{number(w * 0.5)} {number(h * 0.12)} "
               f"L{number(w * 0.7)} {number(h * 0.55)} L{number(w * 0.94)} {number(h * 0.3)} "
               f"L{number(w * 0.9)} {number(h * 0.86)} Z")
    d.add(element("path", d=outline, fill="#000", filter=d.shadow(blur=3, dy=3)),
          element("path", d=outline, fill=d.gradient([(0, "#FFF3A0"), (0.55, GOLD.base), (1, "#F0A30F")]),
                  stroke=GOLD.dark, stroke_width=5, stroke_linejoin="round"))
    for x, y in ((0.06, 0.3), (0.5, 0.12), (0.94, 0.3)):
        d.add(element("circle", cx=w * x, cy=h * y, r=h * 0.07, fill="#FFFFFF", stroke=GOLD.dark, stroke_width=3))
    for x, fill in ((0.3, CORAL.base), (0.5, SKY.base), (0.7, GREEN.base)):
        d.add(element("circle", cx=w * x, cy=h * 0.7, r=h * 0.07, fill=fill))
    return d


def player_pictures(drawings: dict[str, Drawing]) -> None:
    """The two-player pictures: the choice on "How hard?", each player's badge, the winner's crown."""
    for key, children, colour in (("one", 1, ORANGE), ("two", 2, TEAL)):
        drawings[f"ui/players_{key}"] = players_button(children, colour, False)
        drawings[f"ui/players_{key}_on"] = players_button(children, colour, True)
    drawings["ui/player_badge_1"] = player_badge("cat", CORAL)
    drawings["ui/player_badge_2"] = player_badge("rabbit", SKY)
    drawings["ui/crown"] = crown()


def pictures(font: Font, _: Translate = translations.english, alphabet_emblem: str = "abc") -> dict[str, Drawing]:
    """Every interface picture by id, in the order of the contact sheet, with its words
    in the language `_` translates into and that language's letters on the alphabet's tile.
    The game's name on the title stays as it is in every language."""
    drawings: dict[str, Drawing] = {"ui/title": title(font)}
    for name in ("bg_startup", "bg_menu", "bg_board", "bg_bonus"):
        drawings[f"ui/{name}"] = background(name)
        drawings[f"ui/{name}_wide"] = wide_background(name)
    drawings["ui/btn_play"] = round_button("play", ORANGE, world=2.6, icon_scale=0.5)
    buttons = {
        "btn_next": ("arrow", GREEN, {}), "btn_back": ("arrow", SKY, {"mirror": True}),
        "btn_home": ("home", CORAL, {}), "btn_settings": ("gear", PURPLE, {}),
        "btn_close": ("close", CORAL, {"icon_scale": 0.46}),
        "btn_music_on": ("note", ORANGE, {}), "btn_music_off": ("note", ORANGE, {"off": True}),
        "btn_sound_on": ("speaker", TEAL, {}), "btn_sound_off": ("speaker", TEAL, {"off": True}),
        "btn_rate": ("star", YELLOW, {"icon_scale": 0.56}), "btn_quit": ("door", PINK, {"icon_scale": 0.6}),
        "btn_stickers": ("book", PINK, {"icon_scale": 0.6}),
    }
    for name, (icon_name, colour, options) in buttons.items():
        drawings[f"ui/{name}"] = round_button(icon_name, colour, **options)
    # Pulses on a board's home while it asks for a second press.
    drawings["ui/badge_door"] = round_button("door", YELLOW, world=0.75, icon_scale=0.62)
    drawings["ui/btn_go"] = pill_button(3, 1.2, GREEN, "arrow")
    drawings["ui/btn_start"] = pill_button(3.6, 1.2, ORANGE, "play", label=_("Play!"), font=font)
    drawings["ui/btn_yes"] = pill_button(2.2, 1.0, GREEN, "check")
    drawings["ui/btn_no"] = pill_button(2.2, 1.0, CORAL, "close")
    levels = [("tiny", _("Tiny"), 0, ORANGE), ("easy", _("Easy"), 1, GREEN), ("normal", _("Normal"), 2, SKY),
              ("hard", _("Hard"), 3, PURPLE)]
    # The word has one size on every button.
    word_size = difficulty_word_size(font, [(label, stars) for _key, label, stars, _colour in levels])
    for key, label, stars, colour in levels:
        drawings[f"ui/diff_{key}"] = difficulty_button(label, stars, colour, False, font, word_size)
        drawings[f"ui/diff_{key}_on"] = difficulty_button(label, stars, colour, True, font, word_size)
    categories = [(alphabet_emblem, PURPLE), ("numbers", CORAL), ("paw", ORANGE), ("bird", SKY), ("carrot", GREEN),
                  ("apple", YELLOW), ("camera", PINK)]
    for index, (emblem, colour) in enumerate(categories):
        drawings[f"ui/cat_{index}"] = category_tile(emblem, colour)
    drawings["ui/win_panel"] = win_panel()
    drawings["ui/lucky_popup"] = lucky_popup(font, _)
    drawings["ui/score_5"] = score("+5", font)
    drawings["ui/score_10"] = score("+10", font)
    drawings["ui/coin"] = coin()
    drawings["ui/coin_burst"] = coin_burst()
    drawings["ui/found_tick"] = found_tick()
    for name, colour in (("red", CORAL), ("blue", SKY), ("gold", GOLD)):
        drawings[f"ui/firework_{name}"] = firework(colour)
    drawings["ui/settings_panel"] = settings_panel()
    drawings["ui/panel_backdrop"] = panel_backdrop()
    drawings["ui/rateus_panel"] = rateus_panel()
    drawings["ui/level_badge"] = label_badge(2.6, GREEN)
    drawings["ui/coin_badge"] = label_badge(2.2, YELLOW)
    # The grown-ups' check and corner: a padlock and a key, never the settings' gear.
    drawings["ui/btn_grownups"] = round_button("lock", GREY)
    drawings["ui/gate_panel"] = gate_panel(font, _)
    drawings["ui/gate_panel_wide"] = gate_panel_wide(font, _)
    for digit in range(10):
        drawings[f"ui/gate_key_{digit}"] = gate_key(digit, font)
        drawings[f"ui/gate_digit_{digit}"] = gate_glyph(str(digit), font)
        drawings[f"ui/gate_slot_{digit}"] = gate_slot(str(digit), font)
    drawings["ui/gate_slot"] = gate_slot(None, font)
    drawings["ui/gate_plus"] = gate_glyph("+", font)
    drawings["ui/gate_equals"] = gate_glyph("=", font)
    drawings["ui/gate_wait"] = gate_wait(font, _)
    drawings["ui/rest_panel"] = rest_panel(font, _)
    drawings["ui/corner_panel"] = corner_panel(font, _, 7.2, 9.6, close_at=111)
    drawings["ui/corner_panel_wide"] = corner_panel(font, _, 9.6, 4.7, close_at=101, strip_height=84)
    drawings["ui/choice"] = choice_button(3.0, SKY)
    drawings["ui/choice_narrow"] = choice_button(2.25, SKY, world_height=1.0)
    drawings["ui/choice_small"] = choice_button(2.15, TEAL)
    drawings["ui/choice_warn"] = choice_button(2.15, CORAL)
    player_pictures(drawings)
    return drawings


# The alphabet's tile on the picture menu shows the letters its cards deal.
ALPHABET_EMBLEMS = {"ru": "abc_cyrillic"}


def drawn_in(code: str, font: Font, po_dir: Path = translations.PO_DIR) -> tuple[dict[str, Drawing], list[str]]:
    """A language's interface pictures, and the ids of those that differ from English
    for it: every picture holding a word, and the alphabet's tile where its letters differ."""
    words = translations.load(code, "pictures_interface", po_dir)
    drawings = pictures(font, words, ALPHABET_EMBLEMS.get(code, "abc"))
    words.warn("pictures_interface")
    # A marker on every word shows which pictures hold one, translated or not.
    marked = pictures(font, lambda text: "\u2060" + text)
    english = pictures(font)
    own = [picture_id for picture_id, drawing in drawings.items()
           if marked[picture_id].svg() != english[picture_id].svg() or drawing.svg() != english[picture_id].svg()]
    require_glyphs(font, {picture_id: "".join(drawings[picture_id].words()) for picture_id in own},
                   "pictures_interface")
    return drawings, own


def add_pictures(catalogue: PictureCatalogue, drawings: dict[str, Drawing], ids: list[str], font: Font,
                 set_id: str | None) -> None:
    for picture_id in ids:
        drawing = drawings[picture_id]
        svg = drawing.svg()
        catalogue.add(picture_id, picture_id.rsplit("/", 1)[1], svg, drawing.world, drawing.pixels, set_id,
                      f"font Andika Bold {font.digest}" if FONT_FAMILY in svg else "")


def main() -> None:
    args = media.standard_arguments("Draws the interface pictures.")
    font = Font(lettering_font(args.font_dir, "pictures_interface"))
    catalogue = PictureCatalogue(args.out, args.out / "pictures")
    drawings = pictures(font)
    add_pictures(catalogue, drawings, list(drawings), font, "ui/all")
    ran = media.run_jobs(catalogue.root, catalogue.jobs, args.jobs)
    media.write_json(args.out / "parts" / "pictures_interface.json",
                     {"pictures": catalogue.pictures, "sets": catalogue.sets})
    print(f"interface pictures: {len(catalogue.jobs)} ({ran} drawn)")
    # Each language's own pictures replace the English ones of the same id; the
    # English set of them all stays as it is.
    for code in translations.LANGUAGES:
        overlay = args.out / "languages" / code
        own_catalogue = PictureCatalogue(overlay, overlay / "pictures")
        own_drawings, own = drawn_in(code, font)
        add_pictures(own_catalogue, own_drawings, own, font, None)
        ran = media.run_jobs(own_catalogue.root, own_catalogue.jobs, args.jobs)
        media.write_json(overlay / "parts" / "pictures_words.json", {"pictures": own_catalogue.pictures})
        print(f"interface pictures in {code}: {len(own)} ({ran} drawn)")


if __name__ == "__main__":
    main()
