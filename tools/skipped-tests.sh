#!/bin/sh
# Says, after a test run, which tests were skipped and why: CTest's summary names a
# skipped test without its reason, which only the test's own output holds (a
# GoogleTest skip's message, the browser test's "browser test skipped: ..." line).
# `make test` calls it after CTest. Prints nothing when nothing was skipped.
#   sh tools/skipped-tests.sh BUILD
log=${1:?usage: skipped-tests.sh BUILD}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); sub(/  # GetParam.*/, "", name); skipped = 0; reason = ""; next }
  skipped == 1 { reason = $0; skipped = 2; next }
  /: Skipped$/ { skipped = 1; next }
  /^browser test skipped: / { skipped = 2; reason = $0; sub(/^browser test skipped: /, "", reason) }
  /^<end of output>$/ && skipped {
    print "skipped: " name ": " (reason == "" ? "(no reason given)" : reason)
    skipped = 0
  }
' "$log"
