# shellcheck shell=bash
# The game's window on an X server of our own (Xvfb on this machine), seen by
# its title and driven with real input through xdotool, for the scripts and
# tests that start the game where a player would (a bare system's chroot, an
# unpacked download). Sourced; the caller traps EXIT with stop_game and
# stop_xvfb, which signal only the processes started here, by their ids.
#
#   start_xvfb LOG                 x_display names the new server (common.sh)
#   await_game_window PID TITLE [SECONDS]  prints the window's id once it shows
#   title_screenshot PID WINDOW FOLDER  pointer away from Play, F12 until
#                                  FOLDER/screenshot000.png is there
#   escape_and_wait PID            Escape, then the game's exit code as status

# start_xvfb and stop_xvfb
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Stops a game that is still running (a test that failed half-way)
stop_game() { # pid
  [[ -n "${1:-}" ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

on_x() { DISPLAY="$x_display" "$@"; }

# Running, and not yet an ended child waiting to be reaped
alive() { # pid
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  [[ "${stat:0:1}" != Z ]]
}

# The window title, from the one file the game is built with
game_title() { # source folder
  cat "$1/src/app/window_title.txt"
}

await_game_window() { # pid title [seconds, 60]
  local pid="$1" title="$2" wait="${3:-60}" limit id
  limit=$((SECONDS + wait))
  while ((SECONDS < limit)); do
    alive "$pid" || {
      echo "game-window: the game ended before its window showed" >&2
      return 1
    }
    id="$(on_x xdotool search --name "^$title\$" 2>/dev/null | first_lines || true)"
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "game-window: no window titled \"$title\" within $wait s" >&2
  return 1
}

# A key held for a few frames, as a player presses it
press() { # key
  on_x xdotool keydown "$1"
  sleep 0.1
  on_x xdotool keyup "$1"
}

# The window shows while the game still loads its pictures, and a busy
# machine's passes come late: F12 again until a screenshot is there, for as
# long as the game takes to show one, within a limit that only a hung game
# reaches
title_screenshot() { # pid window folder
  local pid="$1" window="$2" shot="$3/screenshot000.png" limit=$((SECONDS + 120))
  on_x xdotool mousemove --window "$window" 100 450
  while ((SECONDS < limit)); do
    alive "$pid" || {
      echo "game-window: the game ended on the title screen" >&2
      return 1
    }
    sleep 0.5
    press F12
    sleep 0.5
    [[ -s "$shot" ]] && return 0
  done
  echo "game-window: F12 saved no $shot within 120 s" >&2
  return 1
}

# The game ends on Escape's press alone; a busy machine may take a while to
# end it, which only a hung game makes a minute
escape_and_wait() { # pid
  local pid="$1" limit=$((SECONDS + 60))
  press Escape
  while alive "$pid"; do
    if ((SECONDS > limit)); then
      echo "game-window: the game did not end within 60 s of Escape" >&2
      return 124
    fi
    sleep 0.1
  done
  wait "$pid"
}
