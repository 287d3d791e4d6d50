#!/bin/sh
# The vim files: a .kci file (either case) gets the kolcan file type, is
# written with CR LF whatever it was read with, and its statements, labels
# and comments are coloured (a remark only where one can stand, a * in a
# text stays text), with no error from the syntax file.
#   vim_files_test.sh VIMFILES_DIR      (exit 77: no vim here)
set -u
command -v vim >/dev/null || exit 77
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'ZMIENNA %%N\n:PETLA\n* uwaga\nKONIEC\nNIC * uwaga\nPISZL 2 * 3\n' > "$dir/lf.kci"
cp "$dir/lf.kci" "$dir/UPPER.KCI"
vim -Nu NONE -i NONE -es --cmd "set rtp^=$1" --cmd 'filetype on' --cmd 'syntax on' \
  -c 'redir! > '"$dir/report" \
  -c 'silent e '"$dir/lf.kci" -c 'echo &ft &ff synIDattr(synID(1,1,1),"name") synIDattr(synID(2,1,1),"name") synIDattr(synID(3,1,1),"name") synIDattr(synID(5,5,1),"name") (synID(6,9,1) ? synIDattr(synID(6,9,1),"name") : "text")' \
  -c 'silent w' -c 'silent e '"$dir/UPPER.KCI" -c 'echo &ft &ff' \
  -c 'redir END' -c 'qa!' 2>"$dir/errors"
expected='kolcan dos kolcanDeclaration kolcanLabel kolcanComment kolcanComment text
kolcan dos'
report=$(grep -v -e '^$' -e '^"' "$dir/report")  # file messages start with a quote
status=0
[ "$report" = "$expected" ] || { echo "vim reported:"; echo "$report"; status=1; }
[ ! -s "$dir/errors" ] || { cat "$dir/errors"; status=1; }
grep -q "$(printf 'KONIEC\r')" "$dir/lf.kci" || { echo "not written with CR LF"; status=1; }
exit $status
