#!/bin/sh
# Every manual page of the source tree is made, renders without a warning
# from man and groff, and carries the project version.
#   man_pages_test.sh MAN_DIR VERSION SOURCE_MAN_DIR
set -u
status=0
for source in "$3"/*.in; do
  page=$(basename "$source" .in)
  [ -f "$1/$page" ] || { echo "$page: not made from $source"; status=1; }
done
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
