#!/bin/sh
# kc under a file-size limit: the .COM write fails and is reported as a disk
# error (exit code 2, with its line on standard error) instead of a kill.
#   file_size_limit_test.sh path/to/kc
set -u
kc=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
line="# 0"
i=1
while [ $i -lt 200 ]; do line="$line,0"; i=$((i + 1)); done
: > T.KCI
i=0
while [ $i -lt 20 ]; do printf '%s\r\n' "$line" >> T.KCI; i=$((i + 1)); done

(ulimit -f 1; exec "$kc" T > out.txt 2> err.txt)
code=$?
fail() { echo "$1"; echo "--- stdout"; cat out.txt; echo "--- stderr"; cat err.txt; exit 1; }
[ "$code" -eq 2 ] || fail "exit code $code, expected 2"
[ "$(tail -n 1 out.txt)" = "Blad dyskowy!" ] || fail "no disk error line"
head -n 1 out.txt | grep -q "^Kompilator jezyka Kolcan 4$" || fail "banner lost"
[ "$(cat err.txt)" = "T.COM: blad 2: Blad dyskowy!" ] || fail "unexpected standard error"
echo ok
