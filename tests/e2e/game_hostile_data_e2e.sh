#!/usr/bin/env bash
# Data files made to outlast the reader: a config whose attribute default
# expands empty entities 10^9 times, one that gives the parser a message for
# each of 200,000 elements, and a named pipe in place of level 1. The game
# reads past each in a moment: it starts on its default settings, plays
# level 1 empty, and ESC ends it with status 0.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"

config="$folder/data/config.xml"
cp "$config" "$tmp/config.xml"

# defaults_after MESSAGE: the game started on $config refuses it with
# MESSAGE, starts on its default settings, and ends on SIGTERM with status 0.
defaults_after() {
  start_game
  wait_log 'Loading data\config.xml...not read, defaults used' 5
  wait_log "Loading meshes...DONE!" 15
  grep -qF "Message: $1" "$tmp/game.out" || fail "the config was not refused with '$1'"
  size=$(xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p')
  [ "$size" = "800x600" ] || fail "the window is $size, not the default 800x600"
  kill -TERM "$game_pid"
  wait_exit
  status=$?
  [ "$status" -eq 0 ] || fail "game ended with status $status"
}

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
defaults_after "the document expands too many entities"

# A message for each of 200,000 children: ten are shown, then one that says
# the rest are not, then that no document came of it.
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE config [<!ELEMENT config EMPTY>]>'
  printf '<config><render fullscreen="false" width="640" height="480"/><campaign fileName="campaign.xml"/>'
  yes '<a/>' | head -n 200000 | tr -d '\n'
  echo '</config>'
} > "$config"
defaults_after "the parser reports too many problems to show"
shown=$(grep -c "^\[Alert!\] Error at file data/config.xml" "$tmp/game.out")
[ "$shown" -eq 11 ] || fail "$shown messages shown for the config, not 10 and the one that ends them"
grep -qF "Errors occured, no output available" "$tmp/game.out" || fail "no 'Errors occured' after the messages"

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
echo "PASS: a config that expands entities without end, or floods the parser with messages, gives the defaults; a pipe for level 1 gives an empty level"
