#!/usr/bin/env bash
# A third party on a routed line, in network namespaces: host and guest on two subnets with a
# router between them. In one game a tap on the router forges hundreds of the guest's datagrams
# from the guest's own address and port, then the router drops everything for ten seconds: the
# host drops and counts each forgery, and both play the round on together. In another game, at
# the same time in namespaces of its own, the line is cut for twenty seconds: each side gives the
# other up with the notice.
#   line_test.sh VANTOR_SCRIPT VANTOR_LINE_TAP GAME_DIR
# Exits 77 (skipped) where namespaces cannot be made or a tool is missing.
set -euo pipefail
driver=$(realpath "$1") tap=$(realpath "$2") game_dir=$(realpath "$3")

source "$(dirname "${BASH_SOURCE[0]}")/../support/namespaces.sh"
for tool in ip nft; do
  command -v "$tool" >/dev/null || skip "no $tool (tools/setup.sh installs it)"
done

# Unique names, so that two runs cannot meet: a host, a router and a guest for each game.
tag=line$$${RANDOM}
namespaces=()
for game in forged long; do namespaces+=("$tag$game-h" "$tag$game-r" "$tag$game-g"); done
work=$(mktemp -d)
make_namespaces "${namespaces[@]}"

host_address=10.67.1.2 guest_address=10.67.2.2 port=7217
# line NAME: the game's host at $host_address, its guest at $guest_address, and its router
# forwarding between them with an empty chain in its forward hook, where a cut goes.
line() {
  local host=$1-h router=$1-r guest=$1-g
  ip link add eth0 netns "$host" type veth peer name toh netns "$router"
  ip link add eth0 netns "$guest" type veth peer name tog netns "$router"
  ip -n "$router" addr add 10.67.1.1/24 dev toh
  ip -n "$router" addr add 10.67.2.1/24 dev tog
  ip -n "$host" addr add $host_address/24 dev eth0
  ip -n "$guest" addr add $guest_address/24 dev eth0
  ip -n "$router" link set toh up
  ip -n "$router" link set tog up
  ip -n "$host" link set eth0 up
  ip -n "$guest" link set eth0 up
  ip -n "$host" route add 10.67.2.0/24 via 10.67.1.1
  ip -n "$guest" route add 10.67.1.0/24 via 10.67.2.1
  ip netns exec "$router" sysctl -qw net.ipv4.ip_forward=1
  ip netns exec "$router" nft add table inet line
  ip netns exec "$router" nft add chain inet line forward '{ type filter hook forward priority 0; policy accept; }'
}
# cut NAME SECONDS: the router drops everything it would forward for that long; says how many
# packets it dropped.
cut() {
  ip netns exec "$1-r" nft add rule inet line forward counter drop
  sleep "$2"
  local dropped
  dropped=$(ip netns exec "$1-r" nft list chain inet line forward | grep -o 'packets [0-9]*' || echo "packets 0")
  ip netns exec "$1-r" nft flush chain inet line forward
  echo "${dropped#packets }"
}

