#!/usr/bin/env bash
# The windowed game's whole-process costs beside two peers, measured in the
# same run on the same virtual screen, each run from a fresh data folder:
# Debian's lmemory, a small GTK memory game for children, and the memory
# activity of GCompris (Qt, drawn by its software renderer), both run as
# black boxes:
#
#  - the time from launch to the first frame that is not one flat colour,
#    and to the moment the windows stand still (the start-up screen fully
#    drawn, its entrance over; for GCompris its board ready), seen from
#    outside by bench/screen_probe.c the same way for all;
#  - resident (RSS) and proportional (PSS) memory 5 s after the start and
#    5 s after a hard board opens;
#  - processor time (user + system, every thread) over 10 s with nothing
#    touched, and over 10 s of clicking cards;
#
# five runs each (MEADOW_COMPARE_RUNS to change), medians, game/peer ratios.
# For the game alone: the median processor time of a frame on the hard board
# while cards turn (from its --frame-stats), the longest frame of a whole
# play-through (menus, three hard levels, a bonus visit and back, with the
# perfect autoplay), the longest frame while every fsync waits 200 ms
# (bench/slow_saves.sh), the first frame and the longest frame while cards
# turn on one core that another process keeps busy half the time, the
# stripped program and all media. Each figure is marked against its budget;
# the script fails when one is over.
#
#   bash bench/compare_peer.sh [BUILD_DIR]   (default: build)
#
# MEADOW_COMPARE_KEEP=1 keeps the logs, frame statistics and figures of
# every run in the temporary folder, and says where.
# Installs lmemory and gcompris-qt when they are missing (as root, or through
# sudo). Needs Xvfb, xdotool, strace, taskset, a C compiler with the X11
# headers, python3 and strip.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
binary=$build/memory-meadow
media=$build/media
runs=${MEADOW_COMPARE_RUNS:-5}
readonly peer=/usr/games/lmemory peer_package=lmemory
readonly rich_peer=/usr/games/gcompris-qt rich_peer_package=gcompris-qt
# Where GCompris's memory activity shows its six cards, as parts of its
# window's width and height (its first level: two rows of three).
readonly rich_card_columns="0.167 0.494 0.822" rich_card_rows="0.199 0.596"
readonly seed=5 width=540 height=960
readonly settle_seconds=5 measure_seconds=10 click_every=0.5
# The peer's layout, as its window shows it: 420x396 pixels, a menu bar with
# "Level" whose last entry is its hardest level, and 6 x 5 cards 66 pixels
# apart from the first one's centre.
readonly peer_width=420 peer_height=396
readonly peer_level_menu="95 23" peer_hardest_level="125 132"
readonly peer_first_card_x=45 peer_first_card_y=88 peer_card_step=66

say() { echo "compare_peer: $*" >&2; }
die() {
  say "$*"
  exit 2
}

for tool in Xvfb xdotool python3 strip strace taskset; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is not installed (tools/setup.sh installs Xvfb and xdotool)"
done
compiler=${CC:-cc}
command -v "$compiler" >/dev/null 2>&1 || die "no C compiler ($compiler) for the screen probe"
[[ -x $binary ]] || die "no game at $binary; build first"

install_peer() {
  local package=$1
  say "installing a peer, Debian's $package"
  local -a as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null 2>&1 || die "$package is missing; install it as root (apt-get install $package)"
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get install -y "$package" >&2 ||
    { "${as_root[@]}" apt-get update >&2 && "${as_root[@]}" apt-get install -y "$package" >&2; } ||
    die "could not install $package"
}
[[ -x $peer ]] || install_peer "$peer_package"
[[ -x $rich_peer ]] || install_peer "$rich_peer_package"

