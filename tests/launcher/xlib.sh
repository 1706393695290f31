# xlib.sh - shared steps of the launcher's end-to-end runs, sourced by each.
# Every run gets an X display of its own, so that no other test's windows or
# pointer get in the way of the clicks.

launcher_title="Quorvane Launcher"

# Re-runs the calling script once on a private Xvfb display. The server picks
# a free display number itself (-displayfd), so runs started at the same
# moment never race for one. -noreset: by default the server resets when its
# last client leaves, and a program connecting during that reset is refused.
own_display() {
  export NO_AT_BRIDGE=1   # no accessibility bus under Xvfb
  [ -n "${LAUNCHER_E2E_DISPLAY:-}" ] && return 0
  local number_file number server status
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$number_file" 2> /dev/null &
  server=$!
  for _ in $(seq 1 200); do
    [ -s "$number_file" ] && break
    sleep 0.05
  done
  number=$(head -n 1 "$number_file")
  rm -f "$number_file"
  if [ -z "$number" ]; then
    kill "$server" 2> /dev/null
    echo "FAIL: Xvfb did not start"
    exit 1
  fi
  LAUNCHER_E2E_DISPLAY=1 DISPLAY=":$number" bash "$0" "$@"
  status=$?
  kill "$server" 2> /dev/null
  wait "$server" 2> /dev/null
  exit "$status"
}

# use_scratch: $tmp is a fresh folder. When the script ends, the launcher
# and the game it may still have running ($launcher_pid, $game_pid) are
# killed and $tmp is removed.
launcher_pid=""
game_pid=""
use_scratch() {
  tmp=$(mktemp -d)
  trap end_scratch EXIT
}
end_scratch() {
  local pid
  for pid in $launcher_pid $game_pid; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$tmp"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# wait_for_window TITLE [PID]: prints the id of the shown window titled
# exactly TITLE (a toolkit's hidden helper windows may share the title);
# fails after 10 s, or at once when PID has ended.
wait_for_window() {
  local title="$1" pid="${2:-}" wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "process $pid ended before its window '$title' appeared" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "no window titled '$title'" >&2
  return 1
}

# wait_for_exit PID: the process's status, or fails after 10 s.
wait_for_exit() {
  local pid="$1"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
    sleep 0.1
  done
  echo "process $pid still running after 10 s" >&2
  return 255
}

# alive PID: true while the process runs (a zombie no parent reaps has ended).
alive() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != "Z" ]
}

# click WINDOW X Y: a left click at window-relative pixels. (No --sync: it
# waits for a motion that never comes when the pointer is already there.)
click() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1
}

# The form's buttons, at the centres of their places (twips / 15).
readme_x=244; readme_y=148    # "Read Me !": 2760, 2040, 1815 x 375
save_x=244;   save_y=188      # "Play Quorvane !": 2760, 2520, 1815 x 615
