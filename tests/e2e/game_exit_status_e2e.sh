#!/usr/bin/env bash
# The game's exit status: 1 when it ends because something failed, 0 for a
# normal end. An empty folder: the log says the configuration was not read,
# the sounds fail, status 1. No display at all: the game says so and ends
# with status 1 at once, unless SDL_VIDEODRIVER asks for a driver that draws
# unseen; then it plays, and SIGTERM ends it with status 0.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"

# An empty working folder.
empty="$tmp/empty"
mkdir "$empty"
(cd "$empty" && exec "$folder/quorvane" > "$tmp/empty.out" 2>&1) &
game_pid=$!
wait_exit
status=$?
[ "$status" -eq 1 ] || fail "game in an empty folder ended with status $status"
log="$empty/debug.txt"
grep -qxF 'Loading data\config.xml...not read, defaults used' "$log" || { cat "$log"; fail "config line"; }
grep -qxF 'Loading audio...Failed to set search directory (DMUS_E_LOADER_BADPATH)' "$log" ||
  { cat "$log"; fail "audio line"; }
grep -qF 'config.xml...DONE!' "$log" && fail "the missing config said DONE!"

# No display.
(cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./quorvane > "$tmp/nodisplay.out" 2>&1) &
game_pid=$!
wait_exit
status=$?
[ "$status" -eq 1 ] || fail "game without a display ended with status $status"
grep -qF 'No display' "$tmp/nodisplay.out" || { cat "$tmp/nodisplay.out"; fail "no word of the display"; }
grep -qxF '[Alert!] No window created' "$tmp/nodisplay.out" || { cat "$tmp/nodisplay.out"; fail "no alert"; }
[ -e "$folder/debug.txt" ] && fail "a game without a window started"

# No display, the unseen driver asked for: the game runs until SIGTERM.
# That driver draws through Mesa's EGL, which SDL unloads at the end; what it
# keeps until then has no stack a leak check could name or suppress, so a
# sanitizer build checks this one run without its leak check.
(cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./quorvane \
  > "$tmp/offscreen.out" 2>&1) &
game_pid=$!
wait_log "Loading meshes...DONE!" 15
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game on the asked-for driver ended by itself"
kill -TERM "$game_pid"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game on the asked-for driver ended with status $status"
grep -qF 'No display' "$tmp/offscreen.out" && fail "the asked-for driver was refused"
echo "failures end with status 1, the missing config is logged as such, no display is refused, SIGTERM gives 0"
