#!/usr/bin/env bash
# Hosting across a lab internet made of network namespaces: a host behind a router running
# miniupnpd, a guest behind a router without UPnP, a STUN server between them.
#   lab_test.sh VANTOR_SCRIPT GAME_DIR
# Exits 77 (skipped) where namespaces cannot be made or a tool is missing.
set -euo pipefail
driver=$(realpath "$1") game_dir=$(realpath "$2")

source "$(dirname "${BASH_SOURCE[0]}")/../support/namespaces.sh"
for tool in ip nft miniupnpd stund; do
  command -v "$tool" >/dev/null || skip "no $tool (tools/setup.sh installs it)"
done

# Unique names, so that two runs cannot meet.
tag=v$$${RANDOM}
inet=${tag}i r1=${tag}r1 h1=${tag}h1 r2=${tag}r2 h2=${tag}h2
namespaces=("$inet" "$r1" "$h1" "$r2" "$h2")
work=$(mktemp -d)
make_namespaces "${namespaces[@]}"

# The lab's internet is 11.22.33.0/24: public-looking, because miniupnpd refuses private and
# documentation ranges (203.0.113.0/24 ...) as its external address, and used only on links
# between these namespaces, which have none to the outside.
internet=11.22.33
ip -n "$inet" link add lab type bridge
ip -n "$inet" link set lab up
ip -n "$inet" addr add $internet.100/24 dev lab
ip -n "$inet" addr add $internet.101/24 dev lab  # the STUN server's second address
# router ROUTER HOME NUMBER: a home network 192.168.NUMBER.0/24 behind a masquerading router.
router() {
  local router=$1 home=$2 number=$3
  ip link add wan netns "$router" type veth peer name "r$number" netns "$inet"
  ip -n "$inet" link set "r$number" master lab up
  ip -n "$router" addr add "$internet.$number/24" dev wan
  ip -n "$router" link set wan up
  ip link add lan netns "$router" type veth peer name eth0 netns "$home"
  ip -n "$router" addr add "192.168.$number.1/24" dev lan
  ip -n "$router" link set lan up
  ip -n "$home" addr add "192.168.$number.2/24" dev eth0
  ip -n "$home" link set eth0 up
  ip -n "$home" route add default via "192.168.$number.1"
  ip netns exec "$router" sysctl -qw net.ipv4.ip_forward=1
  ip netns exec "$router" nft -f - <<NFT
table ip home {
  chain postrouting { type nat hook postrouting priority 100; oifname "wan" masquerade; }
}
NFT
}
router "$r1" "$h1" 1
router "$r2" "$h2" 2

# The chains miniupnpd fills with its mappings.
ip netns exec "$r1" nft -f - <<NFT
table inet upnp {
  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
  chain miniupnpd { }
  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; policy accept; jump postrouting_miniupnpd; }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
NFT
cat >"$work/miniupnpd.conf" <<CONF
ext_ifname=wan
listening_ip=lan
port=0
enable_upnp=yes
enable_natpmp=yes
secure_mode=yes
system_uptime=yes
uuid=00000000-0000-4000-8000-$(printf '%012d' $$)
upnp_table_name=upnp
upnp_nat_table_name=upnp
allow 1024-65535 192.168.1.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
start_miniupnpd() {
  setsid ip netns exec "$r1" miniupnpd -d -f "$work/miniupnpd.conf" -P "$work/miniupnpd.pid" >"$work/miniupnpd.log" 2>&1 &
  miniupnpd_pid=$!
}
start_miniupnpd
setsid ip netns exec "$inet" stund -h $internet.100 -a $internet.101 >"$work/stund.log" 2>&1 &

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
mappings() { ip netns exec "$r1" nft list chain inet upnp prerouting_miniupnpd; }

port=7217
for role in host guest; do
  mkdir -p "$work/$role"
  cp "$game_dir"/*.txt "$work/$role/"
done
# Thirty frames more after the print: whoever finishes first leaves, and neither can run those
# before the other has printed.
printf 'frames 120\nprint Net.Connected Net.Frame\nframes 30\n' >"$work/host/script.txt"
cp "$work/host/script.txt" "$work/guest/script.txt"

echo "== the host behind the UPnP router gives out its router's address"
(cd "$work/host" && exec setsid ip netns exec "$h1" "$driver" --host $port --name Ann script.txt >out.txt 2>&1) &
host_pid=$!
code='[2-9A-HJKMNP-Z]\{7\}'
if wait_for "$work/host/out.txt" "^Others join with: " 15; then
  line=$(grep "^Others join with: " "$work/host/out.txt")
  expected="Others join with: vantor --join $internet.1:$port/${line##*/}"
  [ "$line" = "$expected" ] || fail "the host said '$line', not '$expected'"
  grep -qx "Others join with: vantor --join $internet.1:$port/$code" "$work/host/out.txt" || fail "no join code in '$line'"
  [[ $(mappings) == *"dport $port "* ]] || fail "no mapping of port $port on the router: $(mappings)"
  grep -qx "Players on this network join with: vantor --join 192.168.1.2:$port/${line##*/}" "$work/host/out.txt" ||
    fail "no address for this network, with the same code"
  [ "$(head -n 1 "$work/host/out.txt")" = "Waiting for a player on port $port" ] ||
    fail "the host did not say first that it waits: $(cat "$work/host/out.txt")"
  echo "== the guest behind the other router joins with that line"
  join=${line#Others join with: vantor --join }
  (cd "$work/guest" && ip netns exec "$h2" "$driver" --join "$join" --name Bob script.txt >out.txt 2>&1) ||
    fail "the guest's driver failed"
  wait "$host_pid" || fail "the host's driver failed"
  grep -q "^Net.Connected=1$" "$work/guest/out.txt" || fail "the guest did not play: $(cat "$work/guest/out.txt")"
  [ "$(grep '^Net' "$work/host/out.txt")" = "$(grep '^Net' "$work/guest/out.txt")" ] || fail "host and guest differ"
  echo "== the mapping is gone once the host has left"
  [[ $(mappings) != *"dport $port "* ]] || fail "the mapping outlived the game: $(mappings)"
else
  fail "no 'Others join with' line: $(cat "$work/host/out.txt")"
fi

echo "== without the router's UPnP, the host says no router opened the port; --stun finds the address"
kill -- "-$miniupnpd_pid" 2>/dev/null || true
wait "$miniupnpd_pid" 2>/dev/null || true
port=7300
(cd "$work/host" && exec setsid ip netns exec "$h1" "$driver" --host $port --stun $internet.100 --name Ann script.txt >out.txt 2>&1) &
host_pid=$!
if wait_for "$work/host/out.txt" "^No router opened port " 15; then
  cat "$work/host/out.txt"
  grep -qx "No router opened port $port; players outside this network need it forwarded" "$work/host/out.txt" ||
    fail "no 'No router opened port' line"
  grep -qx "The internet sees this game at $internet.1:$port" "$work/host/out.txt" || fail "no address from the STUN server"
  grep -qx "Players on this network join with: vantor --join 192.168.1.2:$port/$code" "$work/host/out.txt" ||
    fail "no address for this network"
  if grep -q "^Others join with" "$work/host/out.txt"; then fail "a join line without an open port"; fi
else
  fail "the host said nothing: $(cat "$work/host/out.txt")"
fi
# SDL turns a plain kill into a quit event, which a host waiting for its guest does not read.
kill -KILL -- "-$host_pid" 2>/dev/null || true

[ $failures -eq 0 ] || { echo "miniupnpd said:"; cat "$work/miniupnpd.log"; exit 1; }
echo "the lab's host, guest, router and STUN server agree"
