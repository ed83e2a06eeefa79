"""The voices of the languages other than English, and the chain every spoken clip goes through.

Each language has one voice, chosen for being free to redistribute with
the game (also in a sold copy) and for how well its words are understood:
pico (Apache-2.0) for German, French, Spanish and Italian, espeak-ng
(GPL-3+) for European Portuguese, Dutch and Polish, RHVoice (LGPL-2.1+;
Leticia is CC-BY-SA-4.0) for Brazilian Portuguese and Russian.

The chain: the voice's recording, checked to hold speech at all, brought to
the voices' loudness, trimmed of its silent ends only then (a quiet voice's
opening consonant sits far under its vowels, and a trim at a fixed level
first would cut it), a little slower (vowel letters more: they are the
names children confuse most), and settled at the voices' loudness under
their ceiling.
"""

from __future__ import annotations

import array
import functools
import re
import subprocess
from dataclasses import dataclass
from pathlib import Path

import loudness
import sounds_mastering as mastering

VOICE_RATE = 22050
WORD_TEMPO, VOWEL_LETTER_TEMPO = 0.85, 0.75
VOWEL_LETTERS = frozenset("aeiou") | {f"cyr_{name}" for name in ("a", "ye", "yo", "i", "o", "u", "e", "yu", "ya")}
# The start is trimmed under -66 dBFS (0.05 %) once the clip is at the voices'
# loudness, keeping soft opening consonants. The end is trimmed higher, under
# -50 dBFS: pico leaves up to a second of faint crackle after its words,
# while a word's last sound fades through -50 dBFS within a few milliseconds.
TRIM_LEVEL = "0.05%"
END_TRIM_LEVEL = "0.3%"
# A recording quieter than this holds no real speech, and a trimmed clip
# shorter than this is a click, not a word.
NEAR_SILENT_LUFS = -50.0
SHORTEST_WORD_SECONDS = 0.1
# espeak-ng's word when a voice lacks a sound and leaves a gap in its place.
UNSAYABLE = re.compile(r"unknown.*replaced", re.IGNORECASE)


@dataclass(frozen=True)
class Voice:
    engine: str   # "pico", "espeak-ng" or "rhvoice"
    name: str     # the voice as the engine names it
    package: str  # the Debian package holding the voice: its version goes into every recipe


VOICES = {
    "de": Voice("pico", "de-DE", "libttspico-data"),
    "fr": Voice("pico", "fr-FR", "libttspico-data"),
    "es": Voice("pico", "es-ES", "libttspico-data"),
    "it": Voice("pico", "it-IT", "libttspico-data"),
    "pt-BR": Voice("rhvoice", "Leticia-F123", "rhvoice-brazilian-portuguese"),
    "pt-PT": Voice("espeak-ng", "pt", "espeak-ng-data"),
    "nl": Voice("espeak-ng", "nl", "espeak-ng-data"),
    "pl": Voice("espeak-ng", "pl", "espeak-ng-data"),
    "ru": Voice("rhvoice", "elena", "rhvoice-russian"),
}


def voice_of(code: str) -> Voice:
    if code not in VOICES:
        raise RuntimeError(f"no voice is chosen for the language {code!r}: add it to VOICES in voice_engines.py")
    return VOICES[code]


@functools.cache
def package_version(package: str) -> str:
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else "not installed"


def tempo_of(name: str, section: str) -> float:
    letters = section in ("alphabet", "cyrillic")
    return VOWEL_LETTER_TEMPO if letters and name in VOWEL_LETTERS else WORD_TEMPO


def tidy_effects(tempo: float, end_level: str = END_TRIM_LEVEL) -> list[str]:
    """sox effects: trim both silent ends, slow down, and leave a little room either side."""
    return ["silence", "1", "0.02", TRIM_LEVEL, "reverse", "silence", "1", "0.02", end_level, "reverse",
            "tempo", "-s", f"{tempo:g}", "pad", "0.05", "0.2"]


