"""Generates all of the game's media into one folder and writes its manifest.

    python3 tools/media/build_media.py --out build/media --emoji .cache/media-npm/node_modules/fluentui-emoji

Each generator writes its own files and its part of the catalogue
(parts/<name>.json); they run side by side, each regenerating only what a
changed recipe affects. This script then merges the parts into media.json,
the manifest the game reads: pictures, clips, picture sets, clip banks and
the call of each picture that has one.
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

from media_common import standard_arguments, write_json

GENERATORS = ["pictures_objects", "pictures_bonus", "pictures_interface", "sounds", "sounds_calls"]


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


def merge_parts(out: Path) -> dict:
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
    write_json(out / "layout.json", layout)
    return manifest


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
    return 0


if __name__ == "__main__":
    sys.exit(main())
