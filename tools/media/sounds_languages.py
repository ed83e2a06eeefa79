"""Speaks every language's words but English's into its overlay folder.

    python3 tools/media/sounds_languages.py --out DIR [-j N] [--language CODE]

For each words file tools/media/words/<code>.json other than English's,
the clips go to DIR/languages/<code>/sounds/<clip id>.ogg and their
catalogue entries to DIR/languages/<code>/parts/voices.json: the same clip
ids and names as English's ("objects/animal/lion" named "lion"; Russian's
letters as objects/cyrillic/<name>), the bank "objects" of that
language's names, and the surprise cheer by its English id. Every
language's clips are made side by side, and only those whose words, voice
or chain changed are spoken again.
"""

from __future__ import annotations

import concurrent.futures
import json
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import sounds
import sounds_voice
import voice_engines as engines
import voice_words
from media_common import run_jobs, standard_arguments, write_json

LANGUAGES_FOLDER = "languages"
SURPRISE_CLIP = "bonus/surprise_voice"


def labelled(label: str, speak):
    """The action, with the language and clip named in its failure: the build's log says which clip failed."""
    def action(output: Path) -> None:
        try:
            speak(output)
        except RuntimeError as error:
            raise RuntimeError(f"{label}: {error}") from error
    return action


def word_action(voice: engines.Voice, text: str, tempo: float):
    def action(output: Path) -> None:
        with tempfile.TemporaryDirectory(prefix="meadow-voice-") as work:
            sounds.effects.encode_ogg(engines.spoken_wav(voice, text, tempo, Path(work)), output)
    return action


def cheer_action(voice: engines.Voice, text: str):
    def action(output: Path) -> None:
        with tempfile.TemporaryDirectory(prefix="meadow-voice-") as work:
            sounds_voice.cheer_with_sparkle(engines.spoken_wav(voice, text, engines.WORD_TEMPO, Path(work)), output)
    return action


def language_catalogue(out: Path, code: str, objects: dict) -> sounds.Catalogue:
    words = voice_words.checked(code)
    voice = engines.voice_of(code)
    catalogue = sounds.Catalogue(out / LANGUAGES_FOLDER / code)
    for section, name, text in voice_words.spoken_sets(words, objects, code):
        tempo = engines.tempo_of(name, section)
        clip_id = f"objects/{section}/{name}"
        catalogue.add("objects", clip_id, name, json.dumps(engines.recipe(voice, text, tempo)),
                      labelled(f"{code} {clip_id}", word_action(voice, text, tempo)), kind="voice")
    cheer = words["interface"]["surprise_voice"]
    catalogue.add("bonus", SURPRISE_CLIP, "surprise_voice",
                  json.dumps([engines.recipe(voice, cheer, engines.WORD_TEMPO), sounds_voice.surprise_layers()]),
                  labelled(f"{code} {SURPRISE_CLIP}", cheer_action(voice, cheer)), kind="voice")
    return catalogue


def write_part(catalogue: sounds.Catalogue) -> None:
    """The overlay's part: its clips, and only the bank it replaces whole (the bonus bank stays English's)."""
    for clip in catalogue.clips.values():
        clip["duration"] = sounds.ogg_duration(catalogue.out / clip["file"])
    sounds.record_loudness(catalogue.out, catalogue)
    write_json(catalogue.out / "parts" / "voices.json",
               {"clips": catalogue.clips, "banks": {"objects": catalogue.banks["objects"]}})


def speak_language(out: Path, code: str, workers: int) -> int:
    """Speaks one language's clips; returns how many were made, raising RuntimeError on a failed one."""
    objects = json.loads(sounds.OBJECTS_FILE.read_text(encoding="utf-8"))
    catalogue = language_catalogue(out, code, objects)
    try:
        made = run_jobs(catalogue.out / sounds.SOUNDS_FOLDER, catalogue.jobs, workers)
    except SystemExit as failed:
        raise RuntimeError(f"{code}: some clips failed (see above)") from failed
    missing = [str(job.output.relative_to(out)) for job in catalogue.jobs if not job.output.exists()]
    if missing:
        raise RuntimeError(f"{code}: clips missing after speaking: {', '.join(missing)}")
    write_part(catalogue)
    return made


def speak_every_language(args) -> int:
    """One process per language: the measuring and mastering are plain Python, which one process runs on one core."""
    codes = [code for code in voice_words.languages() if code != voice_words.ENGLISH]
    workers = max(2, args.jobs // max(1, len(codes)))

    def speak(code: str) -> subprocess.CompletedProcess:
        return subprocess.run([sys.executable, __file__, "--out", str(args.out), "-j", str(workers),
                               "--language", code], capture_output=True, text=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(codes) or 1) as pool:
        results = list(pool.map(speak, codes))
    failed = False
    for code, result in zip(codes, results):
        sys.stdout.write(result.stdout)
        if result.returncode != 0:
            failed = True
            sys.stderr.write(result.stderr or f"sounds_languages: {code} failed\n")
    return 1 if failed else 0


def main() -> int:
    code = None
    if "--language" in sys.argv:
        at = sys.argv.index("--language")
        code = sys.argv[at + 1] if at + 1 < len(sys.argv) else ""
        del sys.argv[at:at + 2]
    args = standard_arguments(__doc__.splitlines()[0])
    if code is None:
        return speak_every_language(args)
    started = time.monotonic()
    try:
        made = speak_language(args.out, code, args.jobs)
    except (OSError, ValueError, KeyError, RuntimeError) as error:
        print(f"sounds_languages: {error}", file=sys.stderr)
        return 1
    print(f"sounds_languages: {code}: {made} clips made in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
