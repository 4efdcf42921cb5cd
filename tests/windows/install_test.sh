#!/usr/bin/env bash
# The installer under Wine: `vantor-setup.exe /S` installs for the current player without asking
# (programs, settings files, Start menu entry, uninstall entry), the installed game's --home fills
# %APPDATA%\vantor, and the uninstaller's /S removes everything it installed, leaving the player's
# folder. Needs WINEPREFIX set to a started prefix.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
failures=0
expect() {
  if eval "$2"; then echo "passed $1"; else echo "FAILED $1" >&2; failures=$((failures + 1)); fi
}
# A Windows folder of the prefix (cmd expands its variables) as a Linux path.
folder() { wine winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r"')" 2>/dev/null; }
installed=$(folder '%LOCALAPPDATA%\Programs\Vantor')
menu=$(folder '%APPDATA%\Microsoft\Windows\Start Menu\Programs')
appdata=$(folder '%APPDATA%')
rm -rf "$installed" "$appdata/vantor"

wine "$build/vantor-setup.exe" /S
wineserver -w
expect "the installer puts both programs and the settings files in place" \
  '[ -f "$installed/vantor.exe" ] && [ -f "$installed/vantor-script.exe" ] && [ -f "$installed/uninstall.exe" ] &&
   cmp -s "$installed/share/vantor/gamelogic.txt" "$build/share/vantor/gamelogic.txt" &&
   [ -f "$installed/share/vantor/tiedef.txt" ]'
expect "the Start menu has the game" '[ -f "$menu/Vantor.lnk" ]'
expect "the uninstaller is registered for the player" \
  'wine reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor" /v UninstallString 2>/dev/null | grep -q uninstall.exe'

# The installed game as the Start menu starts it, windowless: its player's folder is seeded from
# the installed files before the menu shows. It plays on until stopped.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy wine "$installed/vantor.exe" --home >/dev/null 2>&1 &
game=$!
for _ in $(seq 300); do
  [ -f "$appdata/vantor/x_wing.txt" ] || ! kill -0 "$game" 2>/dev/null && break
  sleep 0.1
done
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
wineserver -w
expect "--home fills %APPDATA%\\vantor from the installed settings files" \
  'cmp -s "$appdata/vantor/x_wing.txt" "$build/share/vantor/x_wing.txt"'

wine "$installed/uninstall.exe" /S
# The uninstaller runs on from a copy of itself: wait for every Wine process of the prefix to end.
wineserver -w
expect "the uninstaller removes the programs, the Start menu entry and its registration" \
  '[ ! -e "$installed" ] && [ ! -e "$menu/Vantor.lnk" ] &&
   ! wine reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantor" >/dev/null 2>&1'
expect "the player's own folder stays" '[ -f "$appdata/vantor/x_wing.txt" ]'
rm -rf "$appdata/vantor"
echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
