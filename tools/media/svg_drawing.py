"""The SVG kit the picture generators draw with, and the step that turns SVG into PNG.

Pictures are SVG text put together from elements, shapes, gradients and our
recipe files, then rasterised by rsvg-convert. A PictureCatalogue collects a
generator's pictures: the jobs that draw them and their catalogue entries.
"""

from __future__ import annotations

import colorsys
import html
import math
import re
from dataclasses import dataclass
from pathlib import Path
from string import Template
from typing import Callable

from media_common import Job, run

# The game's lettering, from Debian's fonts-sil-andika.
FONT_FAMILY = "Andika"
FONT_FILE = Path("andika") / "Andika-Bold.ttf"


def lettering_font(font_dir: Path, tool: str) -> Path:
    """The lettering font's file; stops the generator when it is missing."""
    path = font_dir / FONT_FILE
    if not path.is_file():
        raise SystemExit(f"{tool}: Andika Bold not found at {path} (Debian package fonts-sil-andika)")
    return path


# --- Writing SVG ------------------------------------------------------------------------------

def number(value: float) -> str:
    return f"{value:.2f}".rstrip("0").rstrip(".") if isinstance(value, float) else str(value)


def attribute_text(**attributes: object) -> str:
    """SVG attributes; `stroke_width` becomes stroke-width, a trailing _ is dropped (class_), None is left out."""
    return " ".join(f'{name.rstrip("_").replace("_", "-")}="{number(value) if isinstance(value, (int, float)) else value}"'
                    for name, value in attributes.items() if value is not None)


def element(tag: str, content: str | None = None, **attributes: object) -> str:
    text = attribute_text(**attributes)
    return f"<{tag} {text}/>" if content is None else f"<{tag} {text}>{content}</{tag}>"


def group(*parts: str, **attributes: object) -> str:
    return element("g", "".join(parts), **attributes)


def word(text: str, cx: float, baseline: float, size: float, fill: str, **extra: object) -> str:
    """Text in the game's lettering, centred on `cx`."""
    return element("text", html.escape(text, quote=False), x=cx, y=baseline, font_family=FONT_FAMILY, font_weight="bold",
                   font_size=size, text_anchor="middle", fill=fill, **extra)


def nested_svg(document: str, x: float, y: float, width: float, height: float, **attributes: object) -> str:
    """Nests a whole SVG document (a recipe, an emblem) into a box of the picture."""
    root = document[document.index("<svg"):]
    return root.replace("<svg", f"<svg {attribute_text(x=x, y=y, width=width, height=height, **attributes)}", 1)


def filled_template(path: Path, **values: object) -> str:
    """One of our SVG recipe templates with its $placeholders filled in."""
    return Template(path.read_text()).substitute(**values)


# --- Colours ----------------------------------------------------------------------------------

