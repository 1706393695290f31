#!/usr/bin/env bash
# A game folder without textures/shockwave.png: a shockwave is drawn frame
# after frame while the ship fires for seconds, "failed" is said once, the
# game plays on and ESC ends it with status 0. Then a picture that goes
# missing during play: F1 cannot make the device again, and the game ends
# with the reason in the log and status 1.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"
without textures/shockwave.png
into_level1 level1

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

# The laser's picture goes while level 1 is played (a link of the copy's
# own textures folder, made by without above); F1 then fails.
rm -f "$folder/debug.txt"
into_level1 level1_again
rm "$folder/textures/laser.png"
press F1
wait_exit
status=$?
[ "$status" -eq 1 ] || fail "game ended with status $status after the failed reset"
message='Failed to create texture "textures\laser.png" (D3DXERR_INVALIDDATA)'
[ "$(tail -n 1 "$folder/debug.txt")" = "$message" ] || fail "the log does not end with the failure"
[ "$(grep -c '^\[Alert!\]' "$tmp/game.out")" -eq 1 ] || { cat "$tmp/game.out"; fail "not one alert"; }
grep -qxF "[Alert!] $message" "$tmp/game.out" || { cat "$tmp/game.out"; fail "the alert is not the failure"; }
echo "a missing shockwave picture: said once, the game plays on and ends on ESC; a reset without its picture ends with status 1"
