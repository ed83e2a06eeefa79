"""Emoji art from the fluentui-emoji package, for the picture cards and the bonus stickers."""

from __future__ import annotations

import re
import tempfile
from pathlib import Path
from typing import Callable

from media_common import Job, file_digest, run, run_jobs
from svg_drawing import recoloured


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

    def fitted(self, name: str, x: float, y: float, width: float, height: float,
               colours: Callable[[str], str] | None = None) -> str:
        """The emoji nested as an SVG whose drawn outline fills the box (keeping its shape),
        each of its colours passed through `colours` when given."""
        text = self.path(name).read_text()
        if colours is not None:
            text = recoloured(text, colours)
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