# finish PID SECONDS: its exit status once it has ended, killed if still running by then.
finish() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt "$deadline" ] || kill -KILL -- "-$1" 2>/dev/null || true
    sleep 0.1
  done
  wait "$1"
}
# play NAME ROLE ARGS...: a script driver for ROLE (host or guest) in its namespace and folder,
# in a process group of its own; its pid in $played.
play() {
  local name=$1 role=$2
  shift 2
  (cd "$work/$name/$role" && exec setsid ip netns exec "$name-${role:0:1}" "$driver" "$@" script.txt >out.txt 2>err.txt) &
  played=$!
}
# start NAME [COMMAND...]: the host, then COMMAND (the tap), then the guest joining the host's
# address on this line with the code it gives; $host_pid and $guest_pid.
start() {
  local name=$1
  shift
  play "$name" host --host $port --no-upnp --name Ann
  host_pid=$played
  wait_for "$work/$name/host/out.txt" "^Players on this network join with: " 15 || return 1
  join_line=$(head -n 2 "$work/$name/host/out.txt" | tr '\n' '|')
  code=${join_line%|}
  code=${code##*/}
  [ "$join_line" = "Waiting for a player on port $port|Players on this network join with: vantor --join $host_address:$port/$code|" ] ||
    { echo "FAILED: the host opened with $join_line"; return 1; }
  "$@" || return 1
  play "$name" guest --join "$host_address:$port/$code" --name Bob
  guest_pid=$played
}
# The last game frame the host printed.
last_frame() { sed -n 's/^GameFrame=//p' "$work/$1/host/out.txt" | tail -n 1 | grep . || echo 0; }
# What the host's script printed: its output past its waiting and join lines.
played_by_host() { tail -n +3 "$work/$1/host/out.txt"; }

# round_scripts NAME SEED FRAMES: one round from the host's Return, both sides flying in the same
# bursts of frames with their own keys, a look at the game every few hundred frames. Each burst is
# followed by a wait of 8 ms a frame, so that the round takes its time (about 120 frames a second)
# and the third party and the cut come in the middle of it, however fast the drivers run frames.
round_scripts() {
  local host=$work/$1/host/script.txt guest=$work/$1/guest/script.txt keys=(Up Down Left Right Space)
  RANDOM=$2
  printf 'frames 2\nkeydown Return\nframes 1\nkeyup Return\n' >"$host"
  printf 'frames 3\n' >"$guest"
  local frames=3 looked=3 burst script
  while [ $frames -lt "$3" ]; do
    for script in "$host" "$guest"; do
      echo "$( ((RANDOM % 2)) && echo keydown || echo keyup) ${keys[RANDOM % 5]}" >>"$script"
    done
    burst=$((RANDOM % 40 + 1))
    frames=$((frames + burst))
    for script in "$host" "$guest"; do
      printf 'frames %d\nwait %d\n' $burst $((burst * 8)) >>"$script"
      [ $((frames - looked)) -lt 300 ] || echo "print Net.Connected GameFrame ShipsAlive EnemiesAlive" >>"$script"
    done
    [ $((frames - looked)) -lt 300 ] || looked=$frames
  done
}
round_end="print Net.Connected GameFrame ScreenState ShipsAlive EnemiesAlive SquadronCount\nsprites\nprint Net.DroppedPackets\n"

# Each game's folder goes by the name of its namespaces.
for game in forged long; do
  for role in host guest; do
    mkdir -p "$work/$tag$game/$role"
    cp "$game_dir"/*.txt "$work/$tag$game/$role/"
  done
  line "$tag$game"
done
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# tap_up NAME COUNT: the tap on the router's side toward the guest, forging COUNT from the
# hundredth sealed datagram of the guest on, four after each; $tap_pid.
tap_up() {
  (exec setsid ip netns exec "$1-r" "$tap" tog "$host_address:$port" 100 "$2" 21 90 >"$work/$1/tap.txt" 2>&1) &
  tap_pid=$!
  wait_for "$work/$1/tap.txt" "^tapping tog" 10 || { echo "FAILED: the tap did not start: $(cat "$work/$1/tap.txt")"; return 1; }
}

# The forgeries, then a ten-second cut, in one round: nothing the third party sent changes it.
forged_game() {
  local name=$tag"forged" count=400
  round_scripts "$name" 21 1500
  printf "$round_end" | tee -a "$work/$name/host/script.txt" >>"$work/$name/guest/script.txt"
  start "$name" tap_up "$name" $count || return 1
  echo "forgeries: waiting for the tap"
  if wait_for "$work/$name/tap.txt" "^forged " 90; then
    echo "tap: $(cat "$work/$name/tap.txt" | tail -n 1)"
    echo "forgeries: the line is cut for 10 s after $((SECONDS - began)) s, past frame $(last_frame "$name")"
    local cut_dropped
    cut_dropped=$(cut "$name" 10)
    echo "forgeries: the router dropped $cut_dropped packets"
    [ "$cut_dropped" -gt 0 ] || fail "the line was never cut"
    kill -0 "$host_pid" 2>/dev/null && kill -0 "$guest_pid" 2>/dev/null || fail "the round was played out before the line came back"
  fi
  finish "$tap_pid" 5 || fail "the tap did not forge all $count: $(cat "$work/$name/tap.txt")"
  finish "$host_pid" 120 || fail "the host's driver failed: $(tail -n 3 "$work/$name/host/err.txt")"
  finish "$guest_pid" 120 || fail "the guest's driver failed: $(tail -n 3 "$work/$name/guest/err.txt")"
  echo "forgeries: the game took $((SECONDS - began)) s, to frame $(last_frame "$name")"
  local host guest forged host_dropped guest_dropped
  host=$(played_by_host "$name")
  guest=$(cat "$work/$name/guest/out.txt")
  forged=$(sed -n 's/^forged \([0-9]*\):.*/\1/p' "$work/$name/tap.txt")
  host_dropped=${host##*Net.DroppedPackets=}
  guest_dropped=${guest##*Net.DroppedPackets=}
  echo "forgeries: forged $forged, the host dropped $host_dropped, the guest $guest_dropped"
  [ "$forged" = $count ] || fail "forged ${forged:-none}, not $count"
  if [ "$host_dropped" != "$forged" ]; then
    fail "the host dropped $host_dropped, not the $forged forged; its system's UDP counters:"
    ip netns exec "$name-h" grep '^Udp:' /proc/net/snmp
  fi
  [ "$guest_dropped" = 0 ] || fail "the guest dropped $guest_dropped"
  [ "${host%Net.DroppedPackets=*}" = "${guest%Net.DroppedPackets=*}" ] ||
    fail "host and guest differ: $(diff <(echo "$host") <(echo "$guest") | head -n 10)"
  if grep -q "^Net.Connected=0" <<<"$host$guest"; then fail "a side left the game"; fi
  [ "$(grep '^ScreenState=' <<<"$host" | tail -n 1)" = "ScreenState=0" ] || fail "the round ended early: $host"
  return $failures
}

# Twenty seconds without a word mid-round: after fifteen each side gives the other up and plays
# on alone from its menu.
long_game() {
  local name=$tag"long"
  local start_round='frames 2\nkeydown Return\nframes 1\nkeyup Return\n' rest='frames 60\nprint Net.Connected ScreenState\nframes 3000\nprint Net.Connected ScreenState MessageText[0]\n'
  printf "$start_round$rest" >"$work/$name/host/script.txt"
  printf "frames 3\n$rest" >"$work/$name/guest/script.txt"
  start "$name" || return 1
  if wait_for "$work/$name/host/out.txt" "^Net.Connected=1" 30 && wait_for "$work/$name/guest/out.txt" "^Net.Connected=1" 30; then
    echo "long cut: the line is cut for 20 s"
    echo "long cut: the router dropped $(cut "$name" 20) packets"
  fi
  finish "$host_pid" 60 || fail "the host's driver failed: $(tail -n 3 "$work/$name/host/err.txt")"
  finish "$guest_pid" 60 || fail "the guest's driver failed: $(tail -n 3 "$work/$name/guest/err.txt")"
  local host guest before="Net.Connected=1|ScreenState=0|Net.Connected=0|ScreenState=1|MessageText[0]="
  host=$(played_by_host "$name" | tr '\n' '|')
  guest=$(tr '\n' '|' <"$work/$name/guest/out.txt")
  [ "$host" = "${before}Bob left the game|" ] || fail "the host printed $host"
  [ "$guest" = "${before}Ann left the game|" ] || fail "the guest printed $guest"
  return $failures
}

began=$SECONDS
(trap - EXIT; forged_game) >"$work/forged.log" 2>&1 &
forged_pid=$!
(trap - EXIT; long_game) >"$work/long.log" 2>&1 &
long_pid=$!
failed=0
wait "$forged_pid" || failed=1
wait "$long_pid" || failed=1
cat "$work/forged.log" "$work/long.log"
echo "both games took $((SECONDS - began)) s"
[ $failed -eq 0 ] || exit 1
echo "the forgeries were dropped and counted, the short cut outlasted, the long one ended the game on both sides"
