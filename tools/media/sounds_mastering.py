"""The mix: every clip at its kind's loudness, with its peaks under its kind's ceiling.

Clips are matched by how loud they sound (integrated loudness, see
loudness.py), not by their peaks: a voice whose loudest moment is one
burst of a "b" would otherwise be much quieter than a long "ooh".

The ceilings leave room for what plays at once. A spoken name can sound
over any effect (the coin and the "Lucky" jingle come with a name), two
effects can overlap, and the music plays under all of it at its playing
volume, so the worst moment is a voice's peak on an effect's peak on the
music's: 0.56 + 0.25 + 0.2 x 0.71 = 0.95, under full scale with room for
the small overshoot of OGG encoding. Voices never overlap each other: the
names have one source, and a new name stops the last.
"""

from __future__ import annotations

import array
import subprocess
import wave
from pathlib import Path

import loudness

# Integrated loudness targets (LUFS) and sample-peak ceilings (dBFS) by kind.
VOICE_LOUDNESS, VOICE_CEILING = -20.0, -5.0
# Effects sit under the voices: a name should always be heard over its jingle.
EFFECT_LOUDNESS, EFFECT_CEILING = -26.0, -12.0
MUSIC_LOUDNESS, MUSIC_CEILING = -20.0, -3.0
# What the game plays the music at (its music switch's "on" volume).
MUSIC_PLAYING_VOLUME = 0.2

# How near the target a clip must end up; the mix check allows 1 LU.
SETTLED_LU = 0.25
# OGG Vorbis puts a decoded peak up to about 0.7 dB over the one it was
# given: the limiter works this far under the ceiling, so the file the game
# plays keeps under it.
ENCODING_MARGIN_DB = 1.0
# (loudness target, ceiling) of each kind of clip.
LEVELS = {"voice": (VOICE_LOUDNESS, VOICE_CEILING), "effect": (EFFECT_LOUDNESS, EFFECT_CEILING),
          "music": (MUSIC_LOUDNESS, MUSIC_CEILING)}
# Everything each clip's level depends on: it goes into each job's recipe.
# A word with one hard burst ("acht") needs up to a dozen rounds of gain and limiter to settle.
SETTLE_ROUNDS = 12
RECIPE = {"levels": LEVELS, "settled": SETTLED_LU, "margin": ENCODING_MARGIN_DB, "rounds": SETTLE_ROUNDS,
          "engine": "bs1770-limiter-1"}


def sox_filtered(samples: array.array, rate: int, effects: list[str], rate_out: int | None = None) -> array.array:
    """Runs mono float samples through sox's effects and returns the result as floats."""
    raw = ["-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1"]
    cmd = ["sox", *raw, "-r", str(rate), "-", *raw, "-r", str(rate_out or rate), "-", *effects]
    result = subprocess.run(cmd, input=samples.tobytes(), capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {result.stderr.decode(errors='replace').strip()}")
    out = array.array("f")
    out.frombytes(result.stdout[: len(result.stdout) // 4 * 4])
    return out


def to_loudness(samples: array.array, rate: int, target: float) -> array.array:
    """The samples with a gain that brings them to `target` LUFS (peaks may go over, for now)."""
    measured = loudness.integrated_loudness(samples, rate)
    if measured <= loudness.SILENT:
        raise RuntimeError("the clip is silent")
    return loudness.scaled(samples, target - measured)


def under_full_scale(samples: array.array, most: float = 0.99) -> array.array:
    """The samples scaled down, if need be, so that sox (which clips at full scale) keeps them whole."""
    loudest = loudness.peak(samples)
    return loudness.scaled(samples, loudness.db(most / loudest)) if loudest > most else samples


def settle(samples: array.array, rate: int, target: float, ceiling_db: float) -> array.array:
    """Brings the clip to its loudness with its peaks held under the ceiling.

    Limiting takes a little loudness away, so gain and limiter go round a few
    times; each time the peaks that overshoot are fewer."""
    ceiling = 10 ** ((ceiling_db - ENCODING_MARGIN_DB) / 20)
    for _ in range(SETTLE_ROUNDS):
        samples = loudness.limited(to_loudness(samples, rate, target), ceiling, rate)
        if abs(loudness.integrated_loudness(samples, rate) - target) <= SETTLED_LU:
            break
    return samples


def write_wav(samples: array.array, rate: int, path: Path) -> None:
    """16-bit mono WAV; the samples are already under full scale."""
    ints = array.array("h", (max(-32767, min(32767, round(x * 32767))) for x in samples))
    with wave.open(str(path), "wb") as target:
        target.setnchannels(1)
        target.setsampwidth(2)
        target.setframerate(rate)
        target.writeframes(ints.tobytes())


def read_wav(path: Path) -> tuple[array.array, int]:
    with wave.open(str(path)) as source:
        if source.getsampwidth() != 2:
            raise RuntimeError(f"{path.name}: expected 16-bit samples")
        ints = array.array("h", source.readframes(source.getnframes()))
        channels, rate = source.getnchannels(), source.getframerate()
    mono = array.array("f", (sum(ints[i:i + channels]) / (32768 * channels) for i in range(0, len(ints), channels)))
    return mono, rate
