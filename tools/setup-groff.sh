#!/bin/sh
# Installs groff, which the test of the manual pages needs, if it is missing: Debian's
# groff-base through apt-get. `make test` calls it before the tests. Only root
# installs; anyone else is told what to install, and that test is then skipped.
# Quick when groff is there. Never fails: a failed install only skips that test.
set -u
if command -v groff >/dev/null 2>&1; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "setup-groff: the test of the manual pages needs groff; install it with"
  echo "  apt-get install groff-base"
  echo "setup-groff: until then that test is skipped"
  exit 0
fi
. "$(dirname "$0")/apt_install.sh"
apt_install setup-groff "the test of the manual pages will be skipped" groff-base
exit 0
