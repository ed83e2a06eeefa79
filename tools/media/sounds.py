"""Makes every sound of the game: interface effects, the bonus egg's sounds, spoken object names and the music.

    python3 tools/media/sounds.py --out DIR [-j N] [--report]

Clips go to DIR/sounds/<clip id>.ogg (mono OGG Vorbis), their catalogue
entries to DIR/parts/sounds.json, each with its loudness as measured from
the finished file and the loudness it was made for. Only clips whose recipe
changed are made (and measured) again. --report checks every clip with
`sox FILE -n stat` (not silent, not clipped), prints a table and compares
the letters that sound alike.
"""

from __future__ import annotations

import array
import json
import math
import subprocess
import sys
import time
from pathlib import Path

import loudness
import sounds_effects as effects
import sounds_mastering as mastering
import sounds_music as music
import sounds_voice as voice
from media_common import Job, file_digest, run_jobs, standard_arguments, write_json

HERE = Path(__file__).resolve().parent
OBJECTS_FILE = HERE / "objects.json"
MUSIC_RECIPE = HERE / "recipes" / "sounds" / "meadow_theme.txt"
SOUNDS_FOLDER = "sounds"
# What each finished clip measured, by the digest of its file: measuring is the slow part of a quick run.
MEASURED_FILE = ".measured.json"

# Change when the rendering code itself changes in a way every clip should hear.
ENGINE = "meadow-sounds-1"

MIN_RMS = 0.02
MAX_PEAK = 0.99
# Letters whose names young listeners confuse: the report sets them side by side.
LOOKALIKE_LETTERS = [("b", "d", "e", "v"), ("c", "t"), ("m", "n"), ("p", "b")]


class Catalogue:
    """Collects jobs and the clip entries of parts/sounds.json, in bank order."""

    def __init__(self, out: Path):
        self.out = out
        self.jobs: list[Job] = []
        self.clips: dict[str, dict] = {}
        self.banks: dict[str, list[str]] = {}
        self.kinds: dict[str, str] = {}

    def add(self, bank: str, clip_id: str, name: str, recipe: str, action, kind: str = "effect") -> None:
        """Adds a clip of a kind of mastering.LEVELS ("voice", "effect" or "music")."""
        output = self.out / SOUNDS_FOLDER / f"{clip_id}.ogg"
        self.jobs.append(Job(output, json.dumps([ENGINE, effects.MASTERING, recipe]), action))
        self.clips[clip_id] = {"name": name, "file": str(output.relative_to(self.out))}
        self.banks.setdefault(bank, []).append(clip_id)
        self.kinds[clip_id] = kind


def file_id(name: str) -> str:
    return name.replace(" ", "_")


def effect_action(recipe: dict):
    return lambda output: effects.render_effect(recipe, output)


def add_effects(catalogue: Catalogue) -> None:
    for bank, clips in (("ui", effects.UI_CLIPS), ("bonus", effects.BONUS_CLIPS)):
        for name, make in clips:
            recipe = make()
            catalogue.add(bank, f"{bank}/{file_id(name)}", name, json.dumps(recipe), effect_action(recipe))
        if bank == "bonus":
            catalogue.add(bank, "bonus/surprise_voice", "surprise_voice",
                          voice.voice_recipe(voice.surprise_words(), json.dumps(voice.surprise_layers())),
                          voice.surprise_action, kind="voice")


def add_object_names(catalogue: Catalogue, objects: dict) -> None:
    for category, name, words, lift, tempo in voice.object_words(objects):
        carrier = voice.carrier_of(words)
        catalogue.add("objects", f"objects/{category}/{name}", name,
                      voice.voice_recipe(words, lift, voice.CARRIERS[carrier], tempo=tempo),
                      voice.word_action(words, lift, carrier, tempo), kind="voice")


def add_music(catalogue: Catalogue) -> None:
    font = music.soundfont()
    catalogue.add("music", "music/meadow_theme", "meadow_theme",
                  json.dumps([MUSIC_RECIPE.read_text(), music.soundfont_fingerprint(font), music.FLUIDSYNTH_GAIN,
                              music.TICKS_PER_QUARTER, music.TAIL_BARS]),
                  music.render_action(MUSIC_RECIPE), kind="music")


def ogg_duration(path: Path) -> float:
    """Seconds of audio in an OGG Vorbis file: the last page's sample position over the sample rate."""
    data = path.read_bytes()
    ident = data.find(b"\x01vorbis")
    last_page = data.rfind(b"OggS")
    if ident < 0 or last_page < 0:
        raise RuntimeError(f"{path} is not an OGG Vorbis file")
    rate = int.from_bytes(data[ident + 12:ident + 16], "little")
    samples = int.from_bytes(data[last_page + 6:last_page + 14], "little")
    return round(samples / rate, 3)


def record_loudness(out: Path, catalogue: Catalogue) -> None:
    """Puts each clip's kind, measured loudness and peak, and the loudness it was made for, into its entry."""
    cache_path = out / SOUNDS_FOLDER / MEASURED_FILE
    try:
        cache = json.loads(cache_path.read_text()) if cache_path.exists() else {}
    except ValueError:
        cache = {}  # measured again, no harm done
    kept = {}
    for clip_id, clip in catalogue.clips.items():
        digest = file_digest(out / clip["file"])
        measured = cache.get(digest) or loudness.measure_file(out / clip["file"])
        kept[digest] = measured
        kind = catalogue.kinds[clip_id]
        clip["loudness"] = {"kind": kind, "measured": measured["loudness"], "peak": measured["peak"],
                            "target": mastering.LEVELS[kind][0]}
    write_json(cache_path, kept)


