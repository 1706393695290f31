#!/usr/bin/env bash
# The Launcher with a data/config.xml that is missing, cut short, not XML,
# nested too deep, or whose render element lacks an attribute it reads: instead of the form a
# message box captioned "Launcher" comes up and waits; once it is dismissed
# the launcher ends with status 1. The game beside it is never started: a
# stand-in that leaves a mark when it runs takes its place.
set -u
source "$(dirname "$0")/xlib.sh"
own_display "$@"
launcher="$1"

use_scratch

folder="$tmp/game"
mkdir -p "$folder/data"
cp "$launcher" "$folder/Launcher"
cat > "$folder/quorvane" <<SH
#!/bin/sh
echo "\$0" >> "$tmp/game-started"
SH
chmod +x "$folder/quorvane"

# check_failure CASE: the config file is as the caller left it.
check_failure() {
  local name="$1" wid status
  : > "$tmp/launcher.err"
  # A player's run: the message is a real dialog, not a line on stderr.
  (cd "$folder" && QUORVANE_HEADLESS=0 exec ./Launcher 2>> "$tmp/launcher.err") &
  launcher_pid=$!
  wid=$(wait_for_window "Launcher" "$launcher_pid") || { cat "$tmp/launcher.err"; fail "$name: no message box"; }
  xdotool search --name "^${launcher_title}\$" > /dev/null 2>&1 && fail "$name: the form came up"
  sleep 0.3
  alive "$launcher_pid" || fail "$name: the launcher ended before its message was dismissed"
  xdotool windowfocus --sync "$wid" key Return
  wait_for_exit "$launcher_pid"; status=$?
  alive "$launcher_pid" || launcher_pid=""
  [ "$status" -eq 1 ] || { cat "$tmp/launcher.err"; fail "$name: the launcher ended with status $status"; }
  [ -e "$tmp/game-started" ] && fail "$name: the game was started"
  echo "ok: $name"
}

rm -f "$folder/data/config.xml"
check_failure "no config.xml"

printf '<config><render fullscreen="true" width="800" hei' > "$folder/data/config.xml"
check_failure "config.xml cut short"

printf 'not xml at all\n' > "$folder/data/config.xml"
check_failure "config.xml not XML"

printf '<config><render fullscreen="true" height="600"/></config>\n' > "$folder/data/config.xml"
check_failure "render without width"

# Within the size bound, but deeper than any reader walks.
{
  printf '<config><render fullscreen="true" width="800" height="600"/><campaign fileName="c.xml"/>'
  printf '<a>%.0s' $(seq 70000)
  printf '</a>%.0s' $(seq 70000)
  printf '</config>\n'
} > "$folder/data/config.xml"
check_failure "config.xml nested 70,000 deep"

echo "PASS: every broken config.xml shows its message, ends with status 1 and starts no game"
