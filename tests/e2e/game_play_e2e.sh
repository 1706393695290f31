#!/usr/bin/env bash
# The whole game from its start screen: the log's start-up lines, SPACE past
# the start screen and the campaign's first picture into level 1, the ship
# flying and shooting, F12 ending the level into the next picture screen and
# level 2, F1 re-creating the device with the game still drawing, and ESC
# ending the game with status 0.
set -u
source "$(dirname "$0")/game_lib.sh"
own_display "$@"
make_folder "$1"
start_game

wait_log "Loading meshes..." 15
wait_picture startscreen.png
header="Quorvane - Debug file"
[ "$(head -n 1 "$folder/debug.txt")" = "$header" ] || fail "log header"
[ "$(sed -n 2p "$folder/debug.txt")" = "$(printf '%.0s-' $(seq 1 87))" ] || fail "log rule"
for line in 'Loading data\config.xml...DONE!' 'Loading audio...DONE!' 'Loading meshes...DONE!'; do
  grep -qxF -- "$line" "$folder/debug.txt" || fail "log line '$line'"
done
grep -q '^Initing input\.\.\.' "$folder/debug.txt" || fail "no input line"
grep -qF 'Loading level' "$folder/debug.txt" && fail "a level loaded before any key"

# Start screen, then the campaign's first item, a picture screen.
press space
wait_picture intro.png
grep -qF 'Loading level' "$folder/debug.txt" && fail "the first item is a picture, not a level"
press space
wait_log 'Loading level "level1.xml"...DONE!' 10
wait_drawn level1

# Thrust and fire: the ship leaves the middle of the field.
press Up space
sleep 0.5
shot flying
moved=$(compare -metric AE -fuzz 10% "$tmp/level1.png" "$tmp/flying.png" null: 2>&1 | sed 's/ .*//')
[ "${moved%.*}" -gt 0 ] || fail "nothing moved while flying"

# F12 ends the level: the next item is a picture screen, then level 2.
press F12
wait_picture sector2.png
grep -qF 'Loading level "level2.xml"' "$folder/debug.txt" && fail "level 2 loaded without its picture screen"
press space
wait_log 'Loading level "level2.xml"...DONE!' 10

# F1: the device is made again, input with it, and the game goes on drawing.
inputs=$(count_log 'Initing input...')
press F1
sleep 1.5
[ "$(count_log 'Initing input...')" -gt "$inputs" ] || fail "F1 made no new input objects"
wait_drawn reset
sleep 0.5
shot reset_later
changed=$(compare -metric AE "$tmp/reset.png" "$tmp/reset_later.png" null: 2>&1 | sed 's/ .*//')
[ "${changed%.*}" -gt 0 ] || fail "the game stands still after the device reset"

press Escape
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "game ended with status $status"
echo "start screen, picture screens, levels 1 and 2, device reset and ESC: all as expected"
