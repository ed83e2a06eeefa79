"""The English spoken clips: every object's name, and the bonus egg's cheer.

(The other languages' voices are in voice_engines.py, spoken by sounds_languages.py.)

Words are spoken by festival's slt HTS voice (a clear American English
female voice) and tidied the same way: brought to the voices' loudness,
trimmed, a little slower, their peaks held under the voices' ceiling.

Said alone, a word is a whole sentence to the synthesiser and gets the
falling, fading end of one. So most words are said as the start of a
phrase that goes on, "___ and", and cut out of it on festival's own word
timings; the few that come out clearer another way (alone, at the end of
a sentence, inside a list) have their own phrase. The phrases were chosen
with bench/voices_recogniser.sh, which understood 73 of the 92 names said
alone and 80 said as "___ and".

The silence at either end is trimmed only under -66 dBFS, after the word
is at the voices' loudness: the soft opening of "three", "frog" and "five"
lies between -60 and -45 dBFS, and a higher threshold took it for silence.

The words are in words/en.json, as every language's are; each letter's
spelling there was checked against the phones festival chooses for it
("aitch" loses its vowel, "aych" keeps it).

Letter names are the hard case for a young listener: "bee", "dee", "ee"
and "vee" differ only in their first few hundredths of a second, and the
voice says an utterance-initial b or p with almost no burst at all. So for
those letters the consonant, located by festival's own phone timings, is
lifted before tidying: measured on this voice, "bee" rises from 41 dB
below its vowel to 25, which keeps b clearly apart from a bare "ee", while
d keeps its sharper, brighter burst and v its long buzz.
"""

from __future__ import annotations

import array
import functools
import json
import subprocess
import tempfile
import wave
from pathlib import Path

import sounds_effects as effects
import sounds_mastering as mastering
import voice_engines as engines
import voice_words
from media_common import file_digest

VOICE = "voice_cmu_us_slt_arctic_hts"
# Where Debian's festvox-us-slt-hts package installs the voice: its digest goes into every voice recipe.
VOICE_FILE = Path("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice")
VOICE_RATE = engines.VOICE_RATE
# Words cut out of their phrase end in a fade of their own: trimmed as low as they start.
ENGLISH_END_TRIM = engines.TRIM_LEVEL

# dB added to the first consonant of these letters (see above); others are left as spoken.
ONSET_LIFT_DB = {"b": 16.0, "p": 12.0, "d": 6.0, "v": 6.0, "t": 5.0, "k": 4.0}


@functools.cache
def english_words() -> dict:
    """The words themselves are in words/en.json, as every language's are."""
    return voice_words.checked(voice_words.ENGLISH)


def surprise_words() -> str:
    return english_words()["interface"]["surprise_voice"]


# The phrases a word is said in: (before, after). The word is cut out of it.
CARRIERS = {
    "alone": ("", ""),
    "listed": ("a", ", a"),
    "going on": ("", " and"),
    "named": ("the word", "."),
    "offered": ("", " or"),
}
CARRIER = "going on"
# Words that come out clearer in another phrase than the usual one.
CARRIER_OF = {
    "two": "alone", "eight": "alone", "dee": "alone",
    "tee": "named", "vee": "named", "cue": "named", "dog": "named",
    "ee": "listed", "pee": "offered",
}
# Kept before and after the word where a pause lies beside it: the start of
# its first consonant and the ring of its last sound. Where the phrase runs
# straight on, the cut falls at the quietest moment within 20 ms of the
# boundary, with a short fade.
CUT_LEAD, CUT_TAIL = 0.02, 0.06
RUNNING_REACH, RUNNING_FADE = 0.02, 0.01

VOWELS = set("aa ae ah ao aw ax ay eh er ey ih iy ow oy uh uw".split())


Phone = tuple[str, float, float]


