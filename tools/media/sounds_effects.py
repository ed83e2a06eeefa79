"""The interface and bonus sound effects, synthesised with sox.

A clip is a list of layers: short sox-made grains (a tone, a noise burst)
placed at given times with given gains. sox makes each grain; Python only
adds them up at their offsets, because sox's own command line cannot place
many inputs at different times. The whole layer list is the clip's recipe,
so changing one note regenerates exactly that clip.

Everything here is for children of three to six: soft attacks, no buzzers,
no harsh high partials, and effects mastered a little below the voices
(sounds_mastering.py sets every clip's loudness and ceiling).
"""

from __future__ import annotations

import array
import json
import random
import subprocess
import tempfile
from pathlib import Path

import sounds_mastering as mastering
from media_common import run

RATE = 44100
OGG_QUALITY = "3"
MIX_HEADROOM = 0.5  # the summed layers are scaled to this peak before sox's filters and reverb see them
# Trims what is quieter than -60 dB at both ends; the short fade while reversed is a
# fade-out, so no click where a tail is cut.
TRIM = ["silence", "1", "0.002", "0.1%", "reverse", "silence", "1", "0.002", "0.1%",
        "fade", "q", "0.01", "reverse", "fade", "q", "0.002"]
# Everything every clip's sound depends on besides its own recipe: it goes into each job's recipe.
MASTERING = {"rate": RATE, "ogg": OGG_QUALITY, "headroom": MIX_HEADROOM, "trim": TRIM, "levels": mastering.RECIPE}

# Grain and layer types: a grain is the sox command line after the input
# ("-n" for synthesis, or a file); a layer is [start seconds, gain, grain].
Grain = list[str]
Layer = list


