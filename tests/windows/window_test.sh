#!/usr/bin/env bash
# The window game under Wine on an X server of its own: its main menu shows, Return starts a round
# (the round's replay file appears, and the picture changes), its sounds play, and Alt+Enter fills
# the screen.
# Needs WINEPREFIX set to a prefix started on the X server DISPLAY names (Wine's desktop process
# keeps the display it began with).
#   window_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cp "$build"/share/vantor/*.txt "$work/"
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT

failures=0
expect() {
  if eval "$2"; then echo "passed $1"; else echo "FAILED $1" >&2; failures=$((failures + 1)); fi
}
# waits up to 30 s for a condition, checking it ten times a second.
wait_for() {
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
# The mean brightness of the screen, 0 to 1.
brightness() { import -window root "$work/$1.png" && convert "$work/$1.png" -colorspace Gray -format '%[fx:mean]' info:; }

# The sound goes into a file through SDL's disk driver: silence until something plays.
(cd "$work" && SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw \
  exec wine "$build/vantor.exe" >game.log 2>&1) &
game=$!
window=""
expect "the game's window opens" 'wait_for "window=\$(xdotool search --name \"^Vantor by\" 2>/dev/null | head -n 1); [ -n \"\$window\" ]"'
# The menu is drawn once the first frames ran: something lights the screen.
expect "the main menu shows" 'wait_for "[ \"\$(brightness menu)\" != 0 ]"'
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown Return sleep 0.15 keyup Return
expect "Return starts a round, which the recorder writes" 'wait_for "ls \"$work\"/replays/*.vantor >/dev/null 2>&1"'
expect "the round's picture is not the menu's" \
  'wait_for "! cmp -s <(convert \"$work/menu.png\" rgb:-) <(import -window root rgb:-)"'
xdotool keydown space sleep 0.3 keyup space
expect "the game is heard: the round's sounds reach the sound file" \
  'wait_for "[ \$(tr -d \"\\\\000\" <\"$work/sound.raw\" | head -c 1 | wc -c) -eq 1 ]"'
xdotool keydown alt+Return sleep 0.15 keyup alt+Return
screen=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')
expect "Alt+Enter shows the game on the whole screen" \
  'wait_for "xdotool getwindowgeometry \"\$window\" | grep -q \"Geometry: $screen\""'
echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
