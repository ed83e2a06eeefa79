"""The game's lettering measured: glyph advances and ink, and words fitted to a box.

Every word drawn into a picture is laid out here, so a long word in any
language shrinks to its box, or takes two lines where the picture has room,
and never runs over the edge. A letter the font cannot draw stops the media
build: it would show as an empty box on a child's screen.
"""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

import media_common as media

try:
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.ttLib import TTFont
except ModuleNotFoundError:
    raise SystemExit("media: fontTools is missing (Debian package python3-fonttools, for Debian's python3)") from None

# Below this size (hundredths of a world unit, 128 px a unit) a word stops
# being easy to read at arm's length on a phone.
READABLE_SIZE = 26
# A word shrinks to this share of its drawn size before it takes two lines.
SHRINK_BEFORE_BREAKING = 0.72
# From one baseline to the next, in font sizes.
LINE_PITCH = 1.12


class Font:
    """Glyph advances and ink of a TrueType font, enough to lay out and fit words."""

    def __init__(self, path: Path):
        self.path = path
        self.digest = media.file_digest(path)
        font = TTFont(path)
        self.units_per_em = font["head"].unitsPerEm
        self.cap_height = font["OS/2"].sCapHeight / self.units_per_em
        self._glyphs = font.getBestCmap()
        if self._glyphs is None:
            raise RuntimeError(f"{path}: no Unicode character map")
        self._missing = font.getGlyphOrder()[0]  # .notdef, what a missing letter draws
        self._advances = {glyph: advance for glyph, (advance, _) in font["hmtx"].metrics.items()}
        self._glyph_set = font.getGlyphSet()

    def advance(self, char: str) -> float:
        """Advance of one character in ems."""
        return self._advances[self._glyphs.get(ord(char), self._missing)] / self.units_per_em

    def width(self, text: str) -> float:
        return sum(self.advance(c) for c in text)

    def missing(self, text: str) -> list[str]:
        """The characters of `text` the font has no glyph for (spaces always have one)."""
        return sorted({c for c in text if not c.isspace() and ord(c) not in self._glyphs})

    def ink(self, text: str) -> tuple[float, float, float, float]:
        """(left, right, top, bottom) of the text's ink in ems, from the pen's start on the
        baseline, y downwards."""
        left, right, top, bottom = None, None, None, None
        pen_x = 0.0
        for char in text:
            name = self._glyphs.get(ord(char), self._missing)
            pen = BoundsPen(self._glyph_set)
            self._glyph_set[name].draw(pen)
            if pen.bounds is not None:
                x0, y0, x1, y1 = (v / self.units_per_em for v in pen.bounds)
                left = pen_x + x0 if left is None else min(left, pen_x + x0)
                right = pen_x + x1 if right is None else max(right, pen_x + x1)
                top = -y1 if top is None else min(top, -y1)
                bottom = -y0 if bottom is None else max(bottom, -y0)
            pen_x += self.advance(char)
        if left is None:
            return 0.0, 0.0, 0.0, 0.0
        return left, right, top, bottom


def require_glyphs(font: Font, texts: dict[str, str], tool: str) -> None:
    """Stops the build when the font cannot draw a letter of any text (named by what it is for)."""
    problems = [f"{name} {text!r} needs {''.join(font.missing(text))!r}"
                for name, text in texts.items() if font.missing(text)]
    if problems:
        raise SystemExit(f"{tool}: {font.path.name} has no glyph for: " + "; ".join(problems))


@dataclass(frozen=True)
class Fitted:
    """A text laid out in a box: its lines, their size and each line's baseline."""
    lines: list[str]
    size: float
    baselines: list[float]


def _two_lines(text: str) -> list[list[str]]:
    """Every way to break the text in two at a space."""
    words = text.split(" ")
    return [[" ".join(words[:i]), " ".join(words[i:])] for i in range(1, len(words))]


def fit_text(font: Font, text: str, size: float, width: float, middle: float, room: float = 0.0,
             outline: float = 0.0) -> Fitted:
    """Lays the text out centred on the height `middle` within `width`: at `size` when it
    fits, smaller when not, and on two lines when one line would get too small and
    `room` (the height the picture has for the words) holds two lines. `outline` is
    the width of a line drawn round the letters, in font sizes."""
    one_line = min(size, width / (font.width(text) + outline))
    lines, chosen = [text], one_line
    if one_line < max(size * SHRINK_BEFORE_BREAKING, READABLE_SIZE) and room > 0:
        # The break that allows the largest size; of equals, the most even lines.
        best = (one_line, float("-inf"))
        for pair in _two_lines(text):
            widest = max(font.width(line) for line in pair)
            two = min(size, width / (widest + outline), room / (font.cap_height + LINE_PITCH))
            if (two, -widest) > best:
                lines, chosen, best = pair, two, (two, -widest)
    if chosen < READABLE_SIZE:
        print(f"media: {text!r} is drawn at {chosen:.0f}, below the readable {READABLE_SIZE}, to fit its box")
    first = middle + font.cap_height * chosen / 2 - (len(lines) - 1) * LINE_PITCH * chosen / 2
    return Fitted(lines, chosen, [first + i * LINE_PITCH * chosen for i in range(len(lines))])
