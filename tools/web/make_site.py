#!/usr/bin/env python3
"""Writes the browser build's site: the page, the program, the media in
parts, the icons, the web app manifest and the service worker.

The media goes in parts so that the first screen need not wait for all of
it: "start" holds what the start-up scene and the menus need (and the scene
files), each picture set is a part of its own, and so is the bonus scene.
A part is its files one after another; parts.json says where each file
starts. The service worker caches every file of the site under a name made
from their contents, so a new build replaces the old cache whole.

Each language but English (the media folder's own) has a folder of its own
under languages/ and a part of its own, "language-<code>". It is never part
of the first visit: the page fetches it when the language is chosen, and the
service worker keeps it from then on.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# What the game reads from its media folder; the generators' own records
# (hidden files and folders, the part catalogues) stay behind.
MEDIA_FOLDERS = ("fonts", "pictures", "sounds")
MEDIA_FILES = ("media.json",)

THEME_COLOR = "#cceabd"      # the meadow green behind every scene
BACKGROUND_COLOR = "#cceabd"
ICON_BACKDROP = "#8fd3ff"    # the icon's sky, for the maskable icon's margin

PAGE_FILES = ("index.html", "style.css", "loader.js")  # sw.js is filled in last

# What the game reads from a language's folder (its part files stay behind).
LANGUAGE_FOLDERS = ("pictures", "sounds")
LANGUAGE_FILES = ("media.json", "memory-meadow.mo")
LANGUAGE_PART_PREFIX = "language-"


# The scene whose needs make each part, in the order the child meets them;
# a file goes to the first part that needs it.
SCENE_PARTS = (
    ("start", ("Startup",)),
    ("menus", ("CategoryScene", "Objects_Menu")),
    ("board", ("GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard")),
    ("bonus", ("BonusScene", "StickerBook")),
    ("demo", ("Demo",)),
)


def set_part_of(relative: str):
    """The picture sets' files (pictures, covers, spoken names and calls): a
    part for each set, which the game asks for when the child picks that set."""
    match = re.match(r"pictures/cards/(?:objects|covers)/([^/]+)/|sounds/(?:objects|calls)/([^/]+)/", relative)
    return f"set-{match.group(1) or match.group(2)}" if match else None


def visible_files(folder: Path):
    for path in sorted(folder.rglob("*")):
        relative = path.relative_to(folder)
        if path.is_file() and not any(piece.startswith(".") for piece in relative.parts):
            yield path, relative.as_posix()


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)


def scene_needs(name: str, scenes: Path, catalogue: dict, seen=None) -> set:
    """The media files (relative to the media folder) a scene names: its
    pictures, clips, sets and banks, and those of the templates it copies."""
    seen = seen if seen is not None else set()
    if name in seen:
        return set()
    seen.add(name)
    path = scenes / f"{name}.json"
    if not path.exists():
        path = scenes / "templates" / f"{name}.json"
    if not path.exists():
        return set()
    needs = set()
    for text in strings_in(json.loads(path.read_text())):
        if text in catalogue["pictures"]:
            needs.add(catalogue["pictures"][text]["file"])
        if text in catalogue["clips"]:
            needs.add(catalogue["clips"][text]["file"])
        for picture in catalogue["sets"].get(text, []):
            needs.add(catalogue["pictures"][picture]["file"])
        for clip in catalogue["banks"].get(text, []):
            needs.add(catalogue["clips"][clip]["file"])
        if (scenes / "templates" / f"{text}.json").exists():
            needs |= scene_needs(text, scenes, catalogue, seen)
    return needs


def gather_parts(media: Path, scenes: Path):
    """The files of each part, and the parts each scene needs (the picture
    sets aside: the game asks for the chosen one itself)."""
    catalogue = json.loads((media / "media.json").read_text())
    owner = {}
    scene_parts = {}
    for part, part_scenes in SCENE_PARTS:
        for scene in part_scenes:
            needs = {f for f in scene_needs(scene, scenes, catalogue) if not set_part_of(f)}
            for file in sorted(needs):
                owner.setdefault(file, part)
            scene_parts[scene] = sorted({owner[f] for f in needs}, key=[p for p, _ in SCENE_PARTS].index)

    parts: dict[str, list[tuple[str, Path]]] = {}
    for name in MEDIA_FILES:
        parts.setdefault("start", []).append(("/media/" + name, media / name))
    for folder in MEDIA_FOLDERS:
        for path, relative in visible_files(media / folder):
            relative = f"{folder}/{relative}"
            part = set_part_of(relative) or owner.get(relative, "start")
            parts.setdefault(part, []).append(("/media/" + relative, path))
    for path, relative in visible_files(scenes):
        if path.suffix == ".json" and not relative.startswith("recipes/"):
            parts["start"].append(("/scenes/" + relative, path))
    return parts, scene_parts


def gather_languages(media: Path) -> dict:
    """The files of each language's part, by its code."""
    languages = {}
    folders = media / "languages"
    for folder in sorted(folders.iterdir()) if folders.is_dir() else []:
        if not folder.is_dir() or folder.name.startswith("."):
            continue
        files = [(path, name) for name in LANGUAGE_FILES if (path := folder / name).is_file()]
        for sub in LANGUAGE_FOLDERS:
            if (folder / sub).is_dir():
                files += [(path, f"{sub}/{relative}") for path, relative in visible_files(folder / sub)]
        if files:
            base = f"/media/languages/{folder.name}/"
            languages[folder.name] = [(base + relative, path) for path, relative in files]
    return languages


# A picture this large is packed again by optipng for the site: lossless,
# 10-25 % fewer bytes for the backgrounds, fireworks and stickers, which
# are most of what a first visit downloads. Smaller ones gain too little
# for the time.
REPACKED_FROM_BYTES = 40_000


