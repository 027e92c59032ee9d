#!/bin/sh
# make demo: converts the bundled example family with ged2paf and runs pedchart on its
# youngest person, with notes and the living kept private, in a folder of its own.
#   sh tools/demo.sh [BUILD [FOLDER]]   (defaults: build, BUILD/demo)
# Prints where the first chart page and the index page are. The browser test uses the
# same steps on a scratch folder.
set -eu
examples=$(cd "$(dirname "$0")/../examples" && pwd)
build=${1:-build}
demo=${2:-$build/demo}
for program in pedchart ged2paf; do
  if [ ! -x "$build/$program" ]; then
    echo "demo: $build/$program is missing; build first (make build)" >&2
    exit 1
  fi
done
pedchart=$(cd "$build" && pwd)/pedchart
start=$(cat "$examples/family.start")

rm -rf "$demo"
mkdir -p "$demo"
"$build/ged2paf" -u "$examples/family.ged" "$demo"
for frame in ped_hdr ped_tail ndx_hdr ndx_tail; do
  cp "$examples/$frame.txt" "$demo/"
done
(cd "$demo" && "$pedchart" -n 1 -P 100 -r "$start")

echo
echo "Pages written in $demo:"
echo "  first chart: $demo/ped_001.html"
echo "  index:       $demo/ped_ndx.html"