# shellcheck source=tests/play/virtual_screen.sh
source "$repo/tests/play/virtual_screen.sh"
work=$(mktemp -d)
probe_pid=
load_pid=
cleanup() {
  if [[ -n $load_pid ]]; then kill -TERM "$load_pid" 2>/dev/null || true; fi
  # The probe's program first, gently, then the probe and the screen.
  if [[ -n $game_pid ]]; then kill -TERM "$game_pid" 2>/dev/null || true; fi
  if [[ -n $probe_pid ]]; then wait "$probe_pid" 2>/dev/null || true; fi
  game_pid=
  stop_virtual_screen
  if [[ -n ${MEADOW_COMPARE_KEEP:-} ]]; then say "its files are kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

probe=$work/screen_probe
"$compiler" -O2 -o "$probe" "$repo/bench/screen_probe.c" -lX11 -lXext ||
  die "could not build the screen probe (the X11 headers come with libx11-dev and libxext-dev)"

# A black screen where no window is, so an undrawn window counts as blank.
start_xvfb -br || die "could not start Xvfb"
export DISPLAY=":$display"

steady_now() { "$probe" --clock; }
# Sleeps until `seconds` after the steady moment `since`.
sleep_until() {
  local since=$1 seconds=$2 left
  left=$(awk -v s="$since" -v d="$seconds" -v n="$(steady_now)" 'BEGIN { r = s + d - n; print (r > 0 ? r : 0) }')
  sleep "$left"
}
# User plus system time of the whole process, in clock ticks. The fields are
# counted after the command name, which may hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$game_pid/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}
memory_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$game_pid/smaps_rollup"; }
percent_of_core() {
  awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$2" 'BEGIN { printf "%.3f", 100 * t / hz / s }'
}

# Starts a program under the probe, its error stream (the game's log) into
# LOG; sets game_pid, launched_at and first_frame_ms.
launch() {
  local what=$1 out=$2 log=$3
  shift 3
  "$probe" 30 "$@" >"$out" 2>"$log" &
  probe_pid=$!
  local i
  for ((i = 0; i < 300; i++)); do
    grep -q '^first_frame_ms' "$out" && break
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  game_pid=$(awk '$1 == "pid" { print $2 }' "$out")
  launched_at=$(awk '$1 == "start_seconds" { print $2 }' "$out")
  first_frame_ms=$(awk '$1 == "first_frame_ms" { print $2 }' "$out")
  if [[ -z $game_pid || -z $first_frame_ms || $first_frame_ms == none ]]; then
    tail -n 20 "$log" >&2
    die "$what showed no picture within 30 s"
  fi
  kill -0 "$game_pid" 2>/dev/null || die "$what ended right after its first frame"
}
# Records when the windows of the program under the probe stood still
# (the probe says so once they have for a second).
record_settled() {
  local out=$1 i
  for ((i = 0; i < 100; i++)); do
    grep -q '^settled_ms' "$out" && break
    sleep 0.1
  done
  local settled
  settled=$(awk '$1 == "settled_ms" { print $2 }' "$out")
  [[ -n $settled && $settled != none ]] && record settled_ms "$settled"
  return 0
}
finish() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  game_pid=
  probe_pid=
}

# The memory and the processor time a run writes down, as "FIGURE VALUE".
record() { echo "$1 $2" >>"$run_file"; }
measure_start_screen() {
  sleep_until "$launched_at" "$settle_seconds"
  record rss_menus_kb "$(memory_kb Rss)"
  record pss_menus_kb "$(memory_kb Pss)"
  local before
  before=$(cpu_ticks)
  sleep "$measure_seconds"
  record cpu_idle_percent "$(percent_of_core $(($(cpu_ticks) - before)) "$measure_seconds")"
}
# After the quiet-down (45 s with no press on a still screen, then a 2 s
# fade), the game's sound rests; the peers have no music to rest.
readonly quiet_after_seconds=50
measure_quiet_down() {
  sleep_until "$launched_at" "$quiet_after_seconds"
  local before
  before=$(cpu_ticks)
  sleep "$measure_seconds"
  record cpu_quiet_percent "$(percent_of_core $(($(cpu_ticks) - before)) "$measure_seconds")"
}
measure_board() {
  local opened_at=$1
  sleep_until "$opened_at" "$settle_seconds"
  record rss_board_kb "$(memory_kb Rss)"
  record pss_board_kb "$(memory_kb Pss)"
}
# Clicks through "X Y" places, one every click_every seconds, for
# measure_seconds; records the processor time meanwhile and sets
# turning_from and turning_to (steady clock).
click_cards() {
  local -a places=("$@")
  local before clicks i
  clicks=$(awk -v m="$measure_seconds" -v e="$click_every" 'BEGIN { print int(m / e) }')
  turning_from=$(steady_now)
  before=$(cpu_ticks)
  for ((i = 0; i < clicks; i++)); do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" ${places[i % ${#places[@]}]} click 1
    sleep_until "$turning_from" "$(awk -v i="$i" -v e="$click_every" 'BEGIN { print (i + 1) * e }')"
  done
  turning_to=$(steady_now)
  record cpu_turning_percent "$(percent_of_core $(($(cpu_ticks) - before)) "$measure_seconds")"
}

