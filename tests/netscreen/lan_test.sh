#!/usr/bin/env bash
# Games on a small LAN of network namespaces: two hosts and a third machine whose join view lists
# both, sees one that leaves drop off, joins the other by choosing it and plays; a fourth finds
# that game full and is refused; discovery from another network gets no answer, and a flood of
# requests is answered at the bounded rate. Every machine is a script driver fed on its input.
#   lan_test.sh VANTOR_SCRIPT PROBE GAME_DIR
# Exits 77 (skipped) where namespaces cannot be made.
set -euo pipefail
driver=$(realpath "$1") probe=$(realpath "$2") game_dir=$(realpath "$3")

source "$(dirname "${BASH_SOURCE[0]}")/../support/namespaces.sh"
command -v ip >/dev/null || skip "no ip (iproute2)"

tag=netscreen$$
router=${tag}R far=${tag}X
machines=(A B C D)
namespaces=("$router" "$far")
for m in "${machines[@]}"; do namespaces+=("$tag$m"); done
work=$(mktemp -d)
declare -A fds pids address
feeder=
make_namespaces "${namespaces[@]}"
# The feeder writes the drivers' input from here, outside the namespaces.
trap '[ -z "$feeder" ] || kill "$feeder" 2>/dev/null || true; remove_test_namespaces' EXIT

# The LAN 10.77.1.0/24 on a bridge in the router; another network, 10.77.2.0/24, behind it.
ip -n "$router" link add lan type bridge
ip -n "$router" addr add 10.77.1.1/24 dev lan
ip -n "$router" link set lan up
number=10
for m in "${machines[@]}"; do
  ns=$tag$m
  ip link add eth0 netns "$ns" type veth peer name "p$m" netns "$router"
  ip -n "$router" link set "p$m" master lan up
  address[$m]=10.77.1.$number
  ip -n "$ns" addr add "${address[$m]}/24" dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$ns" route add default via 10.77.1.1
  number=$((number + 1))
