# Shared by tools/play and tools/test: installs the Debian packages that are missing, then
# configures and builds the game in build/ (and, when asked, the sanitizer build in build-asan/).
set -euo pipefail

VANTOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VANTOR_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libenet-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev libsdl2-gfx-dev
  xvfb xdotool imagemagick openbox x11-utils libxdamage-dev
  dpkg-dev file desktop-file-utils appstream zlib1g-dev
  clang-14 libclang-rt-14-dev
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

# vantor_build DIR TARGET [cmake options...]; TARGET "all" builds everything.
vantor_build() {
  local dir=$1 target=$2
  shift 2
  cmake -S "$VANTOR_ROOT" -B "$VANTOR_ROOT/$dir" "$@" >/dev/null
  cmake --build "$VANTOR_ROOT/$dir" -j"$(nproc)" --target "$target"
}
