#!/usr/bin/env bash
# Whether a slow disk reaches the frames. The windowed game plays hard boards
# by itself (the perfect autoplay, levels won one after another, each win a
# save) while every fsync it makes is held 200 ms by strace, as a disk busy
# with other writes holds it. The longest frame must stay under 50 ms, and
# every save must still reach the file.
#
#   bash bench/slow_saves.sh [MEMORY_MEADOW_BINARY]   (default: build/memory-meadow)
#
# MEADOW_SLOW_SAVE_MS sets the hold (default 200), MEADOW_SLOW_SAVE_SECONDS
# the length of the play (default 60). Needs Xvfb and strace.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary=${1:-$repo/build/memory-meadow}
readonly hold_ms=${MEADOW_SLOW_SAVE_MS:-200}
readonly play_seconds=${MEADOW_SLOW_SAVE_SECONDS:-60}
readonly limit_ms=50

say() { echo "slow_saves: $*" >&2; }
for tool in Xvfb strace python3; do
  command -v "$tool" >/dev/null 2>&1 || { say "$tool is not installed"; exit 2; }
done
[[ -x $binary ]] || { say "no game at $binary; build first"; exit 2; }

# shellcheck source=tests/play/virtual_screen.sh
source "$repo/tests/play/virtual_screen.sh"
work=$(mktemp -d)
tracer_pid=
cleanup() {
  # The game gets a gentle stop: the quit's save is part of what is measured.
  if [[ -n $game_pid ]]; then kill -TERM "$game_pid" 2>/dev/null || true; fi
  if [[ -n $tracer_pid ]]; then wait "$tracer_pid" 2>/dev/null || true; fi
  game_pid=
  stop_virtual_screen
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb || { say "could not start Xvfb"; exit 2; }
export DISPLAY=":$display"

# Only fsync stops the game under the tracer (seccomp), so nothing else is
# slowed.
strace -f -qq --seccomp-bpf -o "$work/fsyncs.txt" -e trace=fsync -e inject=fsync:delay_enter=$((hold_ms * 1000)) \
  env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --window 540x960 --seed 5 --data-dir "$work/data" \
  --frame-stats "$work/frames.txt" --start GameScene_Hard --difficulty Hard --category 3 --autoplay perfect \
  >"$work/game.log" 2>&1 &
tracer_pid=$!
wait_for 100 log_has 'scene "GameScene_Hard" loaded' || { tail -n 20 "$work/game.log" >&2; say "no hard board"; exit 2; }
game_pid=$(cat "/proc/$tracer_pid/task/$tracer_pid/children")
sleep "$play_seconds"
kill -TERM "$game_pid"
wait "$tracer_pid" || true
game_pid=
tracer_pid=

python3 - "$work" "$hold_ms" "$limit_ms" <<'PY'
import pathlib, re, sys
work, hold_ms, limit_ms = pathlib.Path(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
log = (work / "game.log").read_text()
saves = re.findall(r"^\[debug\] progress saved: (.*)$", log, re.M)
fsyncs = sum(1 for line in (work / "fsyncs.txt").read_text().splitlines() if "fsync(" in line)
longest, where = 0.0, ""
frames = 0
for line in (work / "frames.txt").read_text().splitlines():
    if line.startswith("#"):
        continue
    frame, _, cpu, wall, scene = line.split(maxsplit=4)
    frames += 1
    if float(wall) > longest:
        longest, where = float(wall), f"frame {frame} on {scene.strip()}"
on_disk = (work / "data" / "progress.txt").read_text()
coins = re.search(r"^RemainCoins=(\d+)$", on_disk, re.M)
last = saves[-1] if saves else "none"
print(f"every fsync held {hold_ms} ms: {fsyncs} fsyncs, {len(saves)} saves reported, the last: {last}")
print(f"progress.txt on leaving: {coins.group(1) if coins else '?'} coins")
ok = longest <= limit_ms and saves and "the game ended without saving" not in log
mark = "✓" if longest <= limit_ms else "✗"
print(f"longest of {frames} frames: {longest:.1f} ms ({where}); budget <= {limit_ms:.0f} ms {mark}")
if not saves:
    print("no save was reported ✗")
if "the game ended without saving" in log:
    print("the game ended without saving ✗")
sys.exit(0 if ok else 1)
PY
