"""Makes the animal and bird calls a found pair plays after its name.

    python3 tools/media/sounds_calls.py --out DIR [-j N] [--report] [--cache DIR]

The calls are recordings from Debian's tuxpaint-stamps-default package
(GPL-2.0-or-later). Its .deb (160 MB) is fetched once per user with
`apt-get download` into the media cache ($XDG_CACHE_HOME, by default
~/.cache, /memory-meadow/media-deb/, shared by every clone) and only its
animal stamps are unpacked there; it is never installed (--cache names
another cache folder). After that the build works offline. Without the
package, and no way to fetch it, the step fails with a line that says what
to do: a game built quietly without its calls would look finished and sound
less so.

Each call is trimmed of silence, cut to at most MAX_SECONDS with a fade,
made mono and brought to the loudness of the spoken names. Clips go to
DIR/sounds/calls/<category>/<name>.ogg; DIR/parts/calls.json gives their
clips, the "calls" bank and, under "calls", the call of each picture.
"""

from __future__ import annotations

import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import loudness
import sounds_effects as effects
import sounds_mastering as mastering
from media_common import Job, file_digest, run, run_jobs, standard_arguments, write_json

HERE = Path(__file__).resolve().parent
CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "memory-meadow" / "media-deb"
PACKAGE = "tuxpaint-stamps-default"
STAMPS = Path("usr/share/tuxpaint/stamps/animals")
SOUNDS_FOLDER = "sounds"

# Change when the making of every call changes.
ENGINE = "meadow-calls-1"

MAX_SECONDS = 2.5
# A call cut short fades over this long; one that ends by itself only loses its click.
CUT_FADE_SECONDS = 0.4
END_FADE_SECONDS = 0.05

# Our picture (category, name) -> the package's recording of its call.
# Every one was checked by its statistics and its spectrogram: a real call,
# not a spoken description (the *_desc files). Pictures left out have no
# recording in the package (cat, panda, parrot, chick, flamingo, peacock,
# dove, swan) or only a silent one (giraffe).
CALLS = {
    ("animal", "lion"): "mammals/cats/lion.ogg",
    ("animal", "dog"): "mammals/dogs/dog.ogg",
    ("animal", "cow"): "mammals/bovines/cow.ogg",
    ("animal", "elephant"): "mammals/elephant.ogg",
    ("animal", "monkey"): "mammals/apes/chimp.ogg",
    ("animal", "rabbit"): "mammals/rodents/rabbit.ogg",
    ("animal", "pig"): "mammals/pig.ogg",
    ("animal", "tiger"): "mammals/cats/tiger.ogg",
    ("animal", "zebra"): "mammals/equines/zebra.ogg",
    ("animal", "fox"): "mammals/dogs/fox.ogg",
    ("animal", "frog"): "amphibians/frog.ogg",
    ("bird", "owl"): "birds/owl.ogg",
    ("bird", "duck"): "birds/duck.ogg",
    ("bird", "chicken"): "birds/hen.ogg",
    ("bird", "penguin"): "birds/penguin.ogg",
    ("bird", "goose"): "birds/gander.ogg",
    ("bird", "crow"): "birds/crow.ogg",
}

TRIM_SILENCE = ["silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"]


def unpacked_package(cache: Path) -> Path:
    """The package's files, unpacked in the cache; fetched first if the cache has no .deb."""
    unpacked = cache / PACKAGE
    if (unpacked / STAMPS).is_dir():
        return unpacked
    cache.mkdir(parents=True, exist_ok=True)
    debs = sorted(cache.glob(f"{PACKAGE}_*.deb"))
    if not debs:
        try:
            fetched = subprocess.run(["apt-get", "download", PACKAGE], cwd=cache, capture_output=True, text=True)
            why = fetched.stderr.strip() if fetched.returncode != 0 else ""
        except OSError as error:
            why = str(error)
        debs = sorted(cache.glob(f"{PACKAGE}_*.deb"))
        if why or not debs:
            raise RuntimeError(
                f"cannot download Debian's {PACKAGE} for the animal calls "
                f"({why or 'apt-get gave no package'}); run the build once with a network, "
                f"or put the package's .deb into {cache}")
    with tempfile.TemporaryDirectory(dir=cache, prefix=".unpacking-") as work:
        # Only the animal stamps: the rest of the package is of no use here.
        contents = subprocess.Popen(["dpkg-deb", "--fsys-tarfile", str(debs[-1])], stdout=subprocess.PIPE)
        run(["tar", "-x", "-C", work, f"./{STAMPS}"], stdin=contents.stdout)
        contents.stdout.close()
        if contents.wait() != 0:
            raise RuntimeError(f"dpkg-deb could not read {debs[-1].name}")
        # Another build may have unpacked it meanwhile: either copy will do.
        if not (unpacked / STAMPS).is_dir():
            Path(work).rename(unpacked)
            Path(work).mkdir()
    return unpacked