done
ip link add eth0 netns "$far" type veth peer name far netns "$router"
ip -n "$router" addr add 10.77.2.1/24 dev far
ip -n "$router" link set far up
ip -n "$far" addr add 10.77.2.2/24 dev eth0
ip -n "$far" link set eth0 up
ip -n "$far" route add default via 10.77.2.1
ip netns exec "$router" sysctl -qw net.ipv4.ip_forward=1

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# start MACHINE NAME: a script driver in the machine's namespace, reading its script from a pipe.
start() {
  local m=$1 folder=$work/$1
  mkdir -p "$folder"
  cp "$game_dir"/*.txt "$folder/"
  mkfifo "$folder/in"
  # Without the other machines' pipes: each driver's input ends when the test closes its own.
  (for other in "${fds[@]}"; do eval "exec $other>&-"; done
   cd "$folder" && exec setsid ip netns exec "$tag$m" "$driver" --no-upnp --name "$2" - <in >out.txt 2>err.txt) &
  pids[$m]=$!
  exec {fd}>"$folder/in"
  fds[$m]=$fd
}
say() { printf '%s\n' "${@:2}" >&"${fds[$1]}"; }
# finish MACHINE: its script ends, and so does the driver.
finish() {
  eval "exec ${fds[$1]}>&-"
  wait "${pids[$1]}" || fail "the driver of $1 failed: $(cat "$work/$1/err.txt")"
  unset "pids[$1]"
}
# field MACHINE NAME: the value the machine prints for the field now.
field() {
  local out=$work/$1/out.txt before deadline=$((SECONDS + 30))
  before=$(grep -c "^$2=" "$out" 2>/dev/null || true)
  say "$1" "print $2"
  while [ "$(grep -c "^$2=" "$out" 2>/dev/null || true)" -le "$before" ]; do
    [ $SECONDS -lt $deadline ] || { echo "(no answer from $1)"; return; }
    sleep 0.02
  done
  grep "^$2=" "$out" | tail -1 | cut -d= -f2-
}
# await MACHINE NAME PATTERN WAITS: lets the machine wait 100 ms at a time, at most WAITS times,
# until the field matches; its last value.
await() {
  local value
  for ((i = 0; i < $4; i++)); do
    value=$(field "$1" "$2")
    [[ $value =~ $3 ]] && break
    say "$1" "wait 100"
  done
  echo "$value"
}
# While a machine waits for the test, `wait` keeps its network serviced: feed MACHINE... sends
# each the same commands every 100 ms until stop_feeding, which lets a round finish.
feed() {
  touch "$work/feeding"
  local command=$1
  shift
  (while [ -e "$work/feeding" ]; do
     for m in "$@"; do say "$m" "$command"; done
     sleep 0.1
   done) &
  feeder=$!
}
stop_feeding() {
  rm -f "$work/feeding"
  wait "$feeder"
  feeder=
}

echo "== two hosts from the network screen, a third machine's join view lists both"
start A Ann
start B Bob
for m in A B; do say $m "key F11" "key Down" "key Return"; done
feed "wait 100" A B
start C Cid
say C "key F11" "key Return"
both="Ann ${address[A]}:7217; Bob ${address[B]}:7217"
found=$(await C Net.Found "^$both\$" 21)
[ "$found" = "$both" ] || fail "within 2 seconds the join view listed '$found', not '$both'"
# A machine that hosts lists the others' games, not its own (two more requests asked meanwhile).
say B "key Up" "key Up" "key Return" "wait 2000"
found=$(await B Net.Found "^Ann " 21)
[ "$found" = "Ann ${address[A]}:7217" ] || fail "the hosting machine's own join view listed '$found'"

echo "== a host that leaves drops off the list"
stop_feeding
finish B
feed "wait 100" A
found=$(await C Net.Found "^Ann [^;]*\$" 60)
[ "$found" = "Ann ${address[A]}:7217" ] || fail "after Bob left the list was '$found'"

echo "== choosing Ann's game joins it"
say C "key Down" "key Return"
[ "$(await C Net.Connected '^1$' 100)" = 1 ] || fail "the guest did not join: $(field C Net.Notice)"
stop_feeding
[ "$(field A Net.Connected)" = 1 ] || fail "the host has no guest"
# The host closes its screen (Escape reaches nothing else) and starts the round.
say A "key Escape" "keydown Return" "frames 1" "keyup Return"
say C "frames 1"
feed "frames 6" A C

echo "== a fourth machine finds the game full, and is refused"
start D Dee
say D "key F11" "key Return"
full="Ann ${address[A]}:7217 full"
found=$(await D Net.Found "^$full\$" 30)
[ "$found" = "$full" ] || fail "a game with its guest listed as '$found'"
say D "key Down" "key Return"
notice=$(await D Net.Notice "refused" 100)
[ "$notice" = "The host at ${address[A]}:7217 refused: This game already has a guest" ] ||
  fail "the second guest was told '$notice'"
finish D

echo "== discovery from another network gets no answer; this network's does, at the bounded rate"
far_answers=$(ip netns exec "$far" "$probe" "${address[A]}" 7217 5)
[[ $far_answers == "sent=5 answers=0 "* ]] || fail "from another network: $far_answers"
# It can reach the game, though: a join from there is answered, and refused.
start X Xan
say X "key F11" "key Return" "type ${address[A]}" "key Return"
notice=$(await X Net.Notice "refused" 100)
[[ $notice == "The host at ${address[A]}:7217 refused: "* ]] || fail "a join from the other network was told '$notice'"
finish X
near_answers=$(ip netns exec "${tag}D" "$probe" "${address[A]}" 7217 5)
[[ $near_answers == "sent=5 answers=5 "* ]] || fail "from this network: $near_answers"
flood=$(ip netns exec "${tag}D" "$probe" 10.77.1.255 7217 2000)
echo "flood: $flood"
answers=$(sed 's/.*answers=\([0-9]*\).*/\1/' <<<"$flood") span=$(sed 's/.*span_ms=\([0-9]*\).*/\1/' <<<"$flood")
# A burst of 10, then one every 100 ms.
[ "$answers" -ge 1 ] && [ "$answers" -le $((10 + span / 100 + 1)) ] || fail "a flood got $answers answers in $span ms"

echo "== host and guest play the same round"
stop_feeding
# Thirty frames more after the print: whoever finishes first leaves, and neither can run those
# before the other has printed.
for m in A C; do say $m "frames 60" "print ScreenState" "sprites" "print Net.Connected Net.Frame" "frames 30"; done
for m in A C; do
  deadline=$((SECONDS + 60))
  until grep -q "^Net.Frame=" "$work/$m/out.txt"; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.1
  done
done
played() { sed -n '/^ScreenState=/,$p' "$work/$1/out.txt"; }
grep -q "^ScreenState=0$" "$work/A/out.txt" || fail "no round is playing: $(tail -5 "$work/A/out.txt")"
[ "$(played A)" = "$(played C)" ] || fail "host and guest differ"
finish A
finish C

[ $failures -eq 0 ] || exit 1
echo "the LAN's games are found, joined, full and refused as they should be"
