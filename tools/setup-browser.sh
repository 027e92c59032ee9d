#!/bin/sh
# Installs what the browser test needs, if it is missing: Debian's chromium (and node
# with npm) through apt-get, and playwright-core from tests/browser/package-lock.json
# through npm. `make test` calls it before the tests. Only root installs; anyone else
# is told what to install, and the browser test then reports itself skipped.
# Quick when everything is there. Never fails: a failed install only skips that test.
set -u
browser_dir=$(cd "$(dirname "$0")/../tests/browser" && pwd)

have() { command -v "$1" >/dev/null 2>&1; }
have_browser() { have chromium || have chromium-browser; }
have_driver() {
  wanted=$(sed -n 's/.*"playwright-core": *"\([^"]*\)".*/\1/p' "$browser_dir/package.json")
  grep -q "\"version\": *\"$wanted\"" "$browser_dir/node_modules/playwright-core/package.json" 2>/dev/null
}

if have_browser && have node && have_driver; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-browser: the browser test needs chromium, node and playwright-core; install them with"
  echo "  apt-get install chromium nodejs npm && (cd tests/browser && npm ci)"
  echo "setup-browser: until then the browser test is skipped"
  exit 0
fi

packages=
have_browser || packages=" chromium fonts-dejavu-core"
have node || packages="$packages nodejs"
have npm || packages="$packages npm"
if [ -n "$packages" ]; then
  . "$(dirname "$0")/apt_install.sh"
  # shellcheck disable=SC2086
  apt_install setup-browser "the browser test will be skipped" $packages
fi

if have npm && ! have_driver; then
  echo "setup-browser: npm ci in tests/browser (playwright-core)"
  (cd "$browser_dir" && npm ci --no-audit --no-fund --loglevel=error) ||
    echo "setup-browser: npm ci failed; the browser test will be skipped"
fi
exit 0
