#!/usr/bin/env bash
# The Launcher, started from a game folder that is not its own: "1024 x 768"
# is chosen from the keyboard and "Play Quorvane !" is clicked. Then
# data/config.xml of the working folder holds the new render values with
# everything else kept, the game's window appears (the game from the
# launcher's folder, running in the launcher's working folder) and the
# launcher's process has ended while the game runs on.
set -u
source "$(dirname "$0")/xlib.sh"
own_display "$@"
game_dir="$1"
game_title="Quorvane - Another one of those pointless games in which you shoot asteroids"

[ -x "$game_dir/Launcher" ] || fail "no Launcher in $game_dir"
[ -x "$game_dir/quorvane" ] || fail "no quorvane in $game_dir"

use_scratch

# The programs are copied into a folder of their own (the launcher finds its
# folder from its own binary); the working folder gets a copy of data/ (the
# launcher rewrites it) and links to everything else.
programs="$tmp/programs"
folder="$tmp/game"
mkdir -p "$programs" "$folder/data"
for entry in "$game_dir"/*; do
  name=$(basename "$entry")
  case "$name" in
    Launcher|quorvane) cp "$entry" "$programs/" ;;
    data) cp -r "$entry"/. "$folder/data/" ;;
    *) ln -s "$entry" "$folder/$name" ;;
  esac
done
campaign="campaign.xml"
if [ -f "$game_dir/data/config.xml" ]; then
  found=$(grep -o '<campaign[^>]*fileName="[^"]*"' "$game_dir/data/config.xml" | sed 's/.*fileName="//; s/"$//')
  [ -n "$found" ] && campaign="$found"
fi
cat > "$folder/data/config.xml" <<XML
<?xml version="1.0"?>
<config>
  <render fullscreen="false" width="640" height="480"/>
  <campaign fileName="$campaign"/>
</config>
XML

cd "$folder"
"$programs/Launcher" 2> "$tmp/launcher.err" &
launcher_pid=$!
wid=$(wait_for_window "$launcher_title" "$launcher_pid") || { cat "$tmp/launcher.err"; fail "launcher window"; }
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "313x226" ] || fail "launcher client area is $geometry, expected 313x226"

# The list has the focus and shows "640 x 480"; two steps down is "1024 x 768".
xdotool windowfocus --sync "$wid"
xdotool key --delay 100 Down Down
sleep 0.3
click "$wid" "$save_x" "$save_y"

wait_for_exit "$launcher_pid"; status=$?
alive "$launcher_pid" || launcher_pid=""
[ "$status" -eq 0 ] || { cat "$tmp/launcher.err"; fail "launcher ended with status $status"; }
cat "$tmp/launcher.err"

config=$(cat data/config.xml)
echo "$config"
render=$(grep -o '<render[^>]*>' data/config.xml)
for attribute in 'width="1024"' 'height="768"' 'fullscreen="false"'; do
  case "$render" in *"$attribute"*) ;; *) fail "render element lacks $attribute: $render" ;; esac
done
grep -q "<campaign fileName=\"$campaign\"/>" data/config.xml || fail "campaign element lost"

game_wid=$(wait_for_window "$game_title") || fail "the game's window did not appear"
game_pid=$(xdotool getwindowpid "$game_wid") || fail "the game's window has no process id"
[ "$(readlink "/proc/$game_pid/exe")" = "$programs/quorvane" ] ||
  fail "the game started is $(readlink "/proc/$game_pid/exe"), not $programs/quorvane"
[ "$(readlink "/proc/$game_pid/cwd")" = "$folder" ] ||
  fail "the game runs in $(readlink "/proc/$game_pid/cwd"), not $folder"

kill -TERM "$game_pid"
for _ in $(seq 1 50); do alive "$game_pid" || break; sleep 0.1; done
alive "$game_pid" && fail "the game did not end on its close request"
game_pid=""
echo "PASS: settings saved, game window shown, launcher ended"
