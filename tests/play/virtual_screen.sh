# Shared by the scripts that play the real window on a virtual screen:
# waiting with a deadline, and starting Xvfb on a free display.
#
# The sourcing script sets `work` (its temporary folder) before it calls
# these, and reads `xvfb_pid` and `display` afterwards; `game_pid` is the
# game's process once started (empty before).
xvfb_pid=
display=
game_pid=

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

# A display number nobody holds; if another run takes it first, Xvfb fails
# and the next number is tried. Arguments are passed on to Xvfb (as in -br,
# a black screen where no window is).
start_xvfb() {
  local n
  for ((n = 90; n < 190; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=$n
    if wait_for 100 screen_ready; then return 0; fi
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  return 1
}

stop_virtual_screen() {
  if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