def mix(colour: str, other: str, amount: float) -> str:
    """The colour moved `amount` of the way towards `other` (both #RRGGBB)."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * amount):02X}" for x, y in zip(a, b))


def _hls(colour: str) -> tuple[float, float, float]:
    return colorsys.rgb_to_hls(*(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5)))


def _hex(hls: tuple[float, float, float]) -> str:
    return "#" + "".join(f"{round(min(1.0, max(0.0, c)) * 255):02X}" for c in colorsys.hls_to_rgb(*hls))


def natural(colour: str) -> str:
    """Violets and lavenders (the art's shading of white, grey and black fur and
    feathers) made the neutral greys they stand for; other colours unchanged."""
    hue, light, saturation = _hls(colour)
    if saturation < 0.08 or not 0.6 <= hue <= 0.9:
        return colour
    return _hex((0.6, light, min(saturation, 0.07)))


def brighter(colour: str) -> str:
    """Lighter and livelier: dark, muddy browns lifted into warm, clear ones
    (the art's violet and rosy shadows turned the brown of the fur)."""
    hue, light, saturation = _hls(colour)
    if saturation < 0.08:
        return _hex((hue, light + (1 - light) * 0.15, saturation))
    if hue >= 0.66 or hue <= 0.04:
        hue, saturation = 0.045, max(saturation, 0.5)
    return _hex((hue, light + (1 - light) * 0.15, min(1.0, saturation * 1.15)))


def recoloured(svg: str, change) -> str:
    """Every #RRGGBB colour of the SVG text passed through `change`, and so is
    the flat colour that a shading filter's colour matrix paints with."""
    svg = re.sub(r"#[0-9A-Fa-f]{6}\b", lambda m: change(m.group(0)), svg)

    def flat_matrix(found: re.Match) -> str:
        values = [float(v) for v in found.group(1).split()]
        if len(values) != 20 or any(values[i] for i in range(20) if i not in (4, 9, 14, 18)):
            return found.group(0)
        colour = change("#" + "".join(f"{round(values[i] * 255):02X}" for i in (4, 9, 14)))
        for i, k in zip((4, 9, 14), (1, 3, 5)):
            values[i] = int(colour[k:k + 2], 16) / 255
        return 'values="' + " ".join(f"{v:g}" for v in values) + '"'

    return re.sub(r'values="([^"]*)"', flat_matrix, svg)


def gradient_stops(stops: list[tuple[float, str] | tuple[float, str, float]]) -> str:
    """(offset, colour) or (offset, colour, opacity) stops."""
    return "".join(element("stop", offset=s[0], stop_color=s[1], stop_opacity=s[2] if len(s) > 2 else None)
                   for s in stops)


def linear_gradient(name: str, stops: list[tuple[float, str] | tuple[float, str, float]],
                    x2: float = 0, y2: float = 1) -> str:
    """A gradient from the top (x2, y2 turn it), for a fill of url(#name)."""
    return element("linearGradient", gradient_stops(stops), id=name, x1=0, y1=0, x2=x2, y2=y2)


def radial_gradient(name: str, stops: list[tuple[float, str, float]]) -> str:
    return element("radialGradient", gradient_stops(stops), id=name)


# --- Shapes -----------------------------------------------------------------------------------

@dataclass(frozen=True)
class Shape:
    tag: str
    geometry: dict
    box: tuple[float, float, float, float]  # x, y, width, height

    def draw(self, **style: object) -> str:
        return element(self.tag, **self.geometry, **style)

    def grown(self, by: float) -> "Shape":
        x, y, w, h = self.box
        if self.tag == "circle":
            return circle(x + w / 2, y + h / 2, w / 2 + by)
        return rounded(x - by, y - by, w + 2 * by, h + 2 * by, self.geometry["rx"] + by)


def circle(cx: float, cy: float, r: float) -> Shape:
    return Shape("circle", {"cx": cx, "cy": cy, "r": r}, (cx - r, cy - r, 2 * r, 2 * r))


def rounded(x: float, y: float, w: float, h: float, r: float) -> Shape:
    return Shape("rect", {"x": x, "y": y, "width": w, "height": h, "rx": r}, (x, y, w, h))


def pill(x: float, y: float, w: float, h: float) -> Shape:
    return rounded(x, y, w, h, h / 2)


def star_points(cx: float, cy: float, outer: float, inner: float, points: int = 5,
                turn: float = 0.0, squash: float = 1.0) -> str:
    """Path data of a star, one point straight up unless turned (degrees); `squash` flattens it."""
    corners = []
    for i in range(2 * points):
        r = outer if i % 2 == 0 else inner
        angle = math.radians(turn) - math.pi / 2 + i * math.pi / points
        corners.append(f"{number(cx + r * math.cos(angle))} {number(cy + r * math.sin(angle) * squash)}")
    return "M" + " L".join(corners) + " Z"


# --- Rasterising ------------------------------------------------------------------------------

def rasterise(svg: str, size: tuple[int, int]) -> Callable[[Path], None]:
    def action(output: Path) -> None:
        run(["rsvg-convert", "-w", str(size[0]), "-h", str(size[1]), "-o", str(output)], input=svg)
    return action


class PictureCatalogue:
    """The pictures and sets a generator adds to the catalogue, and the jobs that draw them."""

    def __init__(self, out: Path, root: Path):
        self.out, self.root = out, root
        self.jobs: list[Job] = []
        self.pictures: dict[str, dict] = {}
        self.sets: dict[str, list[str]] = {}

    def add(self, picture_id: str, name: str, svg: str, world: tuple[float, float], pixels: tuple[int, int],
            set_id: str | None = None, extra_recipe: str = "") -> None:
        """Draws `svg` into <root>/<picture_id>.png; `extra_recipe` names inputs the SVG only refers to."""
        output = self.root / f"{picture_id}.png"
        recipe = f"rsvg-convert -w {pixels[0]} -h {pixels[1]}\n{extra_recipe}\n{svg}"
        self.jobs.append(Job(output, recipe, rasterise(svg, pixels)))
        self.pictures[picture_id] = {"name": name, "file": str(output.relative_to(self.out)),
                                     "width": world[0], "height": world[1]}
        if set_id is not None:
            self.sets.setdefault(set_id, []).append(picture_id)