# --- Where the game's buttons and cards are: a headless run of the same
# seed with the same presses deals the same board, and its state dumps show
# every place in a window of the same size.
say "planning the clicks with a headless run"
(
  cd "$work"
  "$binary" --headless --seed "$seed" --window "${width}x${height}" --data-dir plan-data \
    --tap Btn_Play@1.5 --tap Btn_Hard@3 --tap Btn_Go@4 --tap 3@7.5 --tap Btn_Start@10.5 --run 12.5 \
    --dump-state play.json@1.4 --dump-state hard.json@2.9 --dump-state go.json@3.9 \
    --dump-state category.json@7.4 --dump-state start.json@10.4 --dump-state cards.json@12 >plan.log 2>&1
) || die "the headless plan failed (see $work/plan.log)"
planned_places=$(cd "$work" && python3 - <<'PY'
import json, sys
presses = [("play.json", "Btn_Play"), ("hard.json", "Pill_Hard"), ("go.json", "Btn_Go"), ("category.json", "3"),
           ("start.json", "Btn_Start")] + [("cards.json", f"Card{i}") for i in range(1, 9)]
for dump_file, name in presses:
    dump = json.load(open(dump_file))
    button = next((b for b in dump["buttons"] if b["name"] == name), None)
    if not button:
        sys.exit(f"{name} is not in {dump_file} ({dump['scene']})")
    print(name, round(button["x"]), round(button["y"]))
PY
) || die "the headless plan did not reach a hard board"
declare -A at
while read -r name x y; do at[$name]="$x $y"; done <<<"$planned_places"
card_places=()
for i in 1 2 3 4 5 6 7 8; do card_places+=("${at[Card$i]}"); done

# Waits up to $2 seconds (default 10) for the game's log to hold the line.
wait_log() {
  local i tries=$((${2:-10} * 20))
  for ((i = 0; i < tries; i++)); do
    grep -qF -- "$1" "$game_log" 2>/dev/null && return 0
    sleep 0.05
  done
  die "the game never said: $1"
}
click_game() {
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" ${at[$1]} click 1
}
# From the start-up screen to a hard board of birds with its preview ended;
# echoes the steady moment the board opened.
game_to_hard_board() {
  click_game Btn_Play
  wait_log 'scene "CategoryScene" loaded'
  sleep 1.5 # the difficulty pills and the go button slide in
  click_game Pill_Hard
  sleep 0.5
  click_game Btn_Go
  wait_log 'scene "Objects_Menu" loaded'
  sleep 2.5 # the category buttons fly in one after another
  click_game 3
  wait_log 'scene "GameScene_Hard" loaded'
  board_opened_at=$(steady_now)
  sleep 2.5 # the cards fly in and the start button appears
  click_game Btn_Start
}

game_run() {
  local dir=$work/game-$1
  mkdir -p "$dir"
  run_file=$dir/figures
  game_log=$dir/game.log
  launch "the game" "$dir/probe.out" "$game_log" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" \
    --seed "$seed" --window "${width}x${height}" --data-dir "$dir/data" --frame-stats "$dir/frames.txt"
  record first_frame_ms "$first_frame_ms"
  window=$(timeout 10 xdotool search --sync --name "Memory Meadow" | head -n 1) || die "no game window"
  measure_start_screen
  record_settled "$dir/probe.out"
  measure_quiet_down
  game_to_hard_board
  measure_board "$board_opened_at"
  click_cards "${card_places[@]}"
  finish
  python3 - "$dir/frames.txt" "$turning_from" "$turning_to" >>"$dir/turning_frames" <<'PY'
import sys
frames, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
for line in open(frames):
    if line.startswith("#"):
        continue
    fields = line.split(maxsplit=4)
    if start <= float(fields[1]) <= end and fields[4].strip() == "GameScene_Hard":
        print(fields[2])
PY
}

