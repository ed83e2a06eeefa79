"""The background music: a loop written as notes, played by fluidsynth.

The tune lives in a small text recipe (recipes/sounds/*.txt, notation
explained at its top). This module turns it into a Standard MIDI File,
renders that with a General MIDI soundfont, and folds the ringing tail past
the last bar back onto the first bar, so that the loop restarts without a
gap or a jump: what rings out at the end is heard again over the start.
"""

from __future__ import annotations

import array
import re
import struct
import tempfile
from dataclasses import dataclass, field
from fractions import Fraction
from pathlib import Path

import sounds_effects as effects
from media_common import run

TICKS_PER_QUARTER = 480
TAIL_BARS = 2  # silence rendered after the loop so the last notes can ring out fully
SOUNDFONT_DIR = Path("/usr/share/sounds/sf3")  # where Debian's soundfont packages install
SOUNDFONTS = ["MuseScore_General_Lite.sf3", "MuseScore_General.sf3"]
FLUIDSYNTH_GAIN = "0.8"

NOTE_PATTERN = re.compile(r"^(r|n\d{1,3}|[a-g][#b]?\d(?:\+[a-g][#b]?\d)*)/(1|2|4|8|16)(\.?)(?::(\d{1,3}))?$")
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


@dataclass
class Track:
    name: str
    program: int = 0
    channel: int = 0
    volume: int = 100
    reverb: int = 40
    velocity: int = 80
    gate: float = 0.9
    # (start tick, length in ticks, MIDI keys, velocity)
    notes: list[tuple[int, int, list[int], int]] = field(default_factory=list)
    ticks: int = 0


@dataclass
class Song:
    tempo: int = 100
    meter: int = 4
    bars: int = 8
    tracks: list[Track] = field(default_factory=list)

    @property
    def bar_ticks(self) -> int:
        return self.meter * TICKS_PER_QUARTER

    def loop_seconds(self) -> Fraction:
        return Fraction(self.bars * self.meter * 60, self.tempo)


def midi_key(pitch: str) -> int:
    if pitch.startswith("n"):
        key = int(pitch[1:])
    else:
        key = SEMITONES[pitch[0]] + {"#": 1, "b": -1}.get(pitch[1:-1], 0) + 12 * (int(pitch[-1]) + 1)
    if not 0 <= key <= 127:
        raise ValueError(f"{pitch} is outside the MIDI range")
    return key


def parse_song(text: str, source: str) -> Song:
    """Reads the notation; any mistake names its line, since a silent wrong note is hard to find by ear."""
    song, track = Song(), None
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        where = f"{source}:{number}"
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if words[0] in ("tempo", "meter", "bars") and len(words) == 2:
            setattr(song, words[0], int(words[1]))
        elif words[0] == "track":
            if len(words) % 2 != 0:
                raise ValueError(f"{where}: a track line is 'track NAME' and then KEY VALUE pairs")
            track = Track(words[1])
            for key, value in zip(words[2::2], words[3::2]):
                if key not in ("program", "channel", "volume", "reverb", "velocity", "gate"):
                    raise ValueError(f"{where}: unknown track setting {key!r}")
                setattr(track, key, float(value) if key == "gate" else int(value))
            song.tracks.append(track)
        elif track is None:
            raise ValueError(f"{where}: notes before any 'track' line")
        else:
            repeat = 1
            if re.match(r"^\d+x$", words[0]):
                repeat, line = int(words[0][:-1]), line[len(words[0]):]
            bars = [bar.split() for bar in line.split("|") if bar.strip()]
            for _ in range(repeat):
                for bar in bars:
                    add_bar(song, track, bar, where)
    for track in song.tracks:
        if track.ticks != song.bars * song.bar_ticks:
            raise ValueError(f"{source}: track {track.name} lasts {track.ticks / song.bar_ticks:g} bars, "
                             f"the loop {song.bars}")
    if not song.tracks:
        raise ValueError(f"{source}: no tracks")
    return song


