#!/usr/bin/env bash
# Data files made to outlast the reader: a config whose attribute default
# expands empty entities 10^9 times, and a named pipe in place of level 1.
# The game reads past each in a moment: it starts on its default settings,
# plays level 1 empty, and ESC ends it with status 0.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"

config="$folder/data/config.xml"
cp "$config" "$tmp/config.xml"
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE config ['
  echo '<!ENTITY e0 "">'
  for i in 1 2 3 4 5 6 7 8 9; do
    printf '<!ENTITY e%d "' "$i"
    for _ in 1 2 3 4 5 6 7 8 9 10; do printf '&e%d;' $((i - 1)); done
    echo '">'
  done
  echo '<!ATTLIST render x CDATA "&e9;">'
  echo ']>'
  echo '<config><render fullscreen="false" width="640" height="480"/><campaign fileName="campaign.xml"/></config>'
} > "$config"
start_game
wait_log 'Loading data\config.xml...not read, defaults used' 5
wait_log "Loading meshes...DONE!" 15
grep -qF "Message: the document expands too many entities" "$tmp/game.out" || fail "the config was not refused"
size=$(xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p')
[ "$size" = "800x600" ] || fail "the window is $size, not the default 800x600"
kill -TERM "$game_pid"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game ended with status $status"

cp "$tmp/config.xml" "$config"
rm "$folder/data/level1.xml"
mkfifo "$folder/data/level1.xml"
rm -f "$folder/debug.txt"
into_level1 empty_level1
grep -qF "Message: the path names no regular file" "$tmp/game.out" || fail "the pipe was not refused"
press Escape
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game ended with status $status"
echo "PASS: a config that expands entities without end gives the defaults; a pipe for level 1 gives an empty level"