peer_run() {
  local dir=$work/peer-$1
  mkdir -p "$dir/home"
  run_file=$dir/figures
  # A home of its own: nothing it may have kept from an earlier run.
  launch "the peer" "$dir/probe.out" "$dir/peer.log" env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_DATA_HOME="$dir/home/.local/share" "$peer"
  record first_frame_ms "$first_frame_ms"
  window=$(timeout 10 xdotool search --sync --name "The memory game" | head -n 1) || die "no peer window"
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window" | awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w "x" h }')
  [[ $geometry == "${peer_width}x${peer_height}" ]] ||
    die "the peer's window is $geometry, not the ${peer_width}x${peer_height} its places were measured in"
  measure_start_screen
  record_settled "$dir/probe.out"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $peer_level_menu click 1
  sleep 0.5
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $peer_hardest_level click 1
  local opened_at
  opened_at=$(steady_now)
  measure_board "$opened_at"
  local -a peer_cards=()
  local row column
  for ((row = 0; row < 5; row++)); do
    for ((column = 0; column < 6; column++)); do
      peer_cards+=("$((peer_first_card_x + column * peer_card_step)) $((peer_first_card_y + row * peer_card_step))")
    done
  done
  click_cards "${peer_cards[@]}"
  finish
}

# GCompris opens straight on its memory activity's first board: what it
# shows 5 s after the launch is its board, and the moment its window stands
# still is the board ready.
rich_peer_run() {
  local dir=$work/rich-$1
  mkdir -p "$dir/home/.config/gcompris"
  run_file=$dir/figures
  # Its first-run dialogs are skipped as after a first run.
  printf '[Internal]\nexeCount=1\nlastGCVersionRan=30100\n' >"$dir/home/.config/gcompris/gcompris-qt.conf"
  launch "GCompris" "$dir/probe.out" "$dir/rich.log" env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_DATA_HOME="$dir/home/.local/share" XDG_CACHE_HOME="$dir/home/.cache" \
    "$rich_peer" --launch memory --window --software-renderer
  record first_frame_ms "$first_frame_ms"
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) || die "no GCompris window"
  sleep_until "$launched_at" "$settle_seconds"
  record rss_board_kb "$(memory_kb Rss)"
  record pss_board_kb "$(memory_kb Pss)"
  local before
  before=$(cpu_ticks)
  sleep "$measure_seconds"
  record cpu_idle_percent "$(percent_of_core $(($(cpu_ticks) - before)) "$measure_seconds")"
  record_settled "$dir/probe.out"
  local rich_width rich_height column row
  read -r rich_width rich_height < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
  local -a rich_cards=()
  for row in $rich_card_rows; do
    for column in $rich_card_columns; do
      rich_cards+=("$(awk -v w="$rich_width" -v h="$rich_height" -v c="$column" -v r="$row" 'BEGIN { printf "%d %d", w * c, h * r }')")
    done
  done
  click_cards "${rich_cards[@]}"
  finish
}

# Keeps core 0 busy half the time: 10 ms of work, 10 ms of rest.
start_half_load() {
  taskset -c 0 python3 -c '
import time
while True:
    until = time.perf_counter() + 0.010
    while time.perf_counter() < until:
        pass
    time.sleep(0.010)
' &
  load_pid=$!
}
stop_half_load() {
  kill -TERM "$load_pid" 2>/dev/null || true
  wait "$load_pid" 2>/dev/null || true
  load_pid=
}

# The game on core 0 alone, beside the half load: its first frame, and its
# longest frame while cards turn on the hard board.
one_core_run() {
  local dir=$work/one-core-$1
  mkdir -p "$dir"
  run_file=$dir/figures
  game_log=$dir/game.log
  start_half_load
  launch "the game on one core" "$dir/probe.out" "$game_log" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    taskset -c 0 "$binary" --seed "$seed" --window "${width}x${height}" --data-dir "$dir/data" \
    --frame-stats "$dir/frames.txt"
  record first_frame_ms "$first_frame_ms"
  window=$(timeout 10 xdotool search --sync --name "Memory Meadow" | head -n 1) || die "no game window"
  sleep_until "$launched_at" 3
  game_to_hard_board
  sleep_until "$board_opened_at" "$settle_seconds"
  click_cards "${card_places[@]}"
  finish
  stop_half_load
  python3 - "$dir/frames.txt" "$turning_from" "$turning_to" >>"$run_file" <<'PY'
import sys
frames, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
longest = 0.0
for line in open(frames):
    if line.startswith("#"):
        continue
    fields = line.split(maxsplit=4)
    if start <= float(fields[1]) <= end and fields[4].strip() == "GameScene_Hard":
        longest = max(longest, float(fields[3]))
print("longest_turning_frame_ms", longest)
PY
}

