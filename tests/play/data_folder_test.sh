#!/usr/bin/env bash
# Where the windowed game keeps progress when the command line names no
# folder: by the XDG rules, $XDG_DATA_HOME/MemoryMeadow/memory-meadow, else
# $HOME/.local/share/MemoryMeadow/memory-meadow. An empty or relative
# XDG_DATA_HOME is ignored; it must never put progress in the root folder or
# in the folder the game was started from, where the next start would not
# find it. With no usable folder at all the game says so and keeps progress
# in memory. Each case starts the real window (off screen) from an empty
# folder, closes it as the system does (SIGTERM), and looks where
# progress.txt went.
#
#   data_folder_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=${1:?usage: data_folder_test.sh MEMORY_MEADOW_BINARY}
binary=$(realpath "$binary")

readonly GAME_FOLDER=MemoryMeadow/memory-meadow
readonly NO_FOLDER="no folder to keep progress in"

work=$(mktemp -d)
game_pid=
cleanup() {
  if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $case_name: $*" >&2
  if [[ -s $case_dir/game.log ]]; then
    echo "--- the game's log (without debug lines) ---" >&2
    grep -v '^\[debug\]' "$case_dir/game.log" | tail -n 15 >&2
  fi
  echo "--- files in the case's folder ---" >&2
  (cd "$case_dir" && find . -type f ! -name game.log) >&2
  exit 1
}

# name | XDG_DATA_HOME | HOME | where progress.txt must land, under the
# case's folder ("-": nowhere, kept in memory). "unset" leaves a variable
# out; "@" stands for the case's folder, so absolute values are made here.
readonly CASES=(
  "only HOME|unset|@/home|home/.local/share/$GAME_FOLDER/progress.txt"
  "XDG_DATA_HOME|@/xdg|@/home|xdg/$GAME_FOLDER/progress.txt"
  "relative XDG_DATA_HOME|share|@/home|home/.local/share/$GAME_FOLDER/progress.txt"
  "empty XDG_DATA_HOME|@empty|@/home|home/.local/share/$GAME_FOLDER/progress.txt"
  "neither set|unset|unset|-"
  "both relative|share|home|-"
)

value_of() {
  case $1 in
    unset) echo unset ;;
    @empty) echo "" ;;
    @*) echo "$case_dir${1#@}" ;;
    *) echo "$1" ;;
  esac
}

log_has() { grep -qF -- "$1" "$case_dir/game.log" 2>/dev/null; }

cases=0
for entry in "${CASES[@]}"; do
  IFS='|' read -r case_name xdg home wanted <<<"$entry"
  case_dir=$work/case$cases
  mkdir -p "$case_dir/started-here"
  environment=(-u XDG_DATA_HOME -u HOME)
  xdg=$(value_of "$xdg")
  home=$(value_of "$home")
  [[ $xdg == unset ]] || environment+=("XDG_DATA_HOME=$xdg")
  [[ $home == unset ]] || environment+=("HOME=$home")

  (cd "$case_dir/started-here" &&
    exec env "${environment[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$binary" >"$case_dir/game.log" 2>&1) &
  game_pid=$!
  for ((tenths = 0; tenths < 200; tenths++)); do
    log_has 'scene "Startup" loaded' && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its first scene"
    sleep 0.1
  done
  log_has 'scene "Startup" loaded' || fail "the first scene did not load"
  kill -TERM "$game_pid"
  status=0
  wait "$game_pid" || status=$?
  game_pid=
  ((status == 0)) || fail "the game exited with $status"

  mapfile -t found < <(cd "$case_dir" && find . -name progress.txt -printf '%P\n')
  if [[ $wanted == - ]]; then
    ((${#found[@]} == 0)) || fail "progress was written to ${found[*]}"
    log_has "$NO_FOLDER" || fail "the log does not say \"$NO_FOLDER\""
    log_has "progress saved (memory only)" || fail "the game did not keep progress in memory"
  else
    [[ ${found[*]:-} == "$wanted" ]] || fail "progress.txt is at \"${found[*]:-nowhere}\", not $wanted"
    log_has "progress saved ($case_dir/$wanted)" || fail "the log does not name $case_dir/$wanted"
  fi
  [[ -z $(ls -A "$case_dir/started-here") ]] || fail "the game left files in the folder it was started from"
  cases=$((cases + 1))
done

echo "PASS: $cases environments: progress kept by the XDG rules, never in the folder the game was started from"