def speak(text: str, raw_wav: Path, carrier: str = "alone") -> tuple[list[Phone], tuple[float, float]]:
    """Synthesises `text` in its carrier phrase into raw_wav.

    Returns the phones as (name, start, end) in seconds, and where the text's
    own words start and end."""
    if '"' in text or "\\" in text:
        raise ValueError(f"cannot speak {text!r}: quotes and backslashes are not allowed")
    before, after = CARRIERS[carrier]
    script = raw_wav.with_suffix(".scm")
    script.write_text(
        f"({VOICE})\n"
        f'(set! utt (utt.synth (Utterance Text "{before} {text}{after}")))\n'
        f'(utt.save.wave utt "{raw_wav}" \'riff)\n'
        "(mapcar (lambda (s) (format t \"PHONE %s %f\\n\" (item.name s) (item.feat s 'end)))\n"
        "        (utt.relation.items utt 'Segment))\n"
        "(mapcar (lambda (w) (format t \"WORD %f %f\\n\" (item.feat w 'word_start) (item.feat w 'word_end)))\n"
        "        (utt.relation.items utt 'Word))\n")
    result = subprocess.run(["festival", "-b", str(script)], capture_output=True, text=True)
    if result.returncode != 0 or not raw_wav.exists():
        raise RuntimeError(f"festival could not say {text!r}: {result.stderr.strip()}")
    phones, words, start = [], [], 0.0
    for line in result.stdout.splitlines():
        if line.startswith("PHONE "):
            _, name, end = line.split()
            phones.append((name, start, float(end)))
            start = float(end)
        elif line.startswith("WORD "):
            _, begin, end = line.split()
            words.append((float(begin), float(end)))
    first = len(before.split())
    own = words[first:first + len(text.split())]
    if not own:
        raise RuntimeError(f"festival gave no word timings for {text!r}")
    return phones, (own[0][0], own[-1][1])


def first_consonant(phones: list[tuple[str, float, float]]) -> tuple[float, float] | None:
    """Start and end of the consonant that opens the word, if it opens with one."""
    spoken = [p for p in phones if p[0] != "pau"]
    if not spoken or spoken[0][0] in VOWELS:
        return None
    return spoken[0][1], spoken[0][2]


def lift_span(wav_path: Path, start: float, end: float, gain_db: float, ramp: float = 0.008) -> None:
    """Raises the level between start and end, ramping in before and out after so nothing clicks."""
    with wave.open(str(wav_path)) as source:
        params = source.getparams()
        samples = array.array("h", source.readframes(params.nframes))
    rate, gain = params.framerate, 10 ** (gain_db / 20)
    first, last = max(0, int((start - ramp) * rate)), min(len(samples), int((end + ramp) * rate))
    for i in range(first, last):
        t = i / rate
        if t < start:
            factor = 1 + (gain - 1) * (t - (start - ramp)) / ramp
        elif t <= end:
            factor = gain
        else:
            factor = gain + (1 - gain) * (t - end) / ramp
        samples[i] = max(-32768, min(32767, round(samples[i] * factor)))
    with wave.open(str(wav_path), "wb") as target:
        target.setparams(params)
        target.writeframes(samples.tobytes())


def spoken_wav(text: str, lift_db: float, work: Path, carrier: str = "alone",
               tempo: float = engines.WORD_TEMPO) -> Path:
    """The tidied 22.05 kHz recording of one word or phrase, at the voices' loudness."""
    raw, tidy = work / "raw.wav", work / "tidy.wav"
    phones, (start, end) = speak(text, raw, carrier)
    onset = first_consonant([p for p in phones if start - 0.001 <= p[1] < end])
    if lift_db and onset:
        # The last few milliseconds already belong to the vowel's rise: leave those alone.
        lift_span(raw, onset[0], onset[1] - 0.005, lift_db)
    samples, rate = mastering.read_wav(raw)
    if carrier != "alone":
        samples = mastering.sox_filtered(samples, rate, word_cut(samples, rate, phones, start, end))
    samples = mastering.sox_filtered(samples, rate, ["rate", "-v", str(VOICE_RATE)], rate_out=VOICE_RATE)
    # Brought to the voices' loudness before trimming, so a quiet voice's
    # opening consonant is not taken for silence.
    mastering.write_wav(engines.tidied(samples, VOICE_RATE, text, tempo, ENGLISH_END_TRIM), VOICE_RATE, tidy)
    return tidy


