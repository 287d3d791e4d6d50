#!/bin/sh
# Every manual page renders without a warning from man and groff, and
# carries the project version.
#   man_pages_test.sh MAN_DIR VERSION
set -u
status=0
for page in "$1"/*.[17]; do
  warnings=$(MANROFFSEQ= MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
  grep -q "kolcan $2" "$page" || { echo "$page: no version $2"; status=1; }
done
exit $status
