# Shared by the scripts that play the real window on a virtual screen:
# waiting with a deadline, and starting Xvfb on a free display.
#
# The sourcing script sets `work` (its temporary folder) before it calls
# these, and reads `xvfb_pid` and `display` afterwards; `game_pid` is the
# game's process once started (empty before). `screen_size` is the virtual
# screen's, a tall phone-like one unless the script sets another.
xvfb_pid=
display=
game_pid=
screen_size=${screen_size:-1080x1920x24}

# Ends the test as skipped, saying why, when one of the tools it names is
# not installed (a machine without Xvfb plays no real window).
skip_unless_installed() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool not installed"
      exit 0
    fi
  done
}

# Waits up to $1 tenths of a second for the command after it to succeed; a
# command that returns 2 will never succeed, and ends the wait at once.
wait_for() {
  local tenths=$1
  shift
  local i status
  for ((i = 0; i < tenths; i++)); do
    status=0
    "$@" || status=$?
    [[ $status -eq 0 ]] && return 0
    [[ $status -eq 2 ]] && return 1
    sleep 0.1
  done
  return 1
}

# True once the game's log ($work/game.log) holds the line; false at once if
# the game has ended without it.
log_has() {
  grep -qF -- "$1" "$work/game.log" 2>/dev/null && return 0
  if [[ -n $game_pid ]] && ! kill -0 "$game_pid" 2>/dev/null; then return 2; fi
  return 1
}

# True once the screen answers; false at once if Xvfb has died meanwhile.
screen_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1
}

# True once Xvfb has said which display it took; false at once if it died.
display_taken() {
  [[ -s $work/xvfb.display ]] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  return 1
}

# Xvfb picks a display nobody holds and says which (-displayfd): two tests
# starting at the same moment can never share one. Arguments are passed on
# to Xvfb (as in -br, a black screen where no window is).
start_xvfb() {
  : >"$work/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp "$@" 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if wait_for 100 display_taken; then
    display=$(tr -dc '0-9' <"$work/xvfb.display")
    if [[ -n $display ]] && wait_for 100 screen_ready; then return 0; fi
  fi
  kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  return 1
}

stop_virtual_screen() {
  if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
