"""Generates all of the game's media into one folder and writes its manifest.

    python3 tools/media/build_media.py --out build/media --emoji .cache/media-npm/node_modules/fluentui-emoji

Each generator writes its own files and its part of the catalogue
(parts/<name>.json); they run side by side, each regenerating only what a
changed recipe affects. This script then merges the parts into media.json,
the manifest the game reads: pictures, clips, picture sets, clip banks and
the call of each picture that has one. Each language's overlay folder,
languages/<code>/, is merged the same way from its own parts into its own
media.json, whose entries replace the base ones of the same id; the
build prints each language's spoken clips and fails when one is missing
or silent.
Layout facts that some generators provide (such as where the cupboard's
slots are) go to layout.json for the scene files.
"""

from __future__ import annotations

import concurrent.futures
import json
import subprocess
import sys
import time
from pathlib import Path

import voice_words
from media_common import standard_arguments, write_json

GENERATORS = ["pictures_objects", "pictures_bonus", "pictures_interface", "sounds", "sounds_calls",
              "sounds_languages"]
LANGUAGES_FOLDER = "languages"
SURPRISE_CLIP = "bonus/surprise_voice"
# A voice clip measured quieter than this (LUFS) holds no word a child could hear.
AUDIBLE_LUFS = -40.0


def run_generator(name: str, args) -> tuple[str, float]:
    started = time.monotonic()
    cmd = [sys.executable, str(Path(__file__).with_name(f"{name}.py")), "--out", str(args.out),
           "--font-dir", str(args.font_dir), "-j", str(max(1, args.jobs // 2))]
    if args.emoji:
        cmd += ["--emoji", str(args.emoji)]
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{name} failed:\n{result.stdout}{result.stderr}")
    return name, time.monotonic() - started


def merge_parts(out: Path, layout_file: bool = True) -> dict:
    """The manifest of a media folder, from its parts/*.json; layout facts go to layout.json beside it."""
    manifest: dict[str, dict] = {"pictures": {}, "clips": {}, "sets": {}, "banks": {}, "calls": {}}
    layout: dict[str, object] = {}
    for part_file in sorted((out / "parts").glob("*.json")):
        part = json.loads(part_file.read_text())
        for section in manifest:
            for key, value in part.get(section, {}).items():
                if key in manifest[section]:
                    raise RuntimeError(f"{part_file}: {section} entry {key!r} is also made by another generator")
                manifest[section][key] = value
        layout.update(part.get("layout", {}))
    if layout_file:
        write_json(out / "layout.json", layout)
    return manifest


def merge_languages(out: Path) -> dict[str, dict]:
    """Writes each language's overlay manifest, languages/<code>/media.json, from its own parts."""
    overlays = {}
    for folder in sorted(path for path in (out / LANGUAGES_FOLDER).glob("*") if (path / "parts").is_dir()):
        overlays[folder.name] = merge_parts(folder, layout_file=False)
        write_json(folder / "media.json", overlays[folder.name])
    return overlays


def spoken_clips(folder: Path, manifest: dict) -> tuple[list[tuple[str, dict]], list[str]]:
    """A language's spoken clips (its objects bank and the surprise cheer) and what is wrong with them."""
    ids = list(manifest["banks"].get("objects", [])) + [SURPRISE_CLIP]
    clips, wrong = [], []
    for clip_id in ids:
        clip = manifest["clips"].get(clip_id)
        if clip is None:
            wrong.append(f"{clip_id} is missing")
        elif not (folder / clip["file"]).is_file():
            wrong.append(f"{clip_id}: its file {clip['file']} is missing")
        elif clip.get("loudness", {}).get("measured", -100.0) < AUDIBLE_LUFS:
            wrong.append(f"{clip_id} is silent or nearly ({clip.get('loudness', {}).get('measured')} LUFS)")
        else:
            clips.append((clip_id, clip))
    if not manifest["banks"].get("objects"):
        wrong.append("it speaks no picture's name")
    return clips, wrong


def language_summary(code: str, folder: Path, manifest: dict) -> tuple[str, list[str]]:
    """One line on a language's voices (clips, total length, loudness range), and its problems."""
    clips, wrong = spoken_clips(folder, manifest)
    levels = [clip["loudness"]["measured"] for _, clip in clips]
    seconds = sum(clip.get("duration", 0.0) for _, clip in clips)
    span = f"{min(levels):.1f}..{max(levels):.1f} LUFS" if levels else "no loudness"
    return f"media: {code:6s} {len(clips):3d} spoken clips, {seconds:6.1f} s, {span}", [f"{code}: {w}" for w in wrong]


def check_languages(out: Path, manifest: dict, overlays: dict[str, dict], expected: list[str]) -> list[str]:
    """Prints each language's line; returns every problem found, a language with no overlay among them."""
    problems = [f"{code}: no clips were made for it" for code in expected if code != "en" and code not in overlays]
    # English speaks from the base media, whatever an English overlay may hold.
    spoken_by = {"en": (out, manifest)}
    spoken_by.update({code: (out / LANGUAGES_FOLDER / code, overlay) for code, overlay in overlays.items()
                      if code != "en"})
    for code, (folder, spoken) in spoken_by.items():
        line, wrong = language_summary(code, folder, spoken)
        print(line)
        problems += wrong
    return problems


def main() -> int:
    args = standard_arguments(__doc__.splitlines()[0])
    args.out.mkdir(parents=True, exist_ok=True)
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(GENERATORS)) as pool:
        for future in concurrent.futures.as_completed([pool.submit(run_generator, g, args) for g in GENERATORS]):
            try:
                name, seconds = future.result()
                print(f"media: {name} ready in {seconds:.1f} s")
            except RuntimeError as error:
                failures.append(str(error))
    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    manifest = merge_parts(args.out)
    write_json(args.out / "media.json", manifest)
    print(f"media: {len(manifest['pictures'])} pictures, {len(manifest['clips'])} clips, "
          f"{len(manifest['sets'])} sets, {len(manifest['banks'])} banks in {args.out / 'media.json'}")
    problems = check_languages(args.out, manifest, merge_languages(args.out), voice_words.languages())
    if problems:
        print("media: the voices are not all there:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
