#!/usr/bin/env bash
# A stranger on the host's network, in network namespaces: it reaches the port first without the
# join code, then guesses, and is refused each time with the reason; after five wrong codes it is
# ignored even with the right one, while the player given the code joins from another address.
#   stranger_test.sh VANTOR_SCRIPT GAME_DIR
# Exits 77 (skipped) where namespaces cannot be made.
set -euo pipefail
driver=$(realpath "$1") game_dir=$(realpath "$2")

source "$(dirname "${BASH_SOURCE[0]}")/../support/namespaces.sh"

# Unique names, so that two runs cannot meet.
tag=s$$${RANDOM}
lan=${tag}l host_ns=${tag}h guest_ns=${tag}g stranger_ns=${tag}s
namespaces=("$lan" "$host_ns" "$guest_ns" "$stranger_ns")
work=$(mktemp -d)
make_namespaces "${namespaces[@]}"
ip -n "$lan" link add lan type bridge
ip -n "$lan" link set lan up
number=1
for ns in "$host_ns" "$guest_ns" "$stranger_ns"; do
  ip link add eth0 netns "$ns" type veth peer name "p$number" netns "$lan"
  ip -n "$lan" link set "p$number" master lan up
  ip -n "$ns" addr add "10.66.0.$number/24" dev eth0
  ip -n "$ns" link set eth0 up
  number=$((number + 1))
done

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
for role in host guest stranger; do
  mkdir -p "$work/$role"
  cp "$game_dir"/*.txt "$work/$role/"
done
printf 'frames 60\nprint Net.Connected\nframes 30\n' >"$work/host/script.txt"
cp "$work/host/script.txt" "$work/guest/script.txt"
printf 'print Net.Connected\n' >"$work/stranger/script.txt"

(cd "$work/host" && exec setsid ip netns exec "$host_ns" "$driver" --host 7217 --no-upnp --name Ann script.txt >out.txt 2>&1) &
host_pid=$!
for _ in $(seq 150); do grep -q "^Players on this network join with: " "$work/host/out.txt" 2>/dev/null && break; sleep 0.1; done
line=$(grep -m 1 "^Players on this network join with: vantor --join 10.66.0.1:7217/" "$work/host/out.txt") ||
  { echo "no join line: $(cat "$work/host/out.txt")"; exit 1; }
code=${line##*/}
wrong=2222222
[ "$wrong" != "$code" ] || wrong=3333333

# stranger TARGET: what the stranger's driver printed, on one line.
stranger() {
  (cd "$work/stranger" && ip netns exec "$stranger_ns" "$driver" --join "$1" --name Mal script.txt 2>/dev/null | tr '\n' '|')
}
refused="error: The host at 10.66.0.1:7217 refused:"
echo "== a stranger reaches the port first, without the code"
said=$(stranger 10.66.0.1:7217)
[ "$said" = "$refused This game needs its join code.|Net.Connected=0|" ] || fail "without the code: $said"
echo "== it guesses five times"
for guess in 1 2 3 4 5; do
  said=$(stranger "10.66.0.1:7217/$wrong")
  [ "$said" = "$refused Wrong join code.|Net.Connected=0|" ] || fail "guess $guess: $said"
done
echo "== now it is ignored, even with the right code"
said=$(stranger "10.66.0.1:7217/$code")
[ "$said" = "error: Cannot reach the host at 10.66.0.1:7217.|Net.Connected=0|" ] || fail "after guessing: $said"
echo "== the player given the code joins from another address"
(cd "$work/guest" && ip netns exec "$guest_ns" "$driver" --join "10.66.0.1:7217/$code" --name Bob script.txt >out.txt 2>&1) ||
  fail "the guest's driver failed"
wait "$host_pid" || fail "the host's driver failed"
host_pid=
grep -qx "Net.Connected=1" "$work/guest/out.txt" || fail "the guest did not play: $(cat "$work/guest/out.txt")"
grep -qx "Net.Connected=1" "$work/host/out.txt" || fail "the host did not play: $(cat "$work/host/out.txt")"

[ $failures -eq 0 ] || exit 1
echo "the stranger was refused and shut out, and the player with the code joined"
