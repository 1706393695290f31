#!/usr/bin/env bash
# The real game program, started from its game folder: its window is found by
# its exact title with an 800 x 600 client area, and a close request (SIGTERM,
# which SDL turns into a quit request) ends it with status 0 within seconds.
set -u
game_dir="$1"
title="Quorvane - Another one of those pointless games in which you shoot asteroids"
cd "$game_dir" || exit 1

err=$(mktemp)
trap 'rm -f "$err"' EXIT
./quorvane 2>"$err" &
pid=$!
wid=""
for _ in $(seq 1 100); do
  # Other tests run games on the same display: only this one's window counts.
  wid=$(xdotool search --pid "$pid" --name "^${title}\$" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "game ended before showing its window:"; cat "$err"; exit 1; }
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window titled '$title'"; kill -9 "$pid"; exit 1; }

geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "800x600" ] || { echo "client area is $geometry, expected 800x600"; kill -9 "$pid"; exit 1; }

kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "game still running 5 s after the close request"; kill -9 "$pid"; exit 1
fi
wait "$pid"; status=$?
[ "$status" -eq 0 ] || { echo "game ended with status $status"; exit 1; }
echo "window found, 800x600, closed with status 0"
