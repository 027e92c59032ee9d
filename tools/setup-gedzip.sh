#!/bin/sh
# setup-gedzip.sh [BUILD]: installs what ged2paf needs to read GEDZIP packages
# (.gdz), if it is missing: Debian's libzip-dev through apt-get. The Makefile calls
# it before CMake configures a build folder, and with the folder before every build,
# so that a folder configured before the install is configured again and builds
# with it. Only root installs; anyone else is told what to install, and ged2paf is
# built without GEDZIP (it then refuses a .gdz with a message saying so). Quick when
# everything is there. Never fails: a failed install only leaves GEDZIP out.
set -u
build=${1:-}

have_libzip() { [ -f /usr/include/zip.h ]; }

# A build folder configured while libzip was missing is configured again.
reconfigure() {
  if [ -n "$build" ] && [ -f "$build/CMakeCache.txt" ] && have_libzip &&
    grep -q '^GED2PAF_GEDZIP:INTERNAL=OFF$' "$build/CMakeCache.txt"; then
    echo "setup-gedzip: libzip is here now; configuring $build again"
    cmake "$build" >/dev/null || echo "setup-gedzip: cmake could not configure $build again"
  fi
}

if have_libzip; then
  reconfigure
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup-gedzip: ged2paf reads GEDZIP packages (.gdz) through libzip; install it with"
  echo "  apt-get install libzip-dev"
  echo "setup-gedzip: until then ged2paf is built without it and refuses a .gdz"
  exit 0
fi

. "$(dirname "$0")/apt_install.sh"
apt_install setup-gedzip "ged2paf is built without GEDZIP" libzip-dev
reconfigure
exit 0