# --- The runs, the game and the peers in turn, so all meet the same load.
for ((run = 1; run <= runs; run++)); do
  say "run $run of $runs: the game"
  game_run "$run"
  say "run $run of $runs: lmemory"
  peer_run "$run"
  say "run $run of $runs: GCompris"
  rich_peer_run "$run"
  say "run $run of $runs: the game on one busy core"
  one_core_run "$run"
done

# --- Every save slowed by a busy disk.
say "a play while every fsync waits 200 ms"
bash "$repo/bench/slow_saves.sh" "$binary" >"$work/slow_saves.txt" || true
cat "$work/slow_saves.txt" >&2

# --- One whole play-through with the perfect autoplay: it presses play and
# plays the boards and the bonus scene; the menus are clicked.
say "a whole play-through for the longest frame"
playthrough=$work/playthrough
mkdir -p "$playthrough"
game_log=$playthrough/game.log
launch "the game" "$playthrough/probe.out" "$game_log" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" \
  --seed "$seed" --window "${width}x${height}" --data-dir "$playthrough/data" \
  --frame-stats "$playthrough/frames.txt" --autoplay perfect
window=$(timeout 10 xdotool search --sync --name "Memory Meadow" | head -n 1) || die "no game window"
wait_log 'scene "CategoryScene" loaded'
sleep 1.5
click_game Pill_Hard
sleep 0.5
click_game Btn_Go
wait_log 'scene "Objects_Menu" loaded'
sleep 2.5
click_game 3
wait_log 'scene "BonusScene" loaded' 180
# Back on a board after the bonus visit: the line comes once more.
boards_before=$(grep -c 'scene "GameScene_Hard" loaded' "$game_log" || true)
for ((i = 0; i < 600; i++)); do
  [[ $(grep -c 'scene "GameScene_Hard" loaded' "$game_log") -gt $boards_before ]] && break
  sleep 0.1
done
sleep 2
finish

stripped=$work/memory-meadow.stripped
strip -o "$stripped" "$binary"
exe_bytes=$(stat -c %s "$stripped")
# What an installed copy carries: the manifest and the files it names.
media_bytes=$(find "$media/media.json" "$media/pictures" "$media/sounds" "$media/fonts" -type f \
  -not -path '*/.*' -printf '%s\n' | awk '{ s += $1 } END { print s }')

python3 - "$work" "$runs" "$exe_bytes" "$media_bytes" <<'PY'
import pathlib, re, statistics, sys

work, runs = pathlib.Path(sys.argv[1]), int(sys.argv[2])
exe_bytes, media_bytes = int(sys.argv[3]), int(sys.argv[4])
MiB = 1024 * 1024

def figures(side):
    values = {}
    for run in range(1, runs + 1):
        for line in (work / f"{side}-{run}" / "figures").read_text().splitlines():
            name, value = line.split()
            values.setdefault(name, []).append(float(value))
    return {name: statistics.median(v) for name, v in values.items()}

game, peer, rich, one_core = figures("game"), figures("peer"), figures("rich"), figures("one-core")
turning = [float(v) for run in range(1, runs + 1)
           for v in (work / f"game-{run}" / "turning_frames").read_text().split()]
frame_median = statistics.median(turning) if turning else float("nan")
longest = (0.0, "", "")
for line in (work / "playthrough" / "frames.txt").read_text().splitlines():
    if line.startswith("#"):
        continue
    frame, _, cpu, wall, scene = line.split(maxsplit=4)
    if float(wall) > longest[0]:
        longest = (float(wall), scene.strip(), frame)
slow_saves = re.search(r"longest of \d+ frames: ([0-9.]+) ms", (work / "slow_saves.txt").read_text())
slow_save_frame = float(slow_saves.group(1)) if slow_saves else float("nan")
nan = float("nan")

