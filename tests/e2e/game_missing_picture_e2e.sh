#!/usr/bin/env bash
# A game folder without textures/shockwave.png: a shockwave is drawn frame
# after frame while the ship fires for seconds, "failed" is said once, the
# game plays on and ESC ends it with status 0.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"
without textures/shockwave.png
start_game

wait_log "Loading meshes...DONE!" 15
wait_picture startscreen.png
press space
wait_picture intro.png
press space
wait_log 'Loading level "level1.xml"...DONE!' 10
wait_drawn level1

# Shockwave selected, fire held down for about four seconds.
press 4
xdotool keydown space
sleep 4
xdotool keyup space
alerts=$(grep -c '^\[Alert!\]' "$tmp/game.out")
grep -qxF '[Alert!] failed' "$tmp/game.out" || fail "no shockwave was drawn"
[ "$alerts" -eq 1 ] || { cat "$tmp/game.out"; fail "$alerts alerts"; }
wait_drawn later 5

press Escape
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game ended with status $status"
[ "$(grep -c '^\[Alert!\]' "$tmp/game.out")" -eq 1 ] || fail "more alerts after the shockwave"
echo "a missing shockwave picture: said once, the game plays on and ends on ESC"
