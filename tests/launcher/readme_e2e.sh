#!/usr/bin/env bash
# "Read Me !" in a launcher folder whose name has blanks, a backslash and
# shell characters, started from another working folder: the registered HTML
# handler (a recording script found the freedesktop way) receives the path of
# the read-me beside the launcher (not the one in the working folder) as one
# argument, as often as the button is pressed, and the launcher stays open.
# With no handler registered, or no read-me page, the launcher says "Couldn't
# find your webbrower" and stays open. Closing it without "Play Quorvane !"
# leaves data/config.xml as it was.
set -u
source "$(dirname "$0")/xlib.sh"
own_display "$@"
launcher="$1"

use_scratch

# A backslash in a Linux folder name is part of the name.
folder="$tmp/my games; \$(touch pwned) & 'quorvane' a\\b"
work="$tmp/work"
mkdir -p "$folder" "$work/data"
cp "$launcher" "$folder/Launcher"
printf '<html><body>Read me</body></html>\n' > "$folder/readMe.html"
printf '<html><body>Not this one</body></html>\n' > "$work/readMe.html"
cat > "$work/data/config.xml" <<'XML'
<config><render fullscreen="true" width="800" height="600"/><campaign fileName="c.xml"/></config>
XML
original=$(cat "$work/data/config.xml")

# The handler: a desktop entry for text/html that records its arguments.
mkdir -p "$tmp/share/applications" "$tmp/config" "$tmp/empty"
cat > "$tmp/record.sh" <<SH
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >> "$tmp/opened.txt"
SH
chmod +x "$tmp/record.sh"
cat > "$tmp/share/applications/test-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Test Browser
Exec=$tmp/record.sh %f
MimeType=text/html;
DESKTOP
printf '[Default Applications]\ntext/html=test-browser.desktop\n' > "$tmp/config/mimeapps.list"

# start_launcher DATA_HOME: the launcher from its folder, in the working
# folder, with only the desktop entries under DATA_HOME known.
start_launcher() {
  (cd "$work" && XDG_DATA_HOME="$1" XDG_DATA_DIRS="$tmp/empty" \
     XDG_CONFIG_HOME="$tmp/config" XDG_CONFIG_DIRS="$tmp/empty" \
     exec "$folder/Launcher" 2>> "$tmp/launcher.err") &
  launcher_pid=$!
  wid=$(wait_for_window "$launcher_title" "$launcher_pid") || { cat "$tmp/launcher.err"; fail "launcher window"; }
}

stop_launcher() {
  kill -TERM "$launcher_pid"
  wait "$launcher_pid" 2>/dev/null
  launcher_pid=""
}

# wait_for_lines FILE N: until FILE has N lines, at most 10 s.
wait_for_lines() {
  for _ in $(seq 1 100); do
    [ -f "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

start_launcher "$tmp/share"
click "$wid" "$readme_x" "$readme_y"
wait_for_lines "$tmp/opened.txt" 1 || { cat "$tmp/launcher.err"; fail "the handler was not started"; }
click "$wid" "$readme_x" "$readme_y"
wait_for_lines "$tmp/opened.txt" 2 || fail "the second press started nothing"
expected=$(printf '%s\n%s' "$folder/readMe.html" "$folder/readMe.html")
[ "$(cat "$tmp/opened.txt")" = "$expected" ] || fail "the handler got: $(cat "$tmp/opened.txt")"
[ -e "$tmp/pwned" ] || [ -e "$folder/pwned" ] || [ -e "$work/pwned" ] || [ -e pwned ] && fail "a shell ran the path"
alive "$launcher_pid" || fail "the launcher ended after Read Me"
stop_launcher

# No handler at all: the message, and the launcher stays.
start_launcher "$tmp/empty"
click "$wid" "$readme_x" "$readme_y"
for _ in $(seq 1 50); do grep -q "Couldn't find your webbrower" "$tmp/launcher.err" && break; sleep 0.1; done
grep -qx "\[Launcher\] Couldn't find your webbrower" "$tmp/launcher.err" || { cat "$tmp/launcher.err"; fail "no message without a handler"; }
sleep 0.3
alive "$launcher_pid" || fail "the launcher ended without a handler"
stop_launcher

# A handler but no page: the same message, nothing started.
rm "$folder/readMe.html"
: > "$tmp/launcher.err"
start_launcher "$tmp/share"
click "$wid" "$readme_x" "$readme_y"
for _ in $(seq 1 50); do grep -q "Couldn't find your webbrower" "$tmp/launcher.err" && break; sleep 0.1; done
grep -qx "\[Launcher\] Couldn't find your webbrower" "$tmp/launcher.err" || { cat "$tmp/launcher.err"; fail "no message without the page"; }
[ "$(wc -l < "$tmp/opened.txt")" -eq 2 ] || fail "the handler was started for a missing page"
alive "$launcher_pid" || fail "the launcher ended without the page"
stop_launcher

[ "$(cat "$work/data/config.xml")" = "$original" ] || fail "data/config.xml changed without Play"
echo "PASS: read-me opened with its whole path; no handler and no page reported"
