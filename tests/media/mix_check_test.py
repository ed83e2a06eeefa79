"""The mix as the game plays it: no clip and no two clips at once over full scale, every clip at its loudness.

    python3 tests/media/mix_check_test.py MEDIA_DIR SCENES_DIR

Reads the built clips (decoded as the game decodes them), the kind and the
loudness each was made for (media.json) and the music's playing volume (the
start-up scene). Two clips can sound at once unless both are voices: the
names share one source, and a new name stops the last; the bonus visit's
cheer is heard where no name is spoken. A clip of no recorded kind counts
as an effect, unless it is a name. The music plays under them. The clips
checked are the game's, every one in a bank; the demo scene's blip, in
none, plays only in its own scene. The sum is taken at its worst: both peaks on the same sample, since
either clip can start at any moment of the other.
"""

from __future__ import annotations

import itertools
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "media"))
import loudness  # noqa: E402 - the meter the media build uses, checked below against a known tone

FULL_SCALE = 1.0
LOUDNESS_TOLERANCE_LU = 1.0
NAMES_BANK = "objects"
MUSIC_SOURCE = "BgMusic"
VOICE = "voice"


def check_meter() -> list[str]:
    """A full-scale 997 Hz sine reads -3.01 LUFS on a BS.1770 meter; a tenth of it 20 LU less."""
    rate = 48000
    tone = [math.sin(2 * math.pi * 997 * i / rate) for i in range(rate * 2)]
    problems = []
    for amplitude, expected in ((1.0, -3.01), (0.1, -23.01)):
        reading = loudness.integrated_loudness([amplitude * x for x in tone], rate)
        if abs(reading - expected) > 0.05:
            problems.append(f"the meter reads a {amplitude} sine as {reading:.2f} LUFS, not {expected}")
    return problems


def music_volume(scenes: Path, music_clip: str) -> float:
    for scene_file in sorted(scenes.glob("*.json")):
        for entry in json.loads(scene_file.read_text()).get("objects", []):
            audio = entry.get("audio", {})
            if entry.get("name") == MUSIC_SOURCE and audio.get("clip") == music_clip:
                return float(audio.get("volume", 1.0))
    raise SystemExit(f"no scene plays {music_clip} on {MUSIC_SOURCE}")


def main() -> int:
    media, scenes = Path(sys.argv[1]), Path(sys.argv[2])
    manifest = json.loads((media / "media.json").read_text())
    problems = check_meter()
    names = set(manifest["banks"].get(NAMES_BANK, []))
    voices = names | {c for c, clip in manifest["clips"].items() if clip.get("loudness", {}).get("kind") == VOICE}
    music = set(manifest["banks"].get("music", []))
    peaks = {}
    game_clips = {clip_id for bank in manifest["banks"].values() for clip_id in bank}
    for clip_id, clip in sorted(manifest["clips"].items()):
        if clip_id not in game_clips:
            continue
        measured = loudness.measure_file(media / clip["file"])
        samples, _ = loudness.decoded(media / clip["file"])
        peaks[clip_id] = loudness.peak(samples)
        if peaks[clip_id] >= FULL_SCALE:
            problems.append(f"{clip_id}: clips (peak {loudness.db(peaks[clip_id]):+.2f} dBFS)")
        target = clip.get("loudness", {}).get("target")
        if target is None:
            problems.append(f"{clip_id}: no loudness target in the manifest (measures {measured['loudness']} LUFS)")
        elif abs(measured["loudness"] - target) > LOUDNESS_TOLERANCE_LU:
            problems.append(f"{clip_id}: {measured['loudness']} LUFS, off its target of {target} LUFS")
    # The names are one set of clips: one loudness for all of them.
    name_targets = {manifest["clips"][c].get("loudness", {}).get("target") for c in names}
    if len(name_targets) > 1:
        problems.append(f"the spoken names have different targets: {sorted(map(str, name_targets))}")

    under = sum(music_volume(scenes, clip_id) * peaks[clip_id] for clip_id in music)
    together = [(peaks[a] + peaks[b] + under, a, b) for a, b in itertools.combinations(sorted(set(peaks) - music), 2)
                if not (a in voices and b in voices)]
    overs = [pair for pair in together if pair[0] >= FULL_SCALE]
    for total, first, second in sorted(overs, reverse=True)[:10]:
        problems.append(f"{first} + {second} over the music reach {total:.3f} of full scale")
    if len(overs) > 10:
        problems.append(f"... and {len(overs) - 10} more pairs over full scale")

    for problem in problems:
        print(problem)
    loudest = max(together, default=(0.0, "", ""))
    print(f"{len(peaks)} clips; the loudest pair over the music ({loudest[1]} + {loudest[2]}) reaches "
          f"{loudest[0]:.3f} of full scale; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