def repack_cache() -> Path:
    base = os.environ.get("XDG_CACHE_HOME") or str(Path.home() / ".cache")
    return Path(base) / "memory-meadow" / "site-pictures"


def repacked(source: Path, cache: Path) -> Path:
    """The smaller copy of a large PNG, made once per content; the source when none can be made."""
    data = source.read_bytes()
    kept = cache / (hashlib.sha256(data).hexdigest() + ".png")
    if kept.is_file():
        return kept
    work = cache / f".{kept.name}.{os.getpid()}"
    work.write_bytes(data)
    result = subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", str(work)], capture_output=True, text=True)
    if result.returncode != 0:
        work.unlink(missing_ok=True)
        print(f"make_site: optipng could not pack {source.name}: {result.stderr.strip()}", file=sys.stderr)
        return source
    work.replace(kept)
    return kept


def repack_large_pictures(parts: dict) -> dict:
    """The parts with each large PNG's source swapped for its tighter copy."""
    large = {source for files in parts.values() for _, source in files
             if source.suffix == ".png" and source.stat().st_size >= REPACKED_FROM_BYTES}
    if not large:
        return parts
    if shutil.which("optipng") is None:
        print("make_site: optipng is missing (bash tools/setup.sh --web installs it); pictures go as they are",
              file=sys.stderr)
        return parts
    cache = repack_cache()
    cache.mkdir(parents=True, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        swapped = dict(zip(large, pool.map(lambda source: repacked(source, cache), large)))
    return {name: [(fs_path, swapped.get(source, source)) for fs_path, source in files]
            for name, files in parts.items()}


def write_parts(parts: dict, scene_parts: dict, languages: dict, out: Path) -> dict:
    (out / "media").mkdir(parents=True, exist_ok=True)
    index = {}
    for name, files in sorted(parts.items()):
        blob = bytearray()
        entries = []
        for fs_path, source in files:
            data = source.read_bytes()
            entries.append([fs_path, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()[:12]
        file_name = f"media/{name}.{digest}.pack"
        (out / file_name).write_bytes(blob)
        index[name] = {"file": file_name, "bytes": len(blob), "files": entries}
    listing = {"parts": index, "scenes": scene_parts,
               "languages": {code: LANGUAGE_PART_PREFIX + code for code in sorted(languages)}}
    (out / "parts.json").write_text(json.dumps(listing, separators=(",", ":")))
    return index


def draw_icons(icon_svg: Path, out: Path) -> None:
    icons = out / "icons"
    icons.mkdir(exist_ok=True)
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(icons / f"icon-{size}.png"),
                        str(icon_svg)], check=True)
    # A maskable icon is cut to any shape from its middle 80 %: the tile,
    # smaller, on its own sky colour.
    inner = icons / "maskable-inner.png"
    subprocess.run(["rsvg-convert", "-w", "400", "-h", "400", "-o", str(inner), str(icon_svg)], check=True)
    subprocess.run(["convert", "-size", "512x512", f"xc:{ICON_BACKDROP}", str(inner), "-gravity", "center",
                    "-composite", str(icons / "maskable-512.png")], check=True)
    inner.unlink()


def write_manifest(out: Path) -> None:
    manifest = {
        "name": "Memory Meadow",
        "short_name": "Meadow",
        "description": "A picture-pairs memory game for pre-school children.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "standalone",
        "orientation": "any",
        "theme_color": THEME_COLOR,
        "background_color": BACKGROUND_COLOR,
        "icons": [
            {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icons/maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n")


def write_service_worker(page: Path, out: Path, later: list) -> str:
    """The service worker: it caches every file of the site as it installs,
    but the `later` ones (the languages) only once the page has fetched them."""
    everything = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in everything:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    version = digest.hexdigest()[:16]
    files = [name for name in everything if name not in later]
    template = (page / "sw.js").read_text()
    text = (template.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files, indent=1))
            .replace("@LATER@", json.dumps(sorted(later), indent=1)))
    (out / "sw.js").write_text(text)
    return version


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", type=Path, required=True, help="the linked memory-meadow.js")
    parser.add_argument("--media", type=Path, required=True)
    parser.add_argument("--scenes", type=Path, required=True)
    parser.add_argument("--page", type=Path, required=True, help="the web/ folder of the sources")
    parser.add_argument("--icon", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for name in PAGE_FILES:
        text = (args.page / name).read_text().replace("@GAME_VERSION@", args.version)
        (out / name).write_text(text)
    shutil.copy2(args.program, out / "memory-meadow.js")
    shutil.copy2(args.program.with_suffix(".wasm"), out / "memory-meadow.wasm")
    parts, scene_parts = gather_parts(args.media, args.scenes)
    languages = gather_languages(args.media)
    every_part = {**parts, **{LANGUAGE_PART_PREFIX + code: files for code, files in languages.items()}}
    index = write_parts(repack_large_pictures(every_part), scene_parts, languages, out)
    draw_icons(args.icon, out)
    write_manifest(out)
    later = [part["file"] for name, part in index.items() if name.startswith(LANGUAGE_PART_PREFIX)]
    version = write_service_worker(args.page, out, later)

    total = sum(p.stat().st_size for p in out.rglob("*") if p.is_file())
    first = total - sum(part["bytes"] for name, part in index.items() if name.startswith(LANGUAGE_PART_PREFIX))
    sizes = ", ".join(f"{name} {part['bytes'] / 1e6:.2f} MB" for name, part in index.items())
    print(f"make_site: {out}: {total / 1e6:.2f} MB in all, {first / 1e6:.2f} MB without the languages, "
          f"cache {version}; media parts: {sizes}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