def sox_stat(path: Path, *effects_after: str) -> dict[str, float]:
    result = subprocess.run(["sox", str(path), "-n", *effects_after, "stat"], capture_output=True, text=True)
    values = {}
    for line in result.stderr.splitlines():
        label, _, value = line.partition(":")
        try:
            values[label.strip()] = float(value.strip().split()[0])
        except (ValueError, IndexError):
            continue
    return values


def report(out: Path, clips: dict[str, dict]) -> bool:
    """Prints the table of every clip; returns whether all of them pass."""
    print(f"{'clip':32s} {'name':15s} {'seconds':>7s} {'peak':>6s} {'RMS':>6s}  check")
    healthy = True
    for clip_id, clip in clips.items():
        stat = sox_stat(out / clip["file"])
        peak = max(stat.get("Maximum amplitude", 0.0), -stat.get("Minimum amplitude", 0.0))
        rms = stat.get("RMS     amplitude", 0.0)
        problems = [text for bad, text in ((rms < MIN_RMS, "too quiet"), (peak >= MAX_PEAK, "clipped")) if bad]
        healthy = healthy and not problems
        print(f"{clip_id:32s} {clip['name']:15s} {clip['duration']:7.3f} {peak:6.3f} {rms:6.3f}  "
              f"{', '.join(problems) or 'ok'}")
    size = sum((out / clip["file"]).stat().st_size for clip in clips.values())
    print(f"{len(clips)} clips, {size / 1024:.0f} KiB of OGG")
    report_letters(out, clips)
    return healthy


def consonant_lead(path: Path) -> tuple[float, float]:
    """Where the word's sound begins and where its vowel takes over (first 10 ms frame at 40 % of the loudest)."""
    raw = subprocess.run(["sox", str(path), "-t", "f32", "-c", "1", "-"], capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(raw[: len(raw) // 4 * 4])
    rate = int(subprocess.run(["soxi", "-r", str(path)], capture_output=True, text=True).stdout)
    size = rate // 100
    frames = [math.sqrt(sum(x * x for x in samples[i:i + size]) / size) for i in range(0, len(samples) - size, size)]
    loudest = max(frames, default=0.0) or 1.0
    begin = next((i for i, f in enumerate(frames) if f >= 0.02 * loudest), 0)
    vowel = next((i for i, f in enumerate(frames) if f >= 0.4 * loudest), begin)
    return begin / 100, vowel / 100


def report_letters(out: Path, clips: dict[str, dict]) -> None:
    """Letters that sound alike must still differ in length, loudness, or the make of their first sound."""
    print("\nletters that sound alike: the consonant before the vowel (its length, level, and share above 3 kHz)")
    print(f"{'letter':6s} {'seconds':>7s} {'RMS':>6s} {'lead s':>6s} {'lead RMS':>8s} {'>3k share':>9s}")
    for group in LOOKALIKE_LETTERS:
        for letter in group:
            clip = clips[f"objects/alphabet/{letter}"]
            path = out / clip["file"]
            whole = sox_stat(path)["RMS     amplitude"]
            begin, vowel = consonant_lead(path)
            lead = max(vowel - begin, 0.01)
            level = sox_stat(path, "trim", f"{begin}", f"{lead}").get("RMS     amplitude", 0.0)
            high = sox_stat(path, "trim", f"{begin}", f"{lead}", "sinc", "3000").get("RMS     amplitude", 0.0)
            print(f"{letter:6s} {clip['duration']:7.3f} {whole:6.3f} {lead:6.2f} {level:8.3f} "
                  f"{high / max(level, 1e-6):9.2f}")
        print()


def main() -> int:
    report_wanted = "--report" in sys.argv
    if report_wanted:
        sys.argv.remove("--report")
    args = standard_arguments(__doc__.splitlines()[0])
    started = time.monotonic()
    try:
        objects = json.loads(OBJECTS_FILE.read_text())
    except (OSError, ValueError) as error:
        print(f"sounds: cannot read {OBJECTS_FILE.name}: {error}", file=sys.stderr)
        return 1
    catalogue = Catalogue(args.out)
    try:
        add_effects(catalogue)
        add_object_names(catalogue, objects)
        add_music(catalogue)
    except (KeyError, TypeError) as error:
        print(f"sounds: {OBJECTS_FILE.name} lacks an expected entry: {error}", file=sys.stderr)
        return 1
    except (OSError, RuntimeError) as error:
        print(f"sounds: {error}", file=sys.stderr)
        return 1
    # Our own stamp file inside the sounds folder: the picture generators run
    # beside us and keep theirs, so neither overwrites the other's.
    made = run_jobs(args.out / SOUNDS_FOLDER, catalogue.jobs, args.jobs)
    for clip in catalogue.clips.values():
        clip["duration"] = ogg_duration(args.out / clip["file"])
    record_loudness(args.out, catalogue)
    write_json(args.out / "parts" / "sounds.json", {"clips": catalogue.clips, "banks": catalogue.banks})
    print(f"sounds: {made} of {len(catalogue.jobs)} clips made in {time.monotonic() - started:.1f} s")
    if report_wanted and not report(args.out, catalogue.clips):
        print("sounds: some clips failed their check", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
