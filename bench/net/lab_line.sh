#!/usr/bin/env bash
# Network play's figures across a lab line: two network namespaces, each a VDE switch with a tap
# interface, joined by wirefilter with half the round trip as delay each way, 10 ms of jitter
# each way and 2 % loss each way. The host and the guest (bench/net/NetPlayPerf.cpp's lab-host and
# lab-guest) play a round at its peak for SECONDS and each print their figures: frames a second,
# the input delay in use, key to screen and the rest.
#   lab_line.sh VANTOR_NET_PERF GAME_DIR [ROUND_TRIP_MS...]   (350 and 500 unless given; root)
# The namespaces' names start with $LAB_PREFIX (vl unless set) and the process id.
set -euo pipefail
perf=$(realpath "$1") game_dir=$(realpath "$2")
shift 2
trips=("$@")
[ ${#trips[@]} -gt 0 ] || trips=(350 500)
seconds=${SECONDS_MEASURED:-8}
[ "$(id -u)" -eq 0 ] || { echo "namespaces need root"; exit 77; }
for tool in ip vde_switch wirefilter; do command -v "$tool" >/dev/null || { echo "no $tool (Debian's vde2)"; exit 77; }; done

tag=${LAB_PREFIX:-vl}$$
host_ns=${tag}h guest_ns=${tag}g
work=$(mktemp -d)
cleanup() {
  for pidfile in "$work"/*.pid; do [ -e "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null; done
  wait 2>/dev/null || true
  ip netns del "$host_ns" 2>/dev/null || true
  ip netns del "$guest_ns" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
address=(10.77.0.1 10.77.0.2)
index=0
for ns in "$host_ns" "$guest_ns"; do
  ip netns add "$ns"
  ip -n "$ns" link set lo up
  ip netns exec "$ns" vde_switch -s "$work/$ns.switch" -t tap0 -d -p "$work/$ns.pid"
  for _ in $(seq 50); do ip -n "$ns" link show tap0 >/dev/null 2>&1 && break; sleep 0.1; done
  ip -n "$ns" addr add "${address[$index]}/24" dev tap0
  ip -n "$ns" link set tap0 up
  index=$((index + 1))
done

export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
for trip in "${trips[@]}"; do
  wirefilter -v "$work/$host_ns.switch:$work/$guest_ns.switch" -d "$((trip / 2))+10" -l 2 --daemon \
    --pidfile "$work/wirefilter.pid"
  sleep 1  # the filter plugs into both switches
  (cd "$game_dir" && exec ip netns exec "$host_ns" "$perf" lab-host 7217 "$seconds" >"$work/host.txt" 2>&1) &
  host=$!
  until grep -q '^code ' "$work/host.txt" 2>/dev/null; do sleep 0.1; done
  code=$(sed -n 's/^code //p' "$work/host.txt")
  (cd "$game_dir" && ip netns exec "$guest_ns" "$perf" lab-guest "${address[0]}:7217/$code" "$seconds" >"$work/guest.txt" 2>&1) || true
  wait "$host" || true
  echo "round trip $trip ms (jitter 20 ms, loss 2 % each way):"
  grep -h '^host\|^guest' "$work/host.txt" "$work/guest.txt" | sed 's/^/  /'
  kill "$(cat "$work/wirefilter.pid")"
  rm -f "$work/wirefilter.pid"
  sleep 0.5
done