def package_version(cache: Path) -> str:
    debs = sorted(cache.glob(f"{PACKAGE}_*.deb"))
    return debs[-1].name.split("_")[1] if debs else "unknown"


def sox_number(path: Path, label: str, *effects_after: str) -> float:
    result = subprocess.run(["sox", str(path), "-n", *effects_after, "stats"], capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if line.startswith(label):
            value = line.split()[-1]
            return float("-inf") if value == "-inf" else float(value)
    raise RuntimeError(f"sox gave no {label!r} for {path}")


def make_call(source: Path, output: Path) -> None:
    with tempfile.TemporaryDirectory(prefix="meadow-call-") as work:
        trimmed = Path(work) / "trimmed.wav"
        run(["sox", str(source), "-r", str(effects.RATE), "-c", "1", str(trimmed), *TRIM_SILENCE])
        length = sox_number(trimmed, "Length s")
        if length <= 0:
            raise RuntimeError(f"{source.name} is silent")
        fade = CUT_FADE_SECONDS if length > MAX_SECONDS else END_FADE_SECONDS
        shaped = Path(work) / "shaped.wav"
        run(["sox", str(trimmed), str(shaped), "trim", "0", str(MAX_SECONDS), "fade", "t", "0.005", "-0", str(fade)])
        # As loud as the name before it, under the voices' ceiling, so a call
        # over an effect over the music never reaches full scale.
        samples, rate = mastering.read_wav(shaped)
        samples = mastering.settle(samples, rate, mastering.VOICE_LOUDNESS, mastering.VOICE_CEILING)
        matched = Path(work) / "matched.wav"
        mastering.write_wav(samples, rate, matched)
        effects.encode_ogg(matched, output)


def main() -> int:
    report_wanted = "--report" in sys.argv
    if report_wanted:
        sys.argv.remove("--report")
    cache = CACHE
    if "--cache" in sys.argv[:-1]:
        at = sys.argv.index("--cache")
        cache = Path(sys.argv[at + 1]).resolve()
        del sys.argv[at:at + 2]
    args = standard_arguments(__doc__.splitlines()[0])
    started = time.monotonic()
    try:
        stamps = unpacked_package(cache) / STAMPS
    except (OSError, RuntimeError) as error:
        print(f"sounds_calls: {error}", file=sys.stderr)
        return 1
    jobs, clips, calls = [], {}, {}
    for (category, name), recording in CALLS.items():
        source = stamps / recording
        if not source.exists():
            print(f"sounds_calls: {PACKAGE} has no {recording}; the {name} stays without a call", file=sys.stderr)
            continue
        clip_id = f"calls/{category}/{name}"
        output = args.out / SOUNDS_FOLDER / f"{clip_id}.ogg"
        recipe = json.dumps([ENGINE, file_digest(source), MAX_SECONDS, CUT_FADE_SECONDS, END_FADE_SECONDS,
                             mastering.RECIPE, TRIM_SILENCE, effects.RATE, effects.OGG_QUALITY])
        jobs.append(Job(output, recipe, lambda out, source=source: make_call(source, out)))
        clips[clip_id] = {"name": name, "file": str(output.relative_to(args.out))}
        calls[f"objects/{category}/{name}"] = clip_id
    try:
        made = run_jobs(args.out / SOUNDS_FOLDER, jobs, args.jobs)
    except RuntimeError as error:
        print(f"sounds_calls: {error}", file=sys.stderr)
        return 1
    for clip in clips.values():
        clip["duration"] = round(sox_number(args.out / clip["file"], "Length s"), 3)
        measured = loudness.measure_file(args.out / clip["file"])
        clip["loudness"] = {"kind": "voice", "measured": measured["loudness"], "peak": measured["peak"],
                            "target": mastering.VOICE_LOUDNESS}
    write_json(args.out / "parts" / "calls.json", {"clips": clips, "banks": {"calls": list(clips)}, "calls": calls})
    print(f"sounds_calls: {made} of {len(jobs)} calls made from {PACKAGE} {package_version(cache)} "
          f"in {time.monotonic() - started:.1f} s")
    if report_wanted:
        print(f"{'call':24s} {'seconds':>7s} {'peak dB':>7s} {'RMS dB':>7s}")
        for clip_id, clip in clips.items():
            path = args.out / clip["file"]
            print(f"{clip_id:24s} {clip['duration']:7.3f} {sox_number(path, 'Pk lev dB'):7.2f} "
                  f"{sox_number(path, 'RMS lev dB'):7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
