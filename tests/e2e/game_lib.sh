# game_lib.sh - shared steps of the game's end-to-end runs, sourced by each:
# a private X display, a copy of the game folder to play in, keys, shots and
# waits on debug.txt and on the pictures shown.

game_title="Quorvane - Another one of those pointless games in which you shoot asteroids"

# own_display (a private Xvfb display for the whole run, so that keys reach
# the game and no other test's windows take the focus) is the launcher runs'.
source "$(dirname "${BASH_SOURCE[0]}")/../launcher/xlib.sh"

fail() {
  echo "FAIL: $*"
  [ -n "${folder:-}" ] && [ -f "$folder/debug.txt" ] && { echo "--- debug.txt"; cat "$folder/debug.txt"; }
  # What the game printed: a sanitized build's reports go there.
  for out in "${tmp:-/nonexistent}"/game*.out; do
    [ -s "$out" ] && { echo "--- $(basename "$out")"; cat "$out"; }
  done
  exit 1
}

# make_folder GAME_DIR: a temporary copy of the game folder in $folder (the
# program and data copied, the pictures, meshes and sounds linked); removed
# at exit with the game.
make_folder() {
  tmp=$(mktemp -d)
  folder="$tmp/game"
  game_pid=""
  trap 'if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null; fi; rm -rf "$tmp"' EXIT
  mkdir -p "$folder/data"
  for entry in "$1"/*; do
    name=$(basename "$entry")
    case "$name" in
      quorvane) cp "$entry" "$folder/" ;;
      data) cp -r "$entry"/. "$folder/data/" ;;
      debug.txt) ;;  # another run's log: each run writes its own
      *) ln -s "$entry" "$folder/$name" ;;
    esac
  done
}

# without FOLDER/NAME: the copy's FOLDER holds links to all of the game's
# files there but NAME.
without() {
  local sub="${1%/*}" name="${1##*/}" source
  source=$(readlink "$folder/$sub")
  rm -f "$folder/$sub"
  mkdir "$folder/$sub"
  for f in "$source"/*; do
    [ "$(basename "$f")" = "$name" ] || ln -s "$f" "$folder/$sub/"
  done
}

# start_game: runs the game in $folder, sets $game_pid and $wid, focuses it.
start_game() {
  (cd "$folder" && exec ./quorvane > "$tmp/game.out" 2>&1) &
  game_pid=$!
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name "^${game_title}\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "game ended before showing its window"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled '$game_title'"
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.3
}

# press KEY...: held for a few frames, so that a polled keyboard sees it.
press() {
  xdotool keydown "$@"
  sleep 0.25
  xdotool keyup "$@"
}

# wait_log TEXT [SECONDS]: waits until debug.txt holds TEXT (fixed string).
wait_log() {
  local text="$1" limit="${2:-10}"
  for _ in $(seq 1 $((limit * 10))); do
    grep -qF -- "$text" "$folder/debug.txt" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "game ended while waiting for '$text'"
    sleep 0.1
  done
  fail "debug.txt never held '$text'"
}

# count_log TEXT: how many lines of debug.txt hold TEXT.
count_log() {
  grep -cF -- "$1" "$folder/debug.txt" 2>/dev/null
}

# shot NAME: the game window's picture in $tmp/NAME.png (kept in
# $GAME_E2E_SHOTS when that is set).
shot() {
  import -window "$wid" "$tmp/$1.png" 2>/dev/null || fail "screenshot $1"
  [ -n "${GAME_E2E_SHOTS:-}" ] && cp "$tmp/$1.png" "$GAME_E2E_SHOTS/"
  return 0
}

# mean NAME [GEOMETRY]: the picture's mean brightness, 0 to 100, of the crop
# when given (WxH+X+Y).
mean() {
  local crop=()
  [ -n "${2:-}" ] && crop=(-crop "$2")
  convert "$tmp/$1.png" "${crop[@]}" -colorspace Gray -format '%[fx:int(100*mean)]' info:
}

# spread NAME: the picture's brightness deviation, 0 to 100: 0 for one colour.
spread() {
  convert "$tmp/$1.png" -colorspace Gray -format '%[fx:int(100*standard_deviation)]' info:
}

# wait_drawn NAME [SECONDS]: takes shots into $tmp/NAME.png until the window
# shows more than one colour (a level fades in from white, and a slow frame
# moves no game time), or fails.
wait_drawn() {
  local name="$1" limit="${2:-15}"
  for _ in $(seq 1 $((limit * 4))); do
    kill -0 "$game_pid" 2>/dev/null || fail "game ended while waiting for $name to be drawn"
    shot "$name"
    [ "$(spread "$name")" -ge 5 ] && return 0
    sleep 0.25
  done
  fail "$name shows one colour"
}

# wait_exit: the game's exit status, or fails after 10 s.
wait_exit() {
  for _ in $(seq 1 100); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      local status=$?
      game_pid=""
      return $status
    fi
    sleep 0.1
  done
  fail "game still running 10 s after it was asked to end"
}

# wait_picture PICTURE [SECONDS]: waits until the window shows the picture
# file (under the game's textures folder) as a picture screen draws it: a
# square as wide as the window from its top-left corner; the last look is in
# $tmp/PICTURE.png.
wait_picture() {
  local picture="$1" limit="${2:-15}" name="${1%.png}" size width differ
  size=$(xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p')
  width=${size%x*}
  convert "$folder/textures/$picture" -resize "${width}x${width}!" -crop "${size}+0+0" +repage \
    "$tmp/want_$name.png"
  for _ in $(seq 1 $((limit * 4))); do
    kill -0 "$game_pid" 2>/dev/null || fail "game ended while waiting for $picture"
    shot "$name"
    differ=$(compare -metric RMSE "$tmp/want_$name.png" "$tmp/$name.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v d="$differ" 'BEGIN { exit !(d < 0.08) }' && return 0
    sleep 0.25
  done
  fail "the window never showed $picture (last difference $differ)"
}

# into_level1 NAME: starts the game and plays into level 1, drawn as NAME.
into_level1() {
  start_game
  wait_log "Loading meshes...DONE!" 15
  wait_picture startscreen.png
  press space
  wait_picture intro.png
  press space
  wait_log 'Loading level "level1.xml"...DONE!' 10
  wait_drawn "$1"
}
