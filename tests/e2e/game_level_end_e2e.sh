#!/usr/bin/env bash
# A campaign of an empty level, a picture screen and another empty level: a
# level whose asteroids are gone ends by itself about three seconds later,
# the picture screen follows, and after the last level the start screen
# comes back. Then a game folder without models/flames.x: the mesh failure
# is logged without "DONE!" and the game ends on its own with status 1.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"

cat > "$folder/data/e2e_campaign.xml" <<XML
<campaign name="End to end">
  <item type="LEVEL" file="e2e_empty1.xml"/>
  <item type="INFOSCREEN" file="sector2.png"/>
  <item type="LEVEL" file="e2e_empty2.xml"/>
</campaign>
XML
for n in 1 2; do
  echo "<level name=\"EMPTY $n\" backgroundTexture=\"bg_belt.png\"/>" > "$folder/data/e2e_empty$n.xml"
done
cat > "$folder/data/config.xml" <<XML
<config>
  <render fullscreen="false" width="800" height="600"/>
  <campaign fileName="e2e_campaign.xml"/>
</config>
XML

start_game
wait_log "Loading meshes...DONE!" 15
wait_picture startscreen.png
press space
wait_log 'Loading level "e2e_empty1.xml"...DONE!' 10
# "LEVEL COMPLETED", three seconds of game time, then the picture screen.
sleep 2
grep -qF 'e2e_empty2.xml' "$folder/debug.txt" && fail "level 1 ended at once"
wait_picture sector2.png
grep -qF 'e2e_empty2.xml' "$folder/debug.txt" && fail "the picture screen was skipped"
press space
wait_log 'Loading level "e2e_empty2.xml"...DONE!' 10
# After the last item, the start screen again.
wait_picture startscreen.png
[ "$(count_log 'Loading level')" -eq 2 ] || fail "a level loaded more than once"
# A close request ends the game.
kill -TERM "$game_pid"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game ended with status $status"

# A missing mesh ends the game before its first frame.
without models/flames.x
rm -f "$folder/debug.txt"
(cd "$folder" && exec ./quorvane > "$tmp/game2.out" 2>&1) &
game_pid=$!
wait_exit
status=$?
[ "$status" -eq 1 ] || fail "game without flames.x ended with status $status"
grep -qF 'Failed to create mesh "models\flames.x"' "$folder/debug.txt" || fail "no mesh failure in the log"
tail -n 1 "$folder/debug.txt" | grep -qF 'Failed to create mesh' || fail "something was logged after the mesh failure"
grep -qF 'Loading meshes...DONE!' "$folder/debug.txt" && fail "DONE! after the failed meshes"
echo "empty levels end by themselves, the campaign returns to the start screen, a missing mesh ends the game"
