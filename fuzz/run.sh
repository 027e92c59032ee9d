#!/bin/sh
# Runs every fuzz target of a fuzz build for a while, one process per target in
# parallel, each from its seed corpus into a growing corpus of its own.
#   sh fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# Findings are written to BUILD_DIR/fuzz-findings/<target>/; logs to BUILD_DIR/fuzz-logs/.
set -eu
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-$(cd "$build/fuzz" && ls fuzz_* 2>/dev/null | grep -v '\.' || true)}
mkdir -p "$build/fuzz-logs"
pids=""
for target in $targets; do
  name=${target#fuzz_}
  corpus="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$corpus" "$findings"
  "$build/fuzz/$target" "$corpus" "$here/corpus/$name" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/fuzz-logs/$name.log" 2>&1 &
  pids="$pids $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
for target in $targets; do
  name=${target#fuzz_}
  echo "== $name: $(grep -a -E 'stat::number_of_executed_units' "$build/fuzz-logs/$name.log" | tail -1)"
  ls "$build/fuzz-findings/$name"
done
exit $status