def check_engine_messages(voice: Voice, text: str, messages: str) -> None:
    """A voice that could not say every sound of a word fails its clip: it would leave a gap in the word."""
    for line in messages.splitlines():
        if UNSAYABLE.search(line):
            raise RuntimeError(f"{voice.engine} {voice.name} cannot say {text!r}: {line.strip()}")


def render(voice: Voice, text: str, raw_wav: Path) -> None:
    """The engine's own recording of the text, as a WAV file."""
    if voice.engine == "pico":
        cmd, given = ["pico2wave", "-l", voice.name, "-w", str(raw_wav), text], None
    elif voice.engine == "espeak-ng":
        cmd, given = ["espeak-ng", "-v", voice.name, "-w", str(raw_wav), text], None
    elif voice.engine == "rhvoice":
        cmd, given = ["RHVoice-test", "-p", voice.name, "-o", str(raw_wav)], text
    else:
        raise RuntimeError(f"unknown speech engine {voice.engine!r}")
    try:
        result = subprocess.run(cmd, input=given, capture_output=True, text=True)
    except FileNotFoundError as error:
        raise RuntimeError(f"{cmd[0]} is not installed (bash tools/setup.sh installs it)") from error
    check_engine_messages(voice, text, result.stderr + result.stdout)
    if result.returncode != 0 or not raw_wav.exists() or raw_wav.stat().st_size <= 44:
        raise RuntimeError(f"{voice.engine} {voice.name} could not say {text!r}: {result.stderr.strip()}")


def check_audible(samples: array.array, rate: int, text: str) -> None:
    """Fails a recording that is silent or nearly so, saying which."""
    measured = loudness.integrated_loudness(samples, rate)
    if measured <= loudness.SILENT:
        raise RuntimeError(f"{text!r}: the voice gave a silent clip")
    if measured < NEAR_SILENT_LUFS:
        raise RuntimeError(f"{text!r}: the voice gave a near-silent clip ({measured:.1f} LUFS)")


def tidied(samples: array.array, rate: int, text: str, tempo: float, end_level: str = END_TRIM_LEVEL) -> array.array:
    """The recording through the chain, at VOICE_RATE: loudness, trim, tempo, then settled under the ceiling."""
    check_audible(samples, rate, text)
    if rate != VOICE_RATE:
        samples = mastering.sox_filtered(samples, rate, ["rate", "-v", str(VOICE_RATE)], rate_out=VOICE_RATE)
    try:
        samples = mastering.to_loudness(samples, VOICE_RATE, mastering.VOICE_LOUDNESS)
        samples = mastering.sox_filtered(mastering.under_full_scale(samples), VOICE_RATE, tidy_effects(tempo, end_level))
        # The pad adds 0.25 s of silence: what is left is the word itself.
        if len(samples) / VOICE_RATE - 0.25 < SHORTEST_WORD_SECONDS:
            raise RuntimeError("the voice gave a near-silent clip (nothing left after trimming)")
        samples = mastering.settle(samples, VOICE_RATE, mastering.VOICE_LOUDNESS, mastering.VOICE_CEILING)
    except RuntimeError as error:
        raise RuntimeError(f"{text!r}: {error}") from error
    return samples


def spoken_wav(voice: Voice, text: str, tempo: float, work: Path) -> Path:
    """The finished recording of the text in the voice, as a WAV file in work."""
    raw, tidy = work / "raw.wav", work / "tidy.wav"
    render(voice, text, raw)
    samples, rate = mastering.read_wav(raw)
    mastering.write_wav(tidied(samples, rate, text, tempo), VOICE_RATE, tidy)
    return tidy


def recipe(voice: Voice, text: str, tempo: float) -> dict:
    """Everything a clip depends on besides the mastering: a change to any of it speaks the clip again."""
    return {"voice": [voice.engine, voice.name, voice.package, package_version(voice.package)], "text": text,
            "chain": [VOICE_RATE, tidy_effects(tempo), NEAR_SILENT_LUFS, SHORTEST_WORD_SECONDS]}
