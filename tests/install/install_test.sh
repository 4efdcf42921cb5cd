#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks it as a player's desktop would see it:
# every file in its place, the validators, `vantor --home` with an empty home under its own Xvfb
# (the main menu shows, the seeded folder stays, a changed settings file survives a second start),
# the options every program answers, and the Debian package built from the same tree.
# Run as: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
server=""
game=""
# Ends a process started here (and its process group, when it leads one), by force if it lingers:
# a game showing an error box does not answer SIGTERM.
stop() {
  local pid=$1
  kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  [ -z "$game" ] || stop "$game"
  [ -z "$server" ] || stop "$server"
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
expected_files=(
  games/vantor games/vantor-script
  share/vantor/gamelogic.txt share/vantor/x_wing.txt share/vantor/tiefig.txt share/vantor/tiedef.txt
  share/applications/vantor.desktop share/metainfo/vantor.metainfo.xml share/man/man6/vantor.6.gz
  share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/vantor.png
)
for file in "${expected_files[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/games/vantor" ] || fail "the game is not executable"
for size in 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/vantor.png")" = "${size}x${size}" ] ||
    fail "the ${size}-pixel icon has the wrong size"
done

desktop-file-validate "$prefix/share/applications/vantor.desktop" || fail "the desktop entry does not validate"
# The game's id is its short name, the same as its desktop entry's; AppStream's advice to use a
# reverse domain name needs a domain the game does not have.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$prefix/share/metainfo/vantor.metainfo.xml" >"$scratch/appstream" 2>&1 ||
  fail "the metainfo file does not validate: $(cat "$scratch/appstream")"
manual=$(zcat "$prefix/share/man/man6/vantor.6.gz")

# The options every program answers.
vantor=$prefix/games/vantor
# Every option the game lists is in the manual's synopsis and described under OPTIONS.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH/p' <<<"$manual")
described=$(sed -n '/^\.SH OPTIONS/,/^\.SH KEYS/p' <<<"$manual")
options=$("$vantor" --help | grep -o '^  --[a-z-]*')
[ -n "$options" ] || fail "--help lists no options"
for option in $options; do
  escaped=${option//-/\\-}
  grep -qF -- "$escaped" <<<"$synopsis" || fail "the manual's synopsis lacks $option"
  grep -qF -- "$escaped" <<<"$described" || fail "the manual does not describe $option"
done
grep -q -- '--home' <<<"$("$vantor" --help)" || fail "--help does not list --home"
grep -q '^vantor [0-9]' <<<"$("$vantor" --version)" || fail "--version does not print the version"
status=0
"$vantor" --no-such-option >/dev/null 2>"$scratch/bad-option" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status, not 2"
grep -q -- '--no-such-option' "$scratch/bad-option" && grep -q -- '--help' "$scratch/bad-option" ||
  fail "an unknown option does not print its name and the usage"

# A display of its own, on a number the X server picks free.
# -noreset: a game connecting as the last other client leaves must not find the server starting over.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$scratch/display")"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER XDG_DATA_HOME
# Leaks inside the X client libraries are not the game's.
export ASAN_OPTIONS=detect_leaks=0

# Starts the game with --home from an unrelated folder, waits for the main menu, then ends it.
start_at_menu() {
  (cd / && HOME="$scratch/home" exec setsid "$vantor" --home) &
  game=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vantor by' | head -n 1) ||
    fail "the game's window did not appear"
  # The menu's title is red lettering at (263, 133), 102 x 24 pixels, on black: looked for until it
  # shows, as a busy machine draws the first frames late.
  local title=0 deadline=$((SECONDS + 30))
  until [ "$title" -gt 50 ] || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
    title=$(import -window "$window" -crop 102x24+263+133 +repage ppm:- 2>/dev/null |
      convert ppm:- -format '%[fx:round(mean.r*1000)]' info: 2>/dev/null) || title=0
  done
  [ "$title" -gt 50 ] || fail "no main menu on the screen (title brightness $title)"
  stop "$game"
  game=""
}

mkdir -p "$scratch/home"
start_at_menu
folder=$scratch/home/.local/share/vantor
for name in gamelogic.txt x_wing.txt tiefig.txt tiedef.txt; do
  cmp -s "$folder/$name" "$prefix/share/vantor/$name" || fail "$name was not seeded into the player's folder"
done
printf '2\r\n30\r\n' >"$folder/gamelogic.txt"
start_at_menu
[ "$(cat "$folder/gamelogic.txt")" = "$(printf '2\r\n30\r\n')" ] || fail "the second start overwrote a changed settings file"

# The Debian package, built from the same tree and only unpacked here.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/vantor_*.deb)
dpkg-deb -c "$deb" >"$scratch/contents"
mkdir "$scratch/unpacked"
dpkg-deb -x "$deb" "$scratch/unpacked"
for file in "${expected_files[@]}"; do
  [ -f "$scratch/unpacked/usr/$file" ] || fail "not in the package: usr/$file"
done
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the package's dependencies were not computed"
"$scratch/unpacked/usr/games/vantor" --version >/dev/null || fail "the packaged game does not run"
echo "installed, validated, started twice with --home, packaged: $(wc -l <"$scratch/contents") entries in $(basename "$deb")"
