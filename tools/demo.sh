#!/bin/sh
# make demo: runs pedchart on the bundled example in a scratch folder of the build.
set -eu
build=${1:-build}
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp examples/ped_hdr.txt examples/ped_tail.txt examples/ndx_hdr.txt examples/ndx_tail.txt "$demo/"
if [ -x "$build/ged2paf" ] && [ -f examples/family.ged ]; then
  "$build/ged2paf" examples/family.ged "$demo"
  args="-n 1 -r $(cat examples/family.start)"
else
  args="-n 1"
fi
(cd "$demo" && "../pedchart" $args)
echo
echo "Pages written in $demo:"
echo "  first chart: $demo/ped_001.html"
[ -f "$demo/ped_ndx.html" ] && echo "  index:       $demo/ped_ndx.html"
exit 0
