# Sourced by the tests that build small networks of namespaces: they skip (exit 77) where they
# cannot make them, make and remove only namespaces of their own, and wait for lines their
# programs print.
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "namespaces need root"

# make_namespaces NAME...: each with its loopback up; if the first cannot be made, the test skips.
# When the test exits they are removed, with what still runs in them and the folder $work
# (remove_test_namespaces; a test with more to stop calls it from a trap of its own).
test_namespaces=()
make_namespaces() {
  test_namespaces+=("$@")
  trap remove_test_namespaces EXIT
  ip netns add "$1" 2>/dev/null || skip "cannot make network namespaces here"
  local ns
  for ns in "${@:2}"; do ip netns add "$ns"; done
  for ns in "$@"; do ip -n "$ns" link set lo up; done
}

# Every process a test starts runs in one of its namespaces, so killing what runs there stops
# them all; they are waited for before the namespaces go.
remove_test_namespaces() {
  local ns
  for ns in "${test_namespaces[@]}"; do ip netns pids "$ns" 2>/dev/null | xargs -r kill -KILL 2>/dev/null || true; done
  wait 2>/dev/null || true
  for ns in "${test_namespaces[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
  [ -z "${work:-}" ] || rm -rf "$work"
}

# wait_for FILE PATTERN SECONDS: true once a line of FILE matches.
wait_for() {
  local deadline=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
