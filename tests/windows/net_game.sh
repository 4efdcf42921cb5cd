#!/usr/bin/env bash
# A network game between the Linux and the Windows script drivers, each way round: the same random
# bursts of key presses and frames on both sides (the host also starts rounds and pauses), the
# sprites and the main counters printed after every burst. Both must print the same, stay connected
# (the sessions compare their state checksums as they play and part on the first difference), and
# play at least FRAMES frames (the scripts hold a quarter more: paused frames do not count). Run
# inside a network namespace of its own with loopback up: Wine's network stays off the machine's.
#   net_game.sh LINUX_DRIVER WINDOWS_DRIVER GAME_DIR WORK_DIR FRAMES
set -euo pipefail
linux=$1 windows=$2 game=$3 work=$4 frames=$5

# The host's and the guest's script for one seed, like tests/net_play_test.cpp's random rounds.
write_scripts() {
  local seed=$1 folder=$2
  awk -v seed="$seed" -v total="$((frames + frames / 4))" -v host="$folder/host/script.txt" -v guest="$folder/guest/script.txt" '
    function pick(n) { return int(rand() * n) }
    function both(line) { print line > host; print line > guest }
    BEGIN {
      srand(seed)
      split("Up Down Left Right Space W A S D Q Z Numpad8", ship, " ")
      split("Return F1 F2 F3", hostKeys, " ")
      split("Return Escape F1 F2 F3 Insert", guestKeys, " ")
      print "frames 2\nkeydown Return\nframes 1\nkeyup Return" > host
      print "frames 3" > guest
      paused = 0
      for (done = 3; done < total;) {
        if (paused) print "key F1" > host
        paused = 0
        for (side = 0; side < 2; side++) {
          presses = pick(4)
          for (i = 0; i < presses; i++) {
            if (pick(15) == 0) {
              key = side == 0 ? hostKeys[pick(4) + 1] : guestKeys[pick(6) + 1]
              print "key " key > (side == 0 ? host : guest)
              if (side == 0 && key == "F1") paused = 1
            } else {
              print (pick(2) ? "keydown " : "keyup ") ship[pick(12) + 1] > (side == 0 ? host : guest)
            }
          }
        }
        burst = pick(120) + 1
        both("frames " burst)
        both("print Net.Connected Net.Frame GameFrame ScreenState ShipsAlive EnemiesAlive SquadronCount")
        both("sprites")
        done += burst
      }
      print "key Escape" > host
      both("frames 5")
      both("print ScreenState")
    }'
}

# play SEED HOST_DRIVER GUEST_DRIVER: runs one game; prints its folder.
play() {
  local seed=$1 folder=$work/game-$1
  rm -rf "$folder"
  mkdir -p "$folder/host" "$folder/guest"
  cp "$game"/*.txt "$folder/host/"
  cp "$game"/*.txt "$folder/guest/"
  write_scripts "$seed" "$folder"
  local port=$((7000 + seed % 1000))
  (cd "$folder/host" && "${@:2:1}" --host "$port" --no-upnp --name Ann script.txt >out.txt 2>err.txt) &
  local host=$!
  # The guest joins with the code the host draws and prints once it listens.
  local code=""
  for _ in $(seq 300); do
    code=$(sed -n "s/^This game's join code: //p" "$folder/host/out.txt" 2>/dev/null)
    [ -n "$code" ] && break
    sleep 0.1
  done
  (cd "$folder/guest" && "${@:3:1}" --join "127.0.0.1:$port/$code" --name Bob script.txt >out.txt 2>err.txt) &
  local guest=$!
  local status=0
  wait "$host" || status=1
  wait "$guest" || status=1
  if [ $status -ne 0 ]; then
    echo "seed $seed: a driver failed" >&2
    tail -n 5 "$folder"/host/err.txt "$folder"/guest/err.txt >&2
    return 1
  fi
  echo "$folder"
}

failures=0
check() {
  local name=$1 folder=$2
  # The host says first, on its own, that it waits and how to join: the shared game follows.
  local host=$folder/host/game.txt guest=$folder/guest/game.txt
  sed -n '/^Net.Connected=/,$p' "$folder/host/out.txt" >"$host"
  sed -n '/^Net.Connected=/,$p' "$folder/guest/out.txt" >"$guest"
  local played
  played=$(grep '^Net.Frame=' "$host" | tail -n 1 | cut -d= -f2)
  if ! cmp -s "$host" "$guest"; then
    echo "FAILED $name: the two sides printed differently:" >&2
    diff "$host" "$guest" | head -n 10 >&2
    failures=$((failures + 1))
  elif grep -q '^Net.Connected=0' "$host" || [ "${played:-0}" -lt "$frames" ]; then
    echo "FAILED $name: the game ended early (${played:-0} frames); the sides said:" >&2
    tail -n 3 "$folder"/host/err.txt "$folder"/guest/err.txt >&2
    failures=$((failures + 1))
  else
    echo "passed $name: $played frames alike"
  fi
}

mkdir -p "$work"
wine_windows() { wine "$windows" "$@"; }
folder=$(play 41 "$linux" wine_windows) && check "Linux host, Windows guest" "$folder" || failures=$((failures + 1))
folder=$(play 42 wine_windows "$linux") && check "Windows host, Linux guest" "$folder" || failures=$((failures + 1))
echo "$((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