def add_bar(song: Song, track: Track, tokens: list[str], where: str) -> None:
    start = track.ticks
    for index, token in enumerate(tokens):
        match = NOTE_PATTERN.match(token)
        if not match:
            raise ValueError(f"{where}: cannot read note {token!r}")
        pitch, division, dot, velocity = match.groups()
        length = TICKS_PER_QUARTER * 4 // int(division)
        if dot:
            length = length * 3 // 2
        if pitch != "r":
            loudness = int(velocity) if velocity else track.velocity + (6 if index == 0 else 0)
            track.notes.append((track.ticks, length, [midi_key(p) for p in pitch.split("+")], min(127, loudness)))
        track.ticks += length
    if track.ticks - start != song.bar_ticks:
        raise ValueError(f"{where}: a bar of track {track.name} holds "
                         f"{Fraction(track.ticks - start, TICKS_PER_QUARTER)} beats, not {song.meter}")


def variable_length(value: int) -> bytes:
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events: list[tuple[int, int, bytes]], end_tick: int) -> bytes:
    """events are (tick, order, message); at equal ticks lower order goes first (note-offs before note-ons)."""
    body, now = bytearray(), 0
    for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
        body += variable_length(tick - now) + message
        now = tick
    body += variable_length(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def song_to_midi(song: Song) -> bytes:
    end_tick = (song.bars + TAIL_BARS) * song.bar_ticks
    tempo = round(60_000_000 / song.tempo)
    conductor = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, 0, bytes([0xFF, 0x58, 0x04, song.meter, 2, 24, 8]))]
    chunks = [track_chunk(conductor, end_tick)]
    for track in song.tracks:
        ch = track.channel & 0x0F
        name = track.name.encode()
        events = [(0, 0, b"\xff\x03" + variable_length(len(name)) + name),
                  (0, 0, bytes([0xC0 | ch, track.program & 0x7F])),
                  (0, 0, bytes([0xB0 | ch, 7, track.volume & 0x7F])),
                  (0, 0, bytes([0xB0 | ch, 91, track.reverb & 0x7F])),
                  (0, 0, bytes([0xB0 | ch, 93, 0]))]
        for start, length, keys, velocity in track.notes:
            off = start + max(1, round(length * track.gate))
            for key in keys:
                events.append((start, 2, bytes([0x90 | ch, key, velocity])))
                events.append((off, 1, bytes([0x80 | ch, key, 0])))
        chunks.append(track_chunk(events, end_tick))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_QUARTER)
    return header + b"".join(chunks)


def soundfont() -> Path:
    for name in SOUNDFONTS:
        if (SOUNDFONT_DIR / name).exists():
            return SOUNDFONT_DIR / name
    raise RuntimeError(f"no General MIDI soundfont ({' or '.join(SOUNDFONTS)}) in {SOUNDFONT_DIR}: "
                       "install musescore-general-soundfont-small")


def soundfont_fingerprint(path: Path) -> str:
    # The font is 40 MB: its name and size stand in for a digest, to keep unchanged runs instant.
    return f"{path.name}:{path.stat().st_size}"


def fold_tail(samples: array.array, loop_length: int) -> array.array:
    """Cuts at the loop's end and adds what rang on past it onto the beginning."""
    loop = samples[:loop_length]
    if len(loop) < loop_length:
        loop.extend([0.0] * (loop_length - len(loop)))
    for i, value in enumerate(samples[loop_length:2 * loop_length]):
        loop[i] += value
    return loop


def render_action(recipe_path: Path):
    def action(output: Path) -> None:
        song = parse_song(recipe_path.read_text(), recipe_path.name)
        with tempfile.TemporaryDirectory(prefix="meadow-music-") as work:
            midi, wav = Path(work) / "loop.mid", Path(work) / "render.wav"
            midi.write_bytes(song_to_midi(song))
            run(["fluidsynth", "-ni", "-g", FLUIDSYNTH_GAIN, "-r", str(effects.RATE),
                                    "-F", str(wav), str(soundfont()), str(midi)])
            samples = effects.sox_samples([str(wav), "remix", "-"])
            loop_length = round(song.loop_seconds() * effects.RATE)
            effects.master(fold_tail(samples, loop_length), output, [], "music", trim=False)
    return action