rows = []  # figure, game, lmemory, game/lmemory, gcompris, game/gcompris, budget, over (None: no budget)
def row(label, unit, g, p=None, r=None, budget=None, limit=None, ratio_limit=None, over_peer=None):
    """`over_peer` is a bound in multiples of lmemory's figure `over_peer[1]`."""
    over = None
    if limit is not None:
        over = not (g <= limit)
    if ratio_limit is not None:
        over = bool(over) or not (p and g / p <= ratio_limit)
    if over_peer is not None:
        factor, base = over_peer
        over = bool(over) or not (g <= factor * base)
    fmt = (lambda v: "-" if v is None or v != v else f"{v:.1f} {unit}") if unit else (lambda v: f"{v:.3f}")
    ratio = lambda a, b: f"{a / b:.2f}" if (a is not None and b and a == a and b == b) else "-"
    rows.append((label, fmt(g), fmt(p), ratio(g, p), fmt(r), ratio(g, r), budget or "-", over))

kib = lambda d, k: d[k] / 1024 if k in d else None
row("first non-blank frame", "ms", game["first_frame_ms"], peer["first_frame_ms"], rich.get("first_frame_ms"),
    "<= lmemory", ratio_limit=1.0)
row("start-up screen fully drawn (GCompris: board ready)", "ms", game.get("settled_ms", nan),
    peer.get("settled_ms"), rich.get("settled_ms"), "<= 1.5 x lmemory's first frame",
    over_peer=(1.5, peer["first_frame_ms"]))
row("RSS on the menus", "MiB", kib(game, "rss_menus_kb"), kib(peer, "rss_menus_kb"))
row("PSS on the menus", "MiB", kib(game, "pss_menus_kb"), kib(peer, "pss_menus_kb"), None, "<= lmemory",
    ratio_limit=1.0)
row("RSS on a hard board", "MiB", kib(game, "rss_board_kb"), kib(peer, "rss_board_kb"), kib(rich, "rss_board_kb"))
row("PSS on a hard board", "MiB", kib(game, "pss_board_kb"), kib(peer, "pss_board_kb"), kib(rich, "pss_board_kb"),
    "<= 1.2 x lmemory", ratio_limit=1.2)
row("CPU, 10 s untouched, music playing", "% core", game["cpu_idle_percent"], peer["cpu_idle_percent"],
    rich.get("cpu_idle_percent"))
row("CPU, 10 s untouched after the quiet-down", "% core", game["cpu_quiet_percent"], peer["cpu_idle_percent"],
    rich.get("cpu_idle_percent"), "<= 0.3 %", limit=0.3)
row("CPU, 10 s of cards turning", "% core", game["cpu_turning_percent"], peer["cpu_turning_percent"],
    rich.get("cpu_turning_percent"), "<= 1.5 %", limit=1.5)
row("frame CPU while cards turn (median)", "ms", frame_median, None, None, "<= 0.5 ms", limit=0.5)
row(f"longest frame of a play-through ({longest[1]})", "ms", longest[0], None, None, "<= 50 ms", limit=50)
row("longest frame, every fsync 200 ms late", "ms", slow_save_frame, None, None, "<= 50 ms", limit=50)
row("one busy core: first non-blank frame", "ms", one_core["first_frame_ms"], None, None,
    "<= 2 x unloaded", limit=2 * game["first_frame_ms"])
row("one busy core: longest frame while cards turn", "ms", one_core["longest_turning_frame_ms"], None, None,
    "<= 50 ms", limit=50)
row("stripped program", "MiB", exe_bytes / MiB, None, None, "<= 3 MiB", limit=3)
row("all media", "MiB", media_bytes / MiB, None, None, "<= 15 MiB", limit=15)

print(f"Medians of {runs} runs each; game = memory-meadow, lmemory and GCompris's memory activity as peers.\n")
header = ("figure", "game", "lmemory", "game/lmemory", "GCompris", "game/GCompris", "budget", "")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(7)]
def line(cells):
    return "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " | " + cells[7] + " |"
print(line(header))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|---|")
for r in rows:
    mark = "" if r[7] is None else ("✗" if r[7] else "✓")
    print(line(r[:7] + (mark,)))
over = [r[0] for r in rows if r[7]]
print(f"\nframes measured while cards turned: {len(turning)}; longest play-through frame: "
      f"#{longest[2]} on {longest[1]}")
if over:
    print("over budget: " + "; ".join(over))
    sys.exit(1)
PY