def quietest_moment(samples: array.array, rate: int, around: float, reach: float) -> float:
    """The start of the quietest 5 ms within `reach` seconds of `around`: where one sound hands over to the next."""
    size = rate // 200
    first, last = max(0, int((around - reach) * rate)), min(len(samples) - size, int((around + reach) * rate))
    if last <= first:
        return around
    power = {i: sum(x * x for x in samples[i:i + size]) for i in range(first, last, size // 5 or 1)}
    return min(power, key=power.get) / rate


def word_cut(samples: array.array, rate: int, phones: list[Phone], start: float, end: float) -> list[str]:
    """The sox effects that cut the word from start to end out of its phrase, and none of its neighbours.

    Beside a pause the cut keeps a little room; where the phrase runs on, it
    falls at the quietest moment near the boundary, since the sound of one
    phone rings a few milliseconds past where its timing ends."""
    before = next((p[0] for p in reversed(phones) if p[2] <= start + 0.0005), "pau")
    after = next((p[0] for p in phones if p[1] >= end - 0.0005), "pau")
    if before == "pau":
        begin, fade_in = max(0.0, start - CUT_LEAD), 0.01
    else:
        begin, fade_in = quietest_moment(samples, rate, start + RUNNING_REACH / 2, RUNNING_REACH), 0.003
    if after == "pau":
        finish, fade_out = end + CUT_TAIL, 0.03
    else:
        finish, fade_out = quietest_moment(samples, rate, end, RUNNING_REACH) + 0.005, RUNNING_FADE
    return ["trim", f"{begin:.4f}", f"={finish:.4f}", "fade", "q", f"{fade_in}", "0", f"{fade_out}"]


def word_action(text: str, lift_db: float, carrier: str, tempo: float):
    def action(output: Path) -> None:
        with tempfile.TemporaryDirectory(prefix="meadow-voice-") as work:
            effects.encode_ogg(spoken_wav(text, lift_db, Path(work), carrier, tempo), output)
    return action


def carrier_of(text: str) -> str:
    return CARRIER_OF.get(text, CARRIER)


def object_words(objects: dict) -> list[tuple[str, str, str, float, float]]:
    """(category, picture name, words to say, onset lift, tempo) for every object picture, in catalogue order."""
    return [(category, name, words, ONSET_LIFT_DB.get(name, 0.0) if category == "alphabet" else 0.0,
             engines.tempo_of(name, category))
            for category, name, words in voice_words.spoken_sets(english_words(), objects, voice_words.ENGLISH)]


@functools.cache
def voice_digest() -> str:
    return file_digest(VOICE_FILE) if VOICE_FILE.exists() else "voice file not found"


def voice_recipe(*parts: object, tempo: float = engines.WORD_TEMPO) -> str:
    return json.dumps({"voice": VOICE, "voice_digest": voice_digest(),
                       "tidy": engines.tidy_effects(tempo, ENGLISH_END_TRIM),
                       "rate": VOICE_RATE,
                       "vowels": sorted(VOWELS), "cut": [CUT_LEAD, CUT_TAIL, RUNNING_REACH, RUNNING_FADE, "quietest"],
                       "parts": [str(p) for p in parts]})


def surprise_layers() -> list:
    """A little sparkle to sit under the cheer, quiet enough that the words stay in front."""
    return effects.sparkle(1.2, 10, seed=31, gain=0.12)


def surprise_action(output: Path) -> None:
    with tempfile.TemporaryDirectory(prefix="meadow-voice-") as work:
        cheer_with_sparkle(spoken_wav(surprise_words(), 0.0, Path(work)), output)


def cheer_with_sparkle(words: Path, output: Path) -> None:
    """The surprise cheer, in any voice, over its sparkle."""
    layers = [[0.0, 1.0, [str(words)]]] + surprise_layers()
    samples = effects.mix_layers(layers)
    # A voice: as loud as the other voices, at the effects' rate for the sparkle's sake.
    effects.master(samples, output, ["lowpass", "9000"], "voice")
