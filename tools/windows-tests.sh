# Sourced by tools/windows for `tools/windows test`: runs the Windows build's tests under Wine in a
# network namespace of their own (loopback only, so Wine's network never reaches the machine's):
# the cross-built GoogleTest programs and the script rounds against the Linux driver (ctest in
# build-windows/), a network game between the Linux and the Windows drivers each way round, the
# installer's silent install and uninstall, and the window game on X display :74. The Wine prefix
# is build-windows/wine, started once before the tests and stopped after them.

VANTOR_WINDOWS_DISPLAY=${VANTOR_WINDOWS_DISPLAY:-74}

vantor_windows_tests() {
  # The Linux driver the Windows one is compared with.
  vantor_build build vantor-script "${VANTOR_GAME_OPTIONS[@]}" >/dev/null
  if [ "$(id -u)" -ne 0 ]; then
    echo "tools/windows: the Windows tests need root for their network namespace" >&2
    return 1
  fi
  local namespace=windows-tests-$$
  ip netns add "$namespace"
  # shellcheck disable=SC2064 # the name is fixed now
  trap "ip netns delete $namespace 2>/dev/null || true" EXIT
  ip netns exec "$namespace" ip link set lo up
  local status=0
  ip netns exec "$namespace" bash -c 'source "$1/tools/setup.sh"; source "$1/tools/windows-tests.sh"
    VANTOR_WINDOWS_BUILD=$2 vantor_windows_tests_inside' _ "$VANTOR_ROOT" "$VANTOR_WINDOWS_BUILD" || status=1
  ip netns delete "$namespace"
  trap - EXIT
  return "$status"
}

vantor_windows_tests_inside() {
  local build=$VANTOR_WINDOWS_BUILD status=0 started
  export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The X server first: Wine's desktop process, started with the prefix, keeps the display it had.
  Xvfb ":$VANTOR_WINDOWS_DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$build/xvfb.log" 2>&1 &
  local xserver=$!
  export DISPLAY=:$VANTOR_WINDOWS_DISPLAY
  for _ in $(seq 100); do
    kill -0 "$xserver" 2>/dev/null || { echo "tools/windows: Xvfb on $DISPLAY did not start:" >&2; cat "$build/xvfb.log" >&2; return 1; }
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  started=$(date +%s)
  # Wine's background processes keep whatever its first process was given open: nothing of ours.
  wineboot -i </dev/null >/dev/null 2>&1
  # shellcheck disable=SC2064 # the server's process is known now
  trap "wineserver -k 2>/dev/null || true; kill $xserver 2>/dev/null || true; wait $xserver 2>/dev/null" EXIT
  echo "Wine prefix started in $(($(date +%s) - started)) s"
  ctest --test-dir "$build" --output-on-failure -j"$(( VANTOR_JOBS < 4 ? VANTOR_JOBS : 4 ))" || status=1
  echo "== A network game between Linux and Windows"
  "$VANTOR_ROOT/tests/windows/net_game.sh" "$VANTOR_ROOT/build/vantor-script" "$build/vantor-script.exe" \
    "$build/share/vantor" "$build/net-game" 10000 || status=1
  echo "== The installer"
  "$VANTOR_ROOT/tests/windows/install_test.sh" "$build" || status=1
  echo "== The window game"
  "$VANTOR_ROOT/tests/windows/window_test.sh" "$build" "$build/window-game" || status=1
  wineserver -k 2>/dev/null || true
  # Gone before the next run starts its own on the same display.
  kill "$xserver" 2>/dev/null || true
  wait "$xserver" 2>/dev/null || true
  trap - EXIT
  return "$status"
}
