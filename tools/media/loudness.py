"""How loud a clip sounds, and keeping it at that loudness without clipping.

Loudness is the integrated loudness of ITU-R BS.1770 (what EBU R128 and
ffmpeg's loudnorm measure), in LUFS: the signal is K-weighted (a gentle
high shelf and a rumble filter, so it counts roughly as the ear does), its
power taken over 400 ms blocks every 100 ms, and the blocks quieter than
-70 LUFS or 10 LU under the rest left out. Most interface clips are shorter
than one block: those are measured as one block the length of the clip, so
a tap is judged by how loud it is while it sounds.

Plain Python, no numpy: the clips are short and measured once per change.
"""

from __future__ import annotations

import array
import math
import subprocess
from collections import deque
from pathlib import Path

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0
SILENT = -100.0


def k_weighting(rate: int) -> list[tuple[tuple[float, float, float], tuple[float, float]]]:
    """The two biquads of the K filter for this sample rate: ((b0, b1, b2), (a1, a2)) each."""
    # The high shelf: +4 dB above about 1.7 kHz, the head's own lift.
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = (((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0),
             (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    # The high pass under about 38 Hz.
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    rumble = ((1.0, -2.0, 1.0), (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    return [shelf, rumble]


def weighted_squares(samples, rate: int) -> list[float]:
    out = [float(x) for x in samples]
    for (b0, b1, b2), (a1, a2) in k_weighting(rate):
        x1 = x2 = y1 = y2 = 0.0
        for i, x in enumerate(out):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
    return [y * y for y in out]


def _lufs(mean_square: float) -> float:
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else SILENT


def integrated_loudness(samples, rate: int) -> float:
    """BS.1770 integrated loudness of a mono signal, in LUFS."""
    squares = weighted_squares(samples, rate)
    if not squares:
        return SILENT
    block, step = round(BLOCK_SECONDS * rate), round(STEP_SECONDS * rate)
    if len(squares) <= block:
        return _lufs(sum(squares) / len(squares))
    running = [0.0]
    for value in squares:
        running.append(running[-1] + value)
    powers = [(running[start + block] - running[start]) / block
              for start in range(0, len(squares) - block + 1, step)]
    loud = [p for p in powers if _lufs(p) > ABSOLUTE_GATE]
    if not loud:
        return SILENT
    gate = _lufs(sum(loud) / len(loud)) + RELATIVE_GATE
    kept = [p for p in loud if _lufs(p) > gate]
    return _lufs(sum(kept) / len(kept))


def peak(samples) -> float:
    return max((abs(x) for x in samples), default=0.0)


def db(value: float) -> float:
    return 20 * math.log10(value) if value > 0 else SILENT


def scaled(samples, gain_db: float) -> array.array:
    gain = 10 ** (gain_db / 20)
    return array.array("f", (x * gain for x in samples))


def limited(samples, ceiling: float, rate: int, hold_seconds: float = 0.004,
            release_seconds: float = 0.03) -> array.array:
    """The signal with its peaks held under `ceiling` by a smooth gain that dips only around them.

    Each sample's gain is the least any sample within the hold time around it
    needs, smoothed over half that time: so the dip begins before the peak
    (no click) and ends after it, then eases back over the release time.
    """
    need = [min(1.0, ceiling / abs(x)) if x else 1.0 for x in samples]
    if min(need, default=1.0) >= 1.0:
        return array.array("f", samples)
    hold = max(1, round(hold_seconds * rate))
    window = _sliding_minimum(need, hold)
    half = max(1, hold // 2)
    running = [0.0]
    for value in window:
        running.append(running[-1] + value)
    n = len(window)
    smooth = [(running[min(n, i + half + 1)] - running[max(0, i - half)]) / (min(n, i + half + 1) - max(0, i - half))
              for i in range(n)]
    # The release: the gain may fall at once but rises back slowly.
    rise = 1.0 / max(1, round(release_seconds * rate))
    gain, out = 1.0, array.array("f", bytes(4 * n))
    for i in range(n):
        gain = smooth[i] if smooth[i] < gain else min(smooth[i], gain + rise)
        out[i] = samples[i] * min(gain, need[i])
    return out


def _sliding_minimum(values: list[float], reach: int) -> list[float]:
    """For each index, the minimum of values within `reach` either side."""
    result, window = [], deque()
    n = len(values)
    for i in range(n + reach):
        if i < n:
            while window and values[window[-1]] >= values[i]:
                window.pop()
            window.append(i)
        centre = i - reach
        if centre >= 0:
            while window[0] < centre - reach:
                window.popleft()
            result.append(values[window[0]])
    return result


def decoded(path: Path) -> tuple[array.array, int]:
    """A sound file's samples, mixed to mono floats, and its sample rate (sox decodes it)."""
    rate = int(subprocess.run(["soxi", "-r", str(path)], capture_output=True, text=True, check=True).stdout)
    raw = subprocess.run(["sox", str(path), "-t", "f32", "-c", "1", "-"], capture_output=True, check=True).stdout
    samples = array.array("f")
    samples.frombytes(raw[: len(raw) // 4 * 4])
    return samples, rate


def measure_file(path: Path) -> dict[str, float]:
    """{"loudness": LUFS, "peak": sample peak in dBFS} of a sound file as the game will hear it."""
    samples, rate = decoded(path)
    return {"loudness": round(integrated_loudness(samples, rate), 2), "peak": round(db(peak(samples)), 2)}
