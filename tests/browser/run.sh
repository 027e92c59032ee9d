#!/bin/sh
# The browser test: makes the example's pages as `make demo` does (the living kept
# private), in a scratch folder, and the same pages with everyone shown beside them,
# and checks both in headless Chromium (chart_check.mjs); then the navigation of the
# charts' index page (index_check.mjs) on the example's; then the whole-family sites
# pedsite makes of the example and of a large database (site_check.mjs), the large
# one's index split into pages, and the index of a million generated people that
# bench/make_index_site writes (split_index_check.mjs).
#   sh tests/browser/run.sh BUILD [SCREENSHOT.png]
# BUILD holds pedchart, ged2paf, pedsite, bench/make_database and bench/make_index_site. Without SCREENSHOT the screenshot stays in the
# scratch folder; `sh tests/browser/run.sh build docs/chart.png` renews the README's.
# Ends with status 77 (skipped) when Chromium, node or playwright-core is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD [SCREENSHOT.png]}" && pwd)
screenshot=${2:-}

skip() {
  echo "browser test skipped: $1" >&2
  echo "  to run it: apt-get install chromium nodejs npm, then (cd tests/browser && npm ci);" >&2
  echo "  or run 'make test' as root, which installs them" >&2
  exit 77
}

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || skip "no chromium on PATH"
command -v node >/dev/null 2>&1 || skip "no node on PATH"
# playwright-core where node finds it from here: installed beside these scripts (npm ci
# in tests/browser), in a folder above them, on NODE_PATH or among the global packages.
PLAYWRIGHT_CORE=$(cd "$here" && NODE_PATH="${NODE_PATH:+$NODE_PATH:}$(npm root -g 2>/dev/null || true)" \
  node -e 'try { console.log(require.resolve("playwright-core")); } catch (e) {}' 2>/dev/null || true)
[ -n "$PLAYWRIGHT_CORE" ] || skip "node finds no playwright-core from tests/browser (nor on NODE_PATH, nor globally)"
export PLAYWRIGHT_CORE

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pedchart-browser-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
sh "$here/../../tools/demo.sh" "$build" "$scratch/pages" >"$scratch/demo.log" 2>&1 || {
  cat "$scratch/demo.log"
  echo "browser test: making the example's pages failed" >&2
  exit 1
}
# The same run with everyone shown, for the checks of the charts themselves and for
# what the private pages must not show.
mkdir "$scratch/open"
cp "$scratch/pages/"*.dat "$scratch/pages/"*.txt "$scratch/open/"
(cd "$scratch/open" && "$build/pedchart" -n 1 -r "$(cat "$here/../../examples/family.start")") \
  >"$scratch/open.log" 2>&1 || {
  cat "$scratch/open.log"
  echo "browser test: making the example's pages with everyone shown failed" >&2
  exit 1
}
[ -n "$screenshot" ] || screenshot="$scratch/chart.png"
status=0
node "$here/chart_check.mjs" "$scratch/open" "$browser" "$screenshot" "$scratch/pages" || status=1
# The index navigation of the charts' index of names, on the example's.
node "$here/index_check.mjs" "$browser" "$scratch/pages" || status=1
# pedsite's whole-family sites: the example's (the living kept private) and that of a
# benchmark database of 65,535 people (an index of everyone of 65,535 lines, in pages).
{ "$build/pedsite" --person "$(cat "$here/../../examples/family.start")" \
    --frames "$here/../../examples" "$here/../../examples/family.ged" "$scratch/site" &&
  mkdir "$scratch/large-db" && "$build/bench/make_database" 65535 "$scratch/large-db" &&
  "$build/pedsite" --no-notes --person "$(cat "$scratch/large-db/youngest.rin")" \
    --frames "$here/../../examples" "$scratch/large-db" "$scratch/large"; } >"$scratch/large.log" 2>&1 || {
  cat "$scratch/large.log"
  echo "browser test: making the sites failed" >&2
  exit 1
}
# The index of 5,500 generated people (pedsite's own index writer) stays one page.
"$build/bench/make_index_site" 5500 "$scratch/one-page" >"$scratch/one-page.log" 2>&1 &&
  "$build/bench/make_index_site" 1000000 "$scratch/million" >"$scratch/million.log" 2>&1 || {
  cat "$scratch/one-page.log" "$scratch/million.log"
  echo "browser test: making the generated indexes failed" >&2
  exit 1
}
node "$here/site_check.mjs" "$browser" "$scratch/site" "$scratch/one-page" || status=1
# The large site's index of everyone is split into pages by the surnames' letters; so is
# that of a million generated people.
node "$here/split_index_check.mjs" "$browser" "$scratch/large" "large index" 25000 a an smith 'smith a' 19 zzz || status=1
node "$here/split_index_check.mjs" "$browser" "$scratch/million" "million index" 1000000 smith 'smith john' ab 19 björg zzz || status=1
exit $status