# --- building blocks -----------------------------------------------------

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note: str) -> float:
    """Frequency of a note such as "C6", "F#5" or "Bb4" (A4 = 440 Hz)."""
    step = NOTE_STEPS[note[0].upper()]
    rest = note[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    return round(440.0 * 2 ** ((step + 12 * (int(rest) - 4)) / 12), 2)


def _num(value: float) -> str:
    return f"{value:.4f}".rstrip("0").rstrip(".")


def _freq(freq: str | float) -> str:
    """A frequency, or a sweep written "start-end"."""
    return freq if isinstance(freq, str) else _num(freq)


def decaying(wave: str, freq: str | float, t60: float, attack: float = 0.003) -> Grain:
    """A struck tone: a quick rise, then a natural (logarithmic) decay to -60 dB after t60 seconds."""
    length = t60 * 100 / 60  # sox's logarithmic fade reaches -100 dB at its end
    return ["-n", "synth", _num(length), wave, _freq(freq),
            "fade", "q", _num(attack), "fade", "l", "0", _num(length), _num(length)]


def held(wave: str, freq: str | float, length: float, attack: float, release: float) -> Grain:
    """A tone with a soft start and a rounded end: the shape of a sung "boop"."""
    return ["-n", "synth", _num(length), wave, _freq(freq), "fade", "q", _num(attack), _num(length), _num(release)]


def noise_burst(colour: str, length: float, centre: float, width: str, t60: float | None = None,
                attack: float = 0.001) -> Grain:
    """A band of noise: struck (t60 given) for claps and cracks, else swelling and fading for swooshes."""
    grain = ["-n", "synth", _num(length), colour, "bandpass", _num(centre), width]
    if t60 is None:
        return grain + ["fade", "h", _num(length / 2), _num(length), _num(length / 2)]
    fade = min(length, t60 * 100 / 60)
    return grain + ["fade", "q", _num(attack), "fade", "l", "0", _num(length), _num(fade)]


def bell(note: str, at: float, t60: float, gain: float = 1.0, bright: float = 1.0) -> list[Layer]:
    """A soft glockenspiel-like bell: the fundamental, a quiet octave and a faint inharmonic shimmer."""
    f = hz(note)
    return [[at, gain, decaying("sine", f, t60)],
            [at, gain * 0.25 * bright, decaying("sine", f * 2, t60 * 0.6)],
            [at, gain * 0.10 * bright, decaying("sine", f * 2.76, t60 * 0.3)]]


def pluck(note: str, at: float, t60: float, gain: float = 1.0) -> list[Layer]:
    """A marimba-like pluck: a rounded triangle body over a sine, with a short bright tick."""
    f = hz(note)
    return [[at, gain, decaying("sine", f, t60)],
            [at, gain * 0.35, decaying("triangle", f, t60 * 0.4)],
            [at, gain * 0.12, decaying("sine", f * 4, t60 * 0.12)]]


# --- the interface bank --------------------------------------------------

def card_tap() -> dict:
    return {"post": ["lowpass", "5000"], "layers": [
        [0.0, 1.0, decaying("sine", "1200-650", 0.08, attack=0.002)],
        [0.0, 0.25, decaying("triangle", "2600", 0.012, attack=0.001)],
        [0.004, 0.4, decaying("sine", hz("E5"), 0.09)],
    ]}


def turn_back() -> dict:
    """Two cards laid face down again: a soft brush and a muffled tap for each, on no tune.

    Two different cards turned up are no mistake for a three-year-old, only a
    turn, so this says "back they go" and nothing else: no falling notes, and
    as quiet as any other tap."""
    layers = []
    for at in (0.0, 0.11):
        layers += [[at, 0.7, noise_burst("pinknoise", 0.08, 1400, "1o")],
                   [at + 0.05, 0.5, decaying("sine", "420-380", 0.05, attack=0.004)],
                   [at + 0.05, 0.12, decaying("triangle", "840", 0.02, attack=0.002)]]
    return {"post": ["lowpass", "3200", "reverb", "10", "50", "20"], "layers": layers}


def button_pop() -> dict:
    return {"post": ["lowpass", "6000"], "layers": [
        [0.0, 1.0, decaying("sine", "600-1400", 0.07, attack=0.002)],
        [0.012, 0.35, decaying("sine", hz("A6"), 0.1)],
    ]}


def rising_chime() -> dict:
    return {"post": ["reverb", "30", "50", "40"],
            "layers": bell("G5", 0.0, 0.45) + bell("C6", 0.11, 0.6)}


def whoosh_and_pluck() -> dict:
    layers = [[i * 0.04, gain, noise_burst("pinknoise", 0.16, centre, "1.2q")]
              for i, (centre, gain) in enumerate(((500, 0.5), (900, 0.6), (1500, 0.7), (2400, 0.5)))]
    layers += pluck("C6", 0.2, 0.35, gain=0.9) + bell("G6", 0.2, 0.2, gain=0.25)
    return {"post": ["lowpass", "7000", "reverb", "20", "50", "30"], "layers": layers}


def new_board_shimmer() -> dict:
    layers = []
    for i, note in enumerate(("C6", "E6", "G6", "C7", "E7")):
        layers += bell(note, i * 0.06, 0.3, gain=1.0 - i * 0.08, bright=0.7)
    return {"post": ["reverb", "40", "50", "50"], "layers": layers}


def peek_tinkle() -> dict:
    layers = bell("A6", 0.0, 0.3, gain=0.8, bright=0.5) + bell("E7", 0.08, 0.3, gain=0.6, bright=0.4)
    layers += bell("A7", 0.16, 0.2, gain=0.3, bright=0.3)
    return {"post": ["lowpass", "7000", "reverb", "40", "50", "50"], "layers": layers}


def soft_bell() -> dict:
    layers = bell("A5", 0.0, 0.9, bright=0.8) + [[0.0, 0.3, decaying("sine", hz("A4"), 0.7)]]
    return {"post": ["reverb", "40", "50", "50"], "layers": layers}


def turn_swap() -> dict:
    """The other child's turn: two soft plucks, high then low, like a "your go" call across the table."""
    layers = pluck("E6", 0.0, 0.22, gain=0.8) + pluck("G5", 0.14, 0.3, gain=0.9)
    return {"post": ["lowpass", "6000", "reverb", "20", "50", "30"], "layers": layers}


def next_jingle() -> dict:
    layers = pluck("C5", 0.0, 0.18) + pluck("E5", 0.08, 0.18) + pluck("G5", 0.16, 0.18)
    layers += bell("C6", 0.24, 0.3, gain=0.9)
    return {"post": ["reverb", "25", "50", "30"], "layers": layers}


def applause() -> dict:
    """A small crowd clapping: many short noise bursts, densest in the middle, fading out; two "yay" whistles."""
    rng = random.Random(18)
    length = 2.6
    templates = [noise_burst(colour, 0.05, centre, "1.4q", t60)
                 for colour, centre, t60 in (("whitenoise", 900, 0.03), ("pinknoise", 1200, 0.035),
                                             ("whitenoise", 1500, 0.025), ("pinknoise", 1800, 0.03),
                                             ("whitenoise", 2200, 0.02), ("pinknoise", 2600, 0.025))]
    layers = []
    while len(layers) < 150:
        t = rng.uniform(0.0, length - 0.05)
        phase = t / length
        density = min(1.0, 3.0 * phase) * (1.0 - 0.85 * max(0.0, phase - 0.45) / 0.55)
        if rng.random() < density:
            fade_out = 1.0 - 0.9 * max(0.0, phase - 0.5) / 0.5  # the fade-out is in the claps themselves
            layers.append([round(t, 4), round(rng.uniform(0.35, 1.0) * fade_out, 3), rng.choice(templates)])
    layers.sort(key=lambda layer: layer[0])
    for at, low, high in ((0.45, 1000, 1800), (1.15, 1150, 2000)):
        layers.append([at, 0.12, held("sine", f"{low}-{high}", 0.38, 0.05, 0.12)])
        layers.append([at, 0.03, held("sine", f"{2 * low}-{2 * high}", 0.38, 0.05, 0.12)])
    return {"post": ["highpass", "250", "lowpass", "9000", "reverb", "30", "50", "40"],
            "layers": layers}


def coin() -> dict:
    b5, e6 = hz("B5"), hz("E6")
    return {"post": ["reverb", "15", "50", "20"], "layers": [
        [0.0, 0.8, held("sine", b5, 0.08, 0.002, 0.02)],
        [0.0, 0.3, held("sine", b5 * 2.01, 0.08, 0.002, 0.02)],
        [0.075, 1.0, decaying("sine", e6, 0.5, attack=0.002)],
        [0.075, 0.35, decaying("sine", e6 * 2.01, 0.3, attack=0.002)],
    ]}


def sparkle(length: float, count: int, seed: int, gain: float) -> list[Layer]:
    """Pentatonic bell notes climbing over `length` seconds, with a faint shimmer of airy noise."""
    scale = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7", "A7", "C8"]
    rng = random.Random(seed)
    layers = []
    for i in range(count):
        note = scale[min(len(scale) - 1, i * len(scale) // count)]
        at = round(i * length * 0.75 / count + rng.uniform(0.0, 0.015), 4)
        layers += bell(note, at, 0.3, gain=gain * (0.6 + 0.4 * i / count), bright=0.5)
    shimmer = ["-n", "synth", _num(length), "whitenoise", "gain", "-6", "highpass", "6000", "tremolo", "17", "60",
               "fade", "h", _num(length * 0.4), _num(length), _num(length * 0.5)]
    return layers + [[0.0, gain * 0.06, shimmer]]


def lucky() -> dict:
    layers = sparkle(1.0, 12, seed=7, gain=1.0) + bell("C8", 0.78, 0.5, gain=0.5, bright=0.3)
    return {"post": ["lowpass", "9000", "reverb", "50", "50", "60"], "layers": layers}


# --- the bonus bank --------------------------------------------------------

def crackle(rng: random.Random, count: int, span: float, centres: tuple[int, ...], gain: float) -> list[Layer]:
    """Tiny snaps scattered over `span` seconds, thinning out: the sound of a shell giving way."""
    layers = []
    for _ in range(count):
        t = span * rng.random() ** 1.6
        centre = rng.choice(centres)
        layers.append([round(t, 4), round(gain * rng.uniform(0.4, 1.0), 3),
                       noise_burst("whitenoise", 0.02, centre, "1.5q", rng.choice((0.004, 0.006, 0.009)))])
    return layers


def egg_crack() -> dict:
    rng = random.Random(3)
    layers = [[0.0, 0.45, decaying("sine", "700-400", 0.04)]] + crackle(rng, 12, 0.12, (2200, 2800, 3500), 1.0)
    return {"post": ["highpass", "300", "lowpass", "8000", "reverb", "10", "50", "20"],
            "layers": layers}


def crunch() -> dict:
    rng = random.Random(5)
    layers = [[0.0, 0.7, decaying("sine", "150-80", 0.12, attack=0.002)]]
    layers += crackle(rng, 45, 0.35, (800, 1200, 1800, 2400, 3000), 1.0)
    return {"post": ["lowpass", "6000", "reverb", "15", "50", "20"], "layers": layers}


def egg_rattle() -> dict:
    """Five wobbles of an egg with something rattling inside it."""
    rng = random.Random(11)
    layers = []
    for shake in range(5):
        start = shake * 0.2
        swing = 1.0 if shake % 2 == 0 else 0.7
        layers.append([start, 0.25 * swing, decaying("triangle", hz("A3") if shake % 2 == 0 else hz("C4"), 0.06)])
        for _ in range(12):
            layers.append([round(start + rng.uniform(0.0, 0.09), 4), round(swing * rng.uniform(0.5, 1.0), 3),
                           noise_burst("whitenoise", 0.02, rng.choice((2600, 3400, 4200)), "1.5q", 0.012)])
    return {"post": ["lowpass", "7000", "reverb", "10", "50", "20"], "layers": layers}


def soft_swoosh() -> dict:
    return {"post": ["lowpass", "2500"], "layers": [
        [0.0, 1.0, noise_burst("pinknoise", 0.5, 900, "1.5o")],
        [0.1, 0.5, noise_burst("pinknoise", 0.35, 1600, "1o")],
    ]}


def glitter() -> dict:
    rng = random.Random(23)
    scale = ["G6", "A6", "C7", "D7", "E7", "G7", "A7", "C8"]
    layers = []
    for _ in range(14):
        layers += bell(rng.choice(scale), round(rng.uniform(0.0, 0.8), 4), 0.25,
                       gain=round(rng.uniform(0.4, 1.0), 3), bright=0.4)
    layers.sort(key=lambda layer: layer[0])
    return {"post": ["lowpass", "9000", "reverb", "50", "50", "60"], "layers": layers}


# (clip name, recipe) in bank order
UI_CLIPS = [
    ("Ui_13", card_tap), ("Ui_2", turn_back), ("Ui_17", button_pop), ("Ui_11", rising_chime),
    ("Ui_24", whoosh_and_pluck), ("Ui_26", new_board_shimmer), ("Ui_29", peek_tinkle), ("Ui_10", soft_bell),
    ("b_18", next_jingle), ("clapps", applause), ("AddScore", coin), ("Lucky", lucky),
    ("TurnSwap", turn_swap),
]
BONUS_CLIPS = [
    ("egg_open", egg_crack), ("crushed", crunch), ("egg shake", egg_rattle), ("drag", soft_swoosh),
    ("trinkels", glitter),
]


# --- rendering -------------------------------------------------------------

def sox_samples(grain: Grain) -> array.array:
    """Runs sox on one grain and returns its samples as floats at RATE, mono."""
    source, effects = grain[0], grain[1:]
    cmd = ["sox", source, "-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32", "-t", "raw", "-",
           *effects]
    result = subprocess.run(cmd, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {result.stderr.decode(errors='replace').strip()}")
    samples = array.array("f")
    samples.frombytes(result.stdout[: len(result.stdout) // 4 * 4])
    return samples


def mix_layers(layers: list[Layer]) -> array.array:
    rendered: dict[str, array.array] = {}
    placed = []
    for at, gain, grain in layers:
        key = json.dumps(grain)
        if key not in rendered:
            rendered[key] = sox_samples(grain)
        placed.append((round(at * RATE), gain, rendered[key]))
    total = max((start + len(samples) for start, _, samples in placed), default=0)
    mix = array.array("f", bytes(4 * total))
    for start, gain, samples in placed:
        for i, value in enumerate(samples, start):
            mix[i] += gain * value
    return mix


def master(samples: array.array, output: Path, post: list[str], kind: str = "effect", trim: bool = True) -> None:
    """Applies the finishing effects, sets the kind's loudness, trims the silent ends and encodes OGG Vorbis."""
    loudest = max(map(abs, samples), default=0.0)
    if loudest == 0.0:
        raise RuntimeError(f"{output.name}: the recipe makes only silence")
    target, ceiling = mastering.LEVELS[kind]
    mixed = array.array("f", (value * MIX_HEADROOM / loudest for value in samples))
    finished = mastering.sox_filtered(mixed, RATE, post)
    try:
        # Brought to its loudness before trimming, so the trim threshold is
        # the same distance under every clip's level.
        finished = mastering.to_loudness(finished, RATE, target)
        if trim:
            finished = mastering.sox_filtered(mastering.under_full_scale(finished), RATE, TRIM)
        finished = mastering.settle(finished, RATE, target, ceiling)
    except RuntimeError as error:
        raise RuntimeError(f"{output.name}: {error}") from error
    with tempfile.TemporaryDirectory(prefix="meadow-snd-") as work:
        wav = Path(work) / "clip.wav"
        mastering.write_wav(finished, RATE, wav)
        encode_ogg(wav, output)


def encode_ogg(wav: Path, output: Path) -> None:
    run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", str(output), str(wav)])


def render_effect(recipe: dict, output: Path) -> None:
    master(mix_layers(recipe["layers"]), output, recipe["post"])
