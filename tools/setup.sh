# Shared by the tools: installs the Debian packages that are missing, then configures and builds
# the game in build/ or the sanitizer build in build-sanitize/, each always with the same options.
set -euo pipefail

VANTOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VANTOR_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libenet-dev fonts-dejavu-core
  libminiupnpc-dev libnatpmp-dev libsodium-dev
  libgtest-dev libbenchmark-dev libsdl2-gfx-dev
  xvfb xdotool imagemagick openbox x11-utils libxdamage-dev
  dpkg-dev file desktop-file-utils appstream zlib1g-dev
  clang-14 libclang-rt-14-dev lld
  # The lab internet of tests/internet/: namespaces, routers, a UPnP router and a STUN server.
  # miniupnpd-nftables is the daemon alone, without the service package's questions and start.
  iproute2 nftables miniupnpd-nftables stun-server
)

vantor_install_packages() {
  local missing=()
  for package in "${VANTOR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The newest version of a Debian source package the apt sources offer; empty when none does.
vantor_source_version() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# apt-get source needs deb-src entries: where the system has none, the existing entries get the
# type added, for the same archives.
vantor_enable_sources() {
  [ -n "$(vantor_source_version libsdl2)" ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    $sudo sed -i -E '/^Types:/{/deb-src/!s/^Types:(.*)$/Types:\1 deb-src/}' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$file" ] || continue
    grep -qE '^[[:space:]]*deb-src[[:space:]]' "$file" ||
      $sudo sed -i -E 's/^([[:space:]]*)deb([[:space:]].*)$/&\n\1deb-src\2/' "$file"
  done
  $sudo apt-get update -qq
  [ -n "$(vantor_source_version libsdl2)" ] ||
    { echo "$(basename "$0"): no source packages are available from the system's apt sources" >&2; exit 1; }
}

# The game, its tests and the benchmarks: tools/play and tools/test share this tree, so neither
# rebuilds what the other has built. -O2: -O3 builds slower, and g++ 12 then warns falsely inside
# std::string. lld links the many test programs in a third of the time.
VANTOR_GAME_OPTIONS=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# clang with AddressSanitizer and UndefinedBehaviorSanitizer: the tests, the fuzz targets with
# their replays, and the soak, all from one build of the game's libraries. Line tables are enough
# for the sanitizers' reports and cost far less to build and link than full debug information.
VANTOR_SANITIZE_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON -DVANTOR_BENCH=OFF)

# vantor_build DIR TARGETS [cmake options...]; TARGETS is one or more space-separated targets,
# "all" builds everything.
vantor_build() {
  local dir=$1 targets=$2
  shift 2
  cmake -S "$VANTOR_ROOT" -B "$VANTOR_ROOT/$dir" "$@" >/dev/null
  # shellcheck disable=SC2086 # the targets are split on purpose
  cmake --build "$VANTOR_ROOT/$dir" -j"$(nproc)" --target $targets
}
