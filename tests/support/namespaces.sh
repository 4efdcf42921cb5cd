# Sourced by the tests that build small networks of namespaces: they skip (exit 77) where they
# cannot make them, make and remove only namespaces of their own, and wait for lines their
# programs print.
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "namespaces need root"

# make_namespaces NAME...: each with its loopback up; if the first cannot be made, the test skips.
make_namespaces() {
  ip netns add "$1" 2>/dev/null || skip "cannot make network namespaces here"
  local ns
  for ns in "${@:2}"; do ip netns add "$ns"; done
  for ns in "$@"; do ip -n "$ns" link set lo up; done
}

# remove_namespaces NAME...: for the test's cleanup, whatever it got to make.
remove_namespaces() {
  local ns
  for ns in "$@"; do ip netns del "$ns" 2>/dev/null || true; done
}

# wait_for FILE PATTERN SECONDS: true once a line of FILE matches.
wait_for() {
  local deadline=$((SECONDS + $3))
  until grep -q "$2" "$1" 2>/dev/null; do
    [ $SECONDS -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
