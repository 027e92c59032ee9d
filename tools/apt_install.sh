# Sourced by the setup scripts: apt_install TAG FAILURE PACKAGE... installs Debian
# packages through apt-get, quietly; when that fails it shows the end of apt-get's
# output and "TAG: apt-get failed; FAILURE". It never fails itself.
apt_install() {
  tag=$1
  failure=$2
  shift 2
  echo "$tag: apt-get install $*"
  log=$(mktemp)
  { DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"; } >"$log" 2>&1 ||
    { tail -n 20 "$log"; echo "$tag: apt-get failed; $failure"; }
  rm -f "$log"
}
