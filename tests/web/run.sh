#!/usr/bin/env bash
# The browser test of the test command: builds the page (tools/web), installs the pinned driver
# from the lock file beside this script, and drives the page in Debian's Chromium against the
# desktop's script driver in build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../tools/setup.sh"
VANTOR_PACKAGES=(chromium)
# A node from elsewhere brings its own npm; Debian's comes apart.
command -v npm >/dev/null || VANTOR_PACKAGES+=(nodejs npm)
vantor_install_packages
"$VANTOR_ROOT/tools/web"

driver=$VANTOR_ROOT/build-web/web-test
mkdir -p "$driver"
if ! cmp -s "$here/package-lock.json" "$driver/package-lock.json" || [ ! -d "$driver/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$driver/"
  # The lock file names versions and checksums only; no browser is downloaded.
  (cd "$driver" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
NODE_PATH=$driver/node_modules node "$here/page_test.js" "$VANTOR_ROOT/build-web/page" "$VANTOR_ROOT/build/vantor-script"
