#!/usr/bin/env bash
# Every generated clip must be audible and unclipped, as sox measures it:
# the base media's and every language's own (languages/<code>/media.json).
#   $1: the media folder (with media.json)
set -euo pipefail
media=${1:?media folder}
if ! command -v sox >/dev/null 2>&1; then
  echo "SKIP: sox is not installed"
  exit 0
fi
python3 - "$media" <<'PY'
import json, re, subprocess, sys
from pathlib import Path

media = Path(sys.argv[1])
clips = []
for manifest_file in [media / "media.json"] + sorted(media.glob("languages/*/media.json")):
    folder = manifest_file.parent
    language = "" if folder == media else f"{folder.name}: "
    for clip_id, clip in sorted(json.loads(manifest_file.read_text())["clips"].items()):
        clips.append((language + clip_id, folder / clip["file"]))
failures = 0
for clip_id, path in clips:
    stat = subprocess.run(["sox", str(path), "-n", "stat"], capture_output=True, text=True).stderr
    peak = max(abs(float(re.search(r"Maximum amplitude:\s+(\S+)", stat).group(1))),
               abs(float(re.search(r"Minimum amplitude:\s+(\S+)", stat).group(1))))
    rms = float(re.search(r"RMS\s+amplitude:\s+(\S+)", stat).group(1))
    problem = "silent" if peak < 0.05 or rms < 0.003 else "clipped" if peak >= 0.999 else ""
    if problem:
        failures += 1
        print(f"{clip_id}: {problem} (peak {peak:.3f}, rms {rms:.4f})")
checked = len(clips)
print(f"{checked - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
PY
