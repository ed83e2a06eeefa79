"""A spoken clip fails when its voice could not say the word, or said nothing a child could hear.

    python3 tests/media/voice_chain_test.py

Runs the voices' chain (tools/media/voice_engines.py) on small made-up
recordings, a stand-in espeak-ng that warns as espeak-ng does of a sound
its voice lacks, and the media build's check of a language's finished
clips on a small manifest.
"""

from __future__ import annotations

import array
import math
import os
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "media"))
import build_media  # noqa: E402 - the media tools under test
import voice_engines as engines  # noqa: E402

RATE = 22050
UNSAYABLE_LINE = "Phoneme 'y:' unknown, replaced with '_-_'"


def tone(seconds: float, amplitude: float, rate: int = RATE, silence_after: float = 0.0) -> array.array:
    sound = [amplitude * math.sin(2 * math.pi * 220 * i / rate) * math.sin(math.pi * i / (seconds * rate))
             for i in range(int(seconds * rate))]
    return array.array("f", sound + [0.0] * int(silence_after * rate))


def failure_of(action) -> str:
    try:
        action()
    except RuntimeError as error:
        return str(error)
    return ""


def chain_cases() -> list[str]:
    cases = [
        # (what, the recording, the words expected in the failure; "" for none)
        ("a spoken word", tone(0.5, 0.3), ""),
        ("a quiet voice's word, brought up", tone(0.5, 0.01), ""),
        ("a silent clip", array.array("f", bytes(4 * RATE)), "silent clip"),
        ("a near-silent clip", tone(0.5, 0.002), "near-silent"),
        ("a click and then nothing", tone(0.03, 0.3, silence_after=1.0), "near-silent"),
    ]
    failures = []
    for what, samples, expected in cases:
        found = failure_of(lambda: engines.tidied(samples, RATE, what, engines.WORD_TEMPO))
        passed = (expected in found) if expected else not found
        if not passed:
            failures.append(f"{what}: expected {expected or 'no failure'!r}, got {found or 'none'!r}")
    return failures


def warning_cases() -> list[str]:
    """The warning fails the clip, whether read from the engine's messages or given by a running engine."""
    failures = []
    voice = engines.Voice("espeak-ng", "pl", "espeak-ng-data")
    if not failure_of(lambda: engines.check_engine_messages(voice, "wy", UNSAYABLE_LINE)):
        failures.append("the warning of a missing sound passed")
    if failure_of(lambda: engines.check_engine_messages(voice, "wy", "")):
        failures.append("a clean run failed")
    with tempfile.TemporaryDirectory(prefix="meadow-voice-test-") as work:
        work = Path(work)
        # A stand-in espeak-ng: writes a real recording, and warns as espeak-ng does.
        stand_in = work / "espeak-ng"
        stand_in.write_text("#!/bin/sh\n"
                            "while [ \"$1\" != -w ]; do shift; done\n"
                            "sox -n -r 22050 -b 16 -c 1 \"$2\" synth 0.4 sine 300\n"
                            f"echo \"{UNSAYABLE_LINE}\" >&2\n")
        stand_in.chmod(0o755)
        path = os.environ["PATH"]
        os.environ["PATH"] = f"{work}{os.pathsep}{path}"
        try:
            found = failure_of(lambda: engines.spoken_wav(voice, "wy", engines.WORD_TEMPO, work))
        finally:
            os.environ["PATH"] = path
        if "cannot say 'wy'" not in found:
            failures.append(f"a word the voice cannot say was spoken anyway ({found or 'no failure'})")
    return failures


def summary_cases() -> list[str]:
    """The build's check of a language's finished clips: a missing file or a silent clip fails it."""
    failures = []
    with tempfile.TemporaryDirectory(prefix="meadow-voice-test-") as folder:
        folder = Path(folder)
        for name in ("lion", "cat", "cheer"):
            (folder / f"{name}.ogg").write_bytes(b"OggS")

        def clip(name: str, measured: float) -> dict:
            return {"name": name, "file": f"{name}.ogg", "duration": 0.8,
                    "loudness": {"kind": "voice", "measured": measured}}

        good = {"clips": {"objects/animal/lion": clip("lion", -20.0), "objects/animal/cat": clip("cat", -20.1),
                          "bonus/surprise_voice": clip("cheer", -20.0)},
                "banks": {"objects": ["objects/animal/lion", "objects/animal/cat"]}}
        silent = {**good, "clips": {**good["clips"], "objects/animal/cat": clip("cat", -80.0)}}
        no_file = {**good, "clips": {**good["clips"], "objects/animal/cat": clip("dog", -20.0)}}
        no_cheer = {**good, "clips": {k: v for k, v in good["clips"].items() if k != "bonus/surprise_voice"}}
        for what, manifest, expected in (("every clip there", good, ""), ("a silent clip", silent, "silent"),
                                         ("a missing file", no_file, "file"), ("no cheer", no_cheer, "missing")):
            line, wrong = build_media.language_summary("xx", folder, manifest)
            if (expected and not any(expected in w for w in wrong)) or (not expected and wrong):
                failures.append(f"{what}: expected {expected or 'no problem'!r}, got {wrong}")
        line, _ = build_media.language_summary("xx", folder, good)
        if "3 spoken clips" not in line or "2.4 s" not in line or "-20.1..-20.0 LUFS" not in line:
            failures.append(f"the language's line says {line!r}")
    return failures


def main() -> int:
    failures = chain_cases() + warning_cases() + summary_cases()
    for failure in failures:
        print(failure)
    print("the voices' checks hold" if not failures else f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
